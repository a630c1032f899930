#pragma once

#include <QWidget>

class QPlainTextEdit;
class QTabWidget;

namespace bidsim::app {

// The help window (TFrmHelp): two pages of fixed text and the pages on what
// was added to the program, not modal, on top of the program's other windows. There is at most one; closing destroys it, so
// the next one starts with the fixed texts again.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    // Shows the help window: makes it when there is none, else brings the one
    // there is back to its normal state (restoring it when minimised).
    static HelpWindow* showHelp(QWidget* parent);
    // The open help window, or null.
    static HelpWindow* instance();

    QTabWidget* pages() const { return pages_; }
    QPlainTextEdit* helpMemo() const { return helpPageText_; }
    QPlainTextEdit* evaluationMemo() const { return methodPageText_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit HelpWindow(QWidget* parent);

    QTabWidget* pages_ = nullptr;
    QPlainTextEdit* helpPageText_ = nullptr;
    QPlainTextEdit* methodPageText_ = nullptr;
};

}  // namespace bidsim::app
