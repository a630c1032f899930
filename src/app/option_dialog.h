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

    QSpinBox* rowHeightField() const { return spRowHight_; }
    QLineEdit* fontField() const { return txtFont_; }
    QLineEdit* sizeField() const { return txtSize_; }
    QToolButton* fontButton() const { return btnFont_; }
    QPushButton* okButton() const { return btnOK_; }
    QPushButton* cancelButton() const { return btnClose_; }

private:
    void chooseFont();
    void confirm();

    QString iniPath_;
    QFont fontDialogFont_;  // where the font dialog opens: its last choice
    QSpinBox* spRowHight_ = nullptr;
    QLineEdit* txtFont_ = nullptr;
    QLineEdit* txtSize_ = nullptr;
    QToolButton* btnFont_ = nullptr;
    QPushButton* btnOK_ = nullptr;
    QPushButton* btnClose_ = nullptr;
};

}  // namespace bidsim::app
