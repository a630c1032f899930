#pragma once

// Answers the modal message boxes and file dialogs a GUI test provokes, in
// order, the way a user would: each queued answer waits until a modal widget
// is active and then clicks or enters on it. What it saw is kept for checks.
// A modal that nobody answers is rejected after a while and recorded, so a
// test fails instead of hanging.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <deque>
#include <functional>

namespace bidsim::testing {

struct SeenModal {
    QString kind;   // "message", "file dialog" or "unexpected" / "unanswered"
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class ModalAnswers : public QObject {
public:
    using Answer = std::function<void(QWidget*, ModalAnswers&)>;

    ModalAnswers() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

    ModalAnswers& then(Answer answer) {
        queue_.push_back(std::move(answer));
        return *this;
    }
    // Clicks a standard button of the next message box.
    ModalAnswers& click(QMessageBox::StandardButton button) {
        return then([button](QWidget* modal, ModalAnswers& self) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box || !box->button(button)) return self.unexpected(modal);
            self.seen.push_back({QStringLiteral("message"), box->windowTitle(), box->text(), box->icon()});
            box->button(button)->click();
        });
    }
    // Enters a path into the next file dialog and accepts it.
    ModalAnswers& chooseFile(const QString& path) {
        return then([path](QWidget* modal, ModalAnswers& self) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return self.unexpected(modal);
            self.seen.push_back({QStringLiteral("file dialog"), dialog->windowTitle(), path, QMessageBox::NoIcon});
            // Typed into the name field, as a user does; a file still selected in the
            // dialog's lists from an earlier use would win over the typed name.
            for (auto* list : dialog->findChildren<QAbstractItemView*>()) list->clearSelection();
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) name->setText(path);
            else dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
        });
    }
    // Cancels the next file dialog.
    ModalAnswers& cancelFile() {
        return then([](QWidget* modal, ModalAnswers& self) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) return self.unexpected(modal);
            self.seen.push_back({QStringLiteral("file dialog"), dialog->windowTitle(), QString(), QMessageBox::NoIcon});
            dialog->reject();
        });
    }

    bool allAnswered() const { return queue_.empty(); }
    std::vector<SeenModal> seen;

    // Records a modal the test did not expect here and closes it.
    void unexpected(QWidget* modal) {
        const auto* box = qobject_cast<QMessageBox*>(modal);
        seen.push_back({QStringLiteral("unexpected"), modal->windowTitle(), box ? box->text() : QString(),
                        box ? box->icon() : QMessageBox::NoIcon});
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    }

private:
    void poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            idleTicks_ = 0;
            return;
        }
        if (queue_.empty()) {
            // Nobody expects this one: give up on it after two seconds.
            if (++idleTicks_ < 200) return;
            idleTicks_ = 0;
            const auto* box = qobject_cast<QMessageBox*>(modal);
            seen.push_back({QStringLiteral("unanswered"), modal->windowTitle(), box ? box->text() : QString(),
                            box ? box->icon() : QMessageBox::NoIcon});
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
            return;
        }
        if (answering_) return;
        idleTicks_ = 0;
        Answer answer = std::move(queue_.front());
        queue_.pop_front();
        // Answered from an event of its own: an answer that opens a further modal
        // (the question before replacing a file) returns only when that one is
        // closed, and a timer is never fired again from inside its own slot.
        answering_ = true;
        QTimer::singleShot(0, this, [this, answer = std::move(answer), target = QPointer<QWidget>(modal)] {
            answering_ = false;
            if (target) answer(target, *this);
        });
    }

    QTimer timer_;
    std::deque<Answer> queue_;
    int idleTicks_ = 0;
    bool answering_ = false;
};

}  // namespace bidsim::testing
