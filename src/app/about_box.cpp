#include "app/about_box.h"

#include <QGuiApplication>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include "project/widget_names.h"

namespace bidsim::app {

namespace names = project::widget_names;

namespace {

// The tall picture at the left: a quiet blue band with the product's mark.
QPixmap bannerPicture() {
    // Drawn for the screen's pixel ratio, so that its characters stay sharp when scaled.
    QPixmap pixmap(QSize(65, 250) * qGuiApp->devicePixelRatio());
    // With a ratio of 2 the pixmap holds 130×500 device pixels but paints as 65×250 logical units,
    // so every coordinate below stays in logical units.
    pixmap.setDevicePixelRatio(qGuiApp->devicePixelRatio());
    QPainter p(&pixmap);
    // The gradient runs top to bottom over the banner's full 250-unit height, from the darker blue
    // at the top to the lighter one at the bottom.
    QLinearGradient fill(0, 0, 0, 250);
    fill.setColorAt(0, QColor(0x2C, 0x4D, 0x75));
    fill.setColorAt(1, QColor(0x7A, 0x9C, 0xC6));
    p.fillRect(QRect(0, 0, 65, 250), fill);
    // White at alpha 220, so a little of the blue shows through the characters.
    p.setPen(QColor(255, 255, 255, 220));
    QFont font(QStringLiteral("黑体"));
    font.setPixelSize(22);
    p.setFont(font);
    const QString mark = QStringLiteral("模拟评标");
    // One character per 40-unit step from y = 40, each centred in a 36-unit box: for a
    // four-character mark the last box ends at 40 + 3·40 + 36 = 196, inside the 250-unit band.
    for (int i = 0; i < mark.size(); ++i) {
        p.drawText(QRect(0, 40 + i * 40, 65, 36), Qt::AlignCenter, mark.mid(i, 1));
    }
    return pixmap;
}

// A 2-unit-high sunken horizontal rule at the given place, owned by `parent`; the callers use it
// to split the dialog's sections.
QFrame* bevel(QWidget* parent, int x, int y, int width) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(x, y, width, 2);
    return line;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("关于"));
    setFont(QFont(QStringLiteral("宋体"), 9));
    setFixedSize(419, 291);
    // Clears only the context-help button and keeps the other window flags as they were.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto* picture = new QLabel(this);
    picture->setGeometry(6, 8, 65, 250);
    // The label's 65×250 geometry matches the pixmap's logical size, so the scaling leaves its
    // proportions as drawn.
    picture->setScaledContents(true);
    picture->setPixmap(bannerPicture());

    productName_ = new QLabel(QStringLiteral("汀朔投标模拟系统"), this);
    productName_->setObjectName(QString::fromLatin1(names::kProductName));
    QFont nameFont(QStringLiteral("黑体"));
    nameFont.setPointSize(14);
    productName_->setFont(nameFont);
    productName_->setGeometry(79, 8, 330, 22);

    auto* subtitle = new QLabel(QStringLiteral("建设工程施工招标商务标评标模拟与测算"), this);
    subtitle->setGeometry(79, 30, 330, 16);
    auto* copyright = new QLabel(QStringLiteral("汀朔软件  版权所有"), this);
    copyright->setGeometry(79, 49, 330, 16);

    bevel(this, 77, 71, 330);
    auto* infoCaption = new QLabel(QStringLiteral("产品信息："), this);
    infoCaption->setGeometry(79, 79, 330, 14);

    infoText_ = new QPlainTextEdit(this);
    infoText_->setObjectName(QString::fromLatin1(names::kAboutText));
    infoText_->setGeometry(79, 94, 330, 90);
    infoText_->setReadOnly(true);
    QPalette infoPalette = infoText_->palette();
    // The box takes the dialog's window colour as its background and black text, so the read-only
    // info reads as part of the dialog rather than as an input field.
    infoPalette.setColor(QPalette::Base, palette().color(QPalette::Window));
    infoPalette.setColor(QPalette::Text, Qt::black);
    infoText_->setPalette(infoPalette);
    infoText_->setPlainText(QStringLiteral("\n软件版本： V1.5"));

    bevel(this, 79, 192, 330);
    auto* notice = new QLabel(
        QStringLiteral("警告：本计算机程序受著作权法和国际条约保护。未经授权擅自复制或传播本程序的全部或部分，"
                       "将承担民事及刑事责任，并将在法律许可的范围内受到追究。"),
        this);
    notice->setObjectName(QString::fromLatin1(names::kAboutNotice));
    notice->setWordWrap(true);
    // The whole room between the two lines: the CJK faces that stand in for
    // 宋体 need more height per line than 宋体 itself, and three lines must show.
    notice->setGeometry(79, 197, 332, 58);
    // The three rules sit at y = 71, 192 and 257; the notice fills the 58 units between the last
    // two.
    bevel(this, 79, 257, 330);

    closeButton_ = new QPushButton(QStringLiteral("关闭(&C)"), this);
    closeButton_->setObjectName(QString::fromLatin1(names::kAboutCloseButton));
    closeButton_->setGeometry(334, 265, 75, 23);
    // As the default button, Enter presses Close, and its click accepts the dialog.
    closeButton_->setDefault(true);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
}

}  // namespace bidsim::app
