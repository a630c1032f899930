#pragma once

#include <QSplitter>
#include <QSplitterHandle>

namespace bidsim::project {

// A vertical splitter whose handle carries a hot zone in its middle: one click
// there collapses the upper pane, another restores it. Elsewhere the handle
// drags as usual.
class CollapsibleSplitter : public QSplitter {
    Q_OBJECT

public:
    explicit CollapsibleSplitter(QWidget* parent = nullptr);

    bool upperCollapsed() const;
    void toggleUpper();

protected:
    QSplitterHandle* createHandle() override;

private:
    int restoredHeight_ = 0;
};

class CollapsibleSplitterHandle : public QSplitterHandle {
    Q_OBJECT

public:
    CollapsibleSplitterHandle(CollapsibleSplitter* parent);

    QRect hotZone() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CollapsibleSplitter* owner_;
    bool pressedInHotZone_ = false;
};

}  // namespace bidsim::project
