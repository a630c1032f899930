#include "app/option_dialog.h"

#include <QGuiApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

#include "project/message_box.h"
#include "project/native_path.h"
#include "project/widget_names.h"
#include "storage/settings_file.h"

namespace bidsim::app {

namespace names = project::widget_names;

namespace {

// A spin field that takes an emptied text as 0 instead of going back to the
// previous value; it has no limits of its own.
class RowHeightSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    void fixup(QString& input) const override {
        if (input.trimmed().isEmpty()) {
            input = QStringLiteral("0");
            return;
        }
        QSpinBox::fixup(input);
    }
};

// The small picture of the font button: a capital A.
QIcon fontIcon() {
    // Drawn for the screen's pixel ratio, so that it stays sharp when scaled.
    QPixmap pixmap(QSize(16, 16) * qGuiApp->devicePixelRatio());
    pixmap.setDevicePixelRatio(qGuiApp->devicePixelRatio());
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Serif"));
    font.setPixelSize(14);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x20, 0x40, 0x80));
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("A"));
    return QIcon(pixmap);
}

// The installed face that stands for `face` in the font dialog, which lists
// installed faces only: the face itself, else its substitute ("宋体" is
// drawn by a Noto CJK face where it is not installed).
QString installedFace(const QString& face) {
    const QStringList installed = QFontDatabase::families();
    if (installed.contains(face)) return face;
    for (const QString& substitute : QFont::substitutes(face)) {
        if (installed.contains(substitute)) return substitute;
    }
    return QFontInfo(QFont(face)).family();
}

int pointsOf(const QFont& font) {
    if (font.pointSizeF() > 0) return static_cast<int>(std::lround(font.pointSizeF()));
    return static_cast<int>(std::lround(font.pixelSize() * 72.0 / 96.0));
}

}  // namespace

OptionDialog::OptionDialog(QString iniPath, QWidget* parent)
    : QDialog(parent), iniPath_(std::move(iniPath)), fontDialogFont_(QStringLiteral("宋体"), 9) {
    setWindowTitle(QStringLiteral("设置"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(391, 336);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* pages = new QTabWidget(this);
    auto* page = new QWidget;
    pages->addTab(page, QStringLiteral("综合参数"));

    auto* group = new QGroupBox(QStringLiteral("表格"), page);
    rowHeightField_ = new RowHeightSpinBox(group);
    rowHeightField_->setObjectName(QString::fromLatin1(names::kRowHeightBox));
    rowHeightField_->setRange(INT_MIN, INT_MAX);
    rowHeightField_->setValue(19);
    fontField_ = new QLineEdit(QStringLiteral("宋体"), group);
    fontField_->setObjectName(QString::fromLatin1(names::kFontField));
    fontField_->setReadOnly(true);
    fontButton_ = new QToolButton(group);
    fontButton_->setObjectName(QString::fromLatin1(names::kFontButton));
    fontButton_->setIcon(fontIcon());
    fontButton_->setToolTip(QStringLiteral("选择字体"));
    fontSizeField_ = new QLineEdit(QStringLiteral("9"), group);
    fontSizeField_->setObjectName(QString::fromLatin1(names::kFontSizeField));
    fontSizeField_->setReadOnly(true);

    auto* fields = new QGridLayout(group);
    fields->setContentsMargins(16, 16, 16, 16);
    fields->setVerticalSpacing(14);
    fields->addWidget(new QLabel(QStringLiteral("表格默认行高："), group), 0, 0);
    fields->addWidget(rowHeightField_, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("表格默认字体："), group), 1, 0);
    fields->addWidget(fontField_, 1, 1);
    fields->addWidget(fontButton_, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("表格默认字号："), group), 2, 0);
    fields->addWidget(fontSizeField_, 2, 1);
    fields->setColumnStretch(1, 1);
    fields->setRowStretch(3, 1);

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(group);

    okButton_ = new QPushButton(QStringLiteral("确定(&O)"), this);
    okButton_->setObjectName(QString::fromLatin1(names::kOkButton));
    okButton_->setDefault(true);
    closeButton_ = new QPushButton(QStringLiteral("取消(&C)"), this);
    closeButton_->setObjectName(QString::fromLatin1(names::kCloseButton));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(closeButton_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(pages, 1);
    layout->addLayout(buttons);

    connect(fontButton_, &QToolButton::clicked, this, &OptionDialog::chooseFont);
    connect(okButton_, &QPushButton::clicked, this, &OptionDialog::confirm);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);

    // The dialog shows what was last confirmed, read from the file itself.
    const storage::SettingsDialogValues values = storage::readSettingsDialogValues(project::nativePath(iniPath_));
    rowHeightField_->setValue(values.rowHeight);
    fontField_->setText(QString::fromStdString(values.fontName));
    fontSizeField_->setText(QString::fromStdString(values.fontSize));
}

void OptionDialog::chooseFont() {
    // Opened on a face it does not list, the dialog would fall to the first
    // face of its list; it opens on the face that draws ours instead.
    const QString face = fontDialogFont_.family();
    const QString shownFace = installedFace(face);
    QFont opening = fontDialogFont_;
    opening.setFamily(shownFace);
    QFontDialog dialog(opening, this);
    dialog.setWindowTitle(QStringLiteral("字体"));
    if (dialog.exec() != QDialog::Accepted) return;
    QFont chosen = dialog.selectedFont();
    if (chosen.family() == shownFace) chosen.setFamily(face);  // a kept face keeps its own name
    fontDialogFont_ = chosen;
    fontField_->setText(fontDialogFont_.family());
    fontSizeField_->setText(QString::number(pointsOf(fontDialogFont_)));
}

void OptionDialog::confirm() {
    rowHeightField_->interpretText();  // an emptied field counts as 0
    if (rowHeightField_->value() < storage::kMinRowHeight) {
        // Rows lower than their text would show nothing after the next start.
        project::askUser(this, project::promptCaption(),
                         QStringLiteral("表格默认行高不能小于 %1，否则表格中的文字无法看清。").arg(storage::kMinRowHeight),
                         QMessageBox::Information, QMessageBox::Ok);
        rowHeightField_->setFocus();
        rowHeightField_->selectAll();
        return;
    }
    accept();
}

int OptionDialog::exec() {
    const int result = QDialog::exec();
    if (result == QDialog::Accepted) {
        storage::writeSettings(project::nativePath(iniPath_), rowHeightField_->value(), fontField_->text().toStdString(),
                               fontSizeField_->text().toStdString());
    }
    return result;
}

}  // namespace bidsim::app
