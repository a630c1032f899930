/*
 * Draws the start-up splash and holds start-up for a minimum time. The constructor fixes the size,
 * puts the version label in the bottom-right corner and centres the window on the primary screen.
 * It also prepares a single-shot precise timer. showAndWait shows the window, starts the timer and
 * processes events until the timer is inactive, while paintEvent redraws the whole picture each
 * time.
 */
#include "app/splash_window.h"

#include <QApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

#include "app/app_info.h"
#include "app/command_icons.h"
#include "project/widget_names.h"

namespace bidsim::app {

namespace names = project::widget_names;

SplashWindow::SplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QString::fromLatin1(names::kSplashWindow));
    setFixedSize(480, 260);
    auto* version = new QLabel(versionText(), this);
    version->setObjectName(QString::fromLatin1(names::kSplashVersion));
    version->setAttribute(Qt::WA_TranslucentBackground);
    version->setStyleSheet(QStringLiteral("color: white;"));
    version->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label starts at (412, 243) and fills the rest of the 480 × 260 window, leaving it 68 ×
    // 17 pixels.
    version->setGeometry(412, 243, width() - 412, height() - 243);
    // Centred on the primary screen's whole geometry, not its available area. With no screen, the
    // window keeps its default position.
    if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);  // a coarse timer may fire up to 5 % early
    timer_.setInterval(kMinimumShowMs);
}

void SplashWindow::showAndWait() {
    show();
    // Started after show(), so the minimum time counts from when the splash appears. The loop
    // waits at most 50 ms for each batch of events, so it notices soon after the single-shot timer
    // has gone inactive.
    timer_.start();
    while (timer_.isActive()) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

void SplashWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(33, 74, 128));
    sky.setColorAt(1, QColor(144, 153, 174));
    painter.fillRect(rect(), sky);
    // A skyline of bars: the tender's bids standing side by side.
    const int heights[] = {50, 80, 62, 98, 70, 105, 58, 86, 74};
    const int barWidth = 26;
    for (int i = 0; i < 9; ++i) {
        const QRect bar(40 + i * (barWidth + 8), height() - 30 - heights[i], barWidth, heights[i]);
        // The sixth bar (index 5, the tallest at 105) is orange; the others are translucent white.
        painter.fillRect(bar, i == 5 ? QColor(230, 160, 40) : QColor(255, 255, 255, 70));
    }
    painter.drawPixmap(QRect(34, 30, 48, 48), applicationIcon().pixmap(48, 48));
    QFont title = font();
    title.setPointSize(22);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(96, 28, width() - 110, 56), Qt::AlignLeft | Qt::AlignVCenter, applicationTitle());
    QFont subtitle = font();
    subtitle.setPointSize(10);
    painter.setFont(subtitle);
    painter.drawText(QRect(98, 80, width() - 110, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("建设工程商务标模拟评标"));
    painter.setPen(QColor(255, 255, 255, 120));
    // Shrunk by one pixel so the outline's right and bottom edges fall inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace bidsim::app
