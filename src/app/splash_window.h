#pragma once

#include <QTimer>
#include <QWidget>

namespace bidsim::app {

// The borderless start-up picture (TFrmSplash), 480 × 260, centred on the
// screen, with the version at the bottom right. Its timer fires once after
// 2500 ms; start-up waits for it while processing events.
class SplashWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinimumShowMs = 2500;

    explicit SplashWindow(QWidget* parent = nullptr);

    bool timerFired() const { return !timer_.isActive(); }
    // Shows the splash and processes events until the timer has fired.
    void showAndWait();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
};

}  // namespace bidsim::app
