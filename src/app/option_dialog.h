#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace bidsim::app {

// The settings dialog (TFrmOption): the evaluation sheet's default row
// height, font face and font size, shown from CONFIG.ini and written back
// there when confirmed. The values take effect at the next start.
class OptionDialog : public QDialog {
    Q_OBJECT
public:
    // Reads the settings file when it exists; an unreadable file throws
    // storage::StorageError.
    explicit OptionDialog(QString iniPath, QWidget* parent = nullptr);

    // Runs the dialog modally. Once it was confirmed and has closed, writes
    // the three settings; a failing write throws storage::StorageError to the
    // caller, who reports it.
    int exec() override;

    QSpinBox* rowHeightField() const { return rowHeightField_; }
    QLineEdit* fontField() const { return fontField_; }
    QLineEdit* sizeField() const { return fontSizeField_; }
    QToolButton* fontButton() const { return fontButton_; }
    QPushButton* okButton() const { return okButton_; }
    QPushButton* cancelButton() const { return closeButton_; }

private:
    void chooseFont();
    void confirm();

    QString iniPath_;
    QFont fontDialogFont_;  // where the font dialog opens: its last choice
    QSpinBox* rowHeightField_ = nullptr;
    QLineEdit* fontField_ = nullptr;
    QLineEdit* fontSizeField_ = nullptr;
    QToolButton* fontButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* closeButton_ = nullptr;
};

}  // namespace bidsim::app
