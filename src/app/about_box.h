#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace bidsim::app {

// The about box (TAboutBox): product name, version and legal notice.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);

    QLabel* productName() const { return productName_; }
    QPlainTextEdit* infoMemo() const { return infoText_; }
    QPushButton* closeButton() const { return closeButton_; }

private:
    QLabel* productName_ = nullptr;
    QPlainTextEdit* infoText_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace bidsim::app
