#pragma once

#include <QMdiArea>

namespace bidsim::app {

// The client area of the main window's multiple-document frame: the frame's
// background colour with the program's picture centred on it, under any
// project windows.
class FrameArea : public QMdiArea {
    Q_OBJECT

public:
    static constexpr int kPictureSize = 128;
    static QColor backgroundColour() { return QColor(144, 153, 174); }

    explicit FrameArea(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace bidsim::app
