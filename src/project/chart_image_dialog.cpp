/*
 * Builds a small form with two spin boxes for an exported image's width and height, each started
 * from the given size, with Ok and Cancel wired to accept and reject. chosenSize reads the boxes
 * back once the dialog has closed.
 */
#include "project/chart_image_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

#include "project/chart_image.h"

namespace bidsim::project {

ChartImageDialog::ChartImageDialog(QSize initial, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmChartImage"));
    setWindowTitle(QStringLiteral("图表图片大小"));
    // Both boxes take their range from chart_image.h, so any size the dialog returns passes the
    // export's size check. An initial side outside the range is clamped by QSpinBox, so 50 shows
    // as 100.
    auto sideBox = [this](const char* name, int value) {
        auto* box = new QSpinBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(kMinChartImageSide, kMaxChartImageSide);
        box->setSuffix(QStringLiteral(" 像素"));
        box->setValue(value);
        return box;
    };
    width_ = sideBox("SpinWidth", initial.width());
    height_ = sideBox("SpinHeight", initial.height());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("宽："), width_);
    layout->addRow(QStringLiteral("高："), height_);
    layout->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QSize ChartImageDialog::chosenSize() const { return QSize(width_->value(), height_->value()); }

}  // namespace bidsim::project
