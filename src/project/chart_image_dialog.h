#pragma once

#include <QDialog>
#include <QSize>

class QSpinBox;

namespace bidsim::project {

// Asks the width and height in pixels of an exported chart image.
class ChartImageDialog : public QDialog {
    Q_OBJECT
public:
    ChartImageDialog(QSize initial, QWidget* parent = nullptr);

    QSize chosenSize() const;
    QSpinBox* widthBox() const { return width_; }
    QSpinBox* heightBox() const { return height_; }

private:
    QSpinBox* width_ = nullptr;
    QSpinBox* height_ = nullptr;
};

}  // namespace bidsim::project
