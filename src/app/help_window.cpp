#include "app/help_window.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "app/help_texts.h"
#include "project/widget_names.h"

namespace bidsim::app {

namespace names = project::widget_names;

namespace {

constexpr QSize kPagesSize(505, 507);

QPointer<HelpWindow>& theHelpWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

QPlainTextEdit* makeMemo(QWidget* page, const QString& text, bool readOnly) {
    auto* memo = new QPlainTextEdit(page);
    memo->setPlainText(text);
    memo->setReadOnly(readOnly);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(memo);
    return memo;
}

}  // namespace

HelpWindow* HelpWindow::showHelp(QWidget* parent) {
    QPointer<HelpWindow>& window = theHelpWindow();
    if (!window) {
        window = new HelpWindow(parent);
        window->show();
    } else {
        window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        window->show();
    }
    return window;
}

HelpWindow* HelpWindow::instance() { return theHelpWindow(); }

// A window of its own that belongs to the main window: the window system keeps
// it above the main window, and a modal dialog opened later comes above it.
// Staying on top of everything would hide those dialogs. Qt names the owner to
// the window system for dialog windows only, so it is one, with the buttons of
// a normal window.
HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("帮助"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    resize(522, 539);

    // The pages keep their size when the window is made larger (see resizeEvent).
    pages_ = new QTabWidget(this);
    pages_->setGeometry(8, 8, kPagesSize.width(), kPagesSize.height());
    auto* helpPage = new QWidget;
    auto* evaluationPage = new QWidget;
    pages_->addTab(helpPage, QStringLiteral("帮助信息"));
    pages_->addTab(evaluationPage, QStringLiteral("评标信息"));
    helpPageText_ = makeMemo(helpPage, helpText(), true);
    helpPageText_->setObjectName(QString::fromLatin1(names::kHelpContents));
    methodPageText_ = makeMemo(evaluationPage, evaluationMethodText(), false);
    methodPageText_->setObjectName(QString::fromLatin1(names::kHelpPage));
    for (const HelpPage& added : addedHelpPages()) {
        auto* page = new QWidget;
        pages_->addTab(page, added.title);
        makeMemo(page, added.text, true);
    }
    pages_->setCurrentIndex(0);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void HelpWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A window smaller than the pages (a small screen, a large scale) shrinks
    // them with it, so that their texts scroll instead of being cut off.
    pages_->resize(kPagesSize.boundedTo(size() - QSize(16, 16)).expandedTo(QSize(100, 100)));
}

}  // namespace bidsim::app
