#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <thread>

#include "strategy/project_bids.h"
#include "strategy/strategy_plan.h"
#include "strategy/strategy_run.h"

namespace bidsim::project {

// Runs one quote strategy off the user-interface thread, on the strategy's
// own worker threads, and hands the outcome back on the thread that owns this
// object. Works on copies only. Destroying it cancels a run and waits for it.
class StrategyWorker : public QObject {
    Q_OBJECT
public:
    explicit StrategyWorker(QObject* parent = nullptr);
    ~StrategyWorker() override;

    // Starts a run; false while one is still going.
    bool start(strategy::ProjectBids bids, strategy::StrategyPlan plan);
    void cancel();
    bool running() const { return running_; }

    // Analyses done and to do, for a progress strip.
    std::uint64_t done() const;
    std::uint64_t total() const { return total_; }

signals:
    void finished(const strategy::StrategyResult& result);
    void cancelled();
    void failed(const QString& text);

private:
    void join();
    void deliver(std::optional<strategy::StrategyResult> result, QString error);

    struct Job {
        Job(strategy::ProjectBids b, strategy::StrategyPlan p) : bids(std::move(b)), plan(std::move(p)) {}
        strategy::ProjectBids bids;
        strategy::StrategyPlan plan;
        strategy::StrategyProgress progress;
    };
    std::shared_ptr<Job> job_;
    std::thread thread_;
    bool running_ = false;
    std::uint64_t total_ = 0;
};

}  // namespace bidsim::project
