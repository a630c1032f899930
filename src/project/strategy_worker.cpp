/*
 * Runs a strategy on its own std::thread and reports back through a queued call on the owner's
 * thread. start moves bids and plan into a shared Job that both the thread and the worker hold, so
 * cancel and done can reach the job's progress while the run goes on. deliver runs on the owner's
 * thread, joins the finished thread, clears running_ and emits exactly one of failed, finished or
 * cancelled.
 */
#include "project/strategy_worker.h"

#include <QMetaObject>
#include <QPointer>

#include <exception>

namespace bidsim::project {

StrategyWorker::StrategyWorker(QObject* parent) : QObject(parent) {}

StrategyWorker::~StrategyWorker() {
    // Cancelling before joining keeps the destructor from waiting for a whole run to complete.
    cancel();
    join();
}

void StrategyWorker::join() {
    if (thread_.joinable()) thread_.join();
}

bool StrategyWorker::start(strategy::ProjectBids bids, strategy::StrategyPlan plan) {
    if (running_) return false;
    join();  // a thread whose outcome was already delivered
    // total_ is set before the thread starts, so total() is right as soon as start returns.
    total_ = plan.analysisCount();
    job_ = std::make_shared<Job>(std::move(bids), std::move(plan));
    running_ = true;
    QPointer<StrategyWorker> self(this);
    // The lambda keeps its own shared_ptr to the job, so the job stays alive even after a later
    // start replaces job_.
    thread_ = std::thread([self, job = job_] {
        std::optional<strategy::StrategyResult> result;
        QString error;
        try {
            result = strategy::runStrategy(job->bids, job->plan, 0, &job->progress);
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        } catch (...) {
            error = QStringLiteral("未知错误");
        }
        // Queued to the owner's thread; dropped when the owner is gone (its
        // destructor waits for this thread, so `self` stays valid until then).
        if (!self) return;
        QMetaObject::invokeMethod(
            self.data(), [self, result = std::move(result), error]() mutable {
                if (self) self->deliver(std::move(result), error);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void StrategyWorker::cancel() {
    if (job_) job_->progress.cancel();
}

std::uint64_t StrategyWorker::done() const { return job_ ? job_->progress.analysesDone() : 0; }

void StrategyWorker::deliver(std::optional<strategy::StrategyResult> result, QString error) {
    // Posting this call is the thread's last act, so the join returns promptly.
    join();
    running_ = false;
    // An error text takes precedence. An empty result without an error is reported as cancelled.
    if (!error.isEmpty()) emit failed(error);
    else if (result) emit finished(*result);
    else emit cancelled();
}

}  // namespace bidsim::project
