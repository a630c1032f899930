#pragma once

#include <QDialog>
#include <QString>

#include <optional>
#include <string>

#include "evaluation/method/method_document_edit.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace bidsim::app {

// The form of one evaluation method: name, description, formula lines (one a
// line) and the parameters' captions, units and defaults on their pages; the
// steps as JSON text on a page of their own with a check that names the line
// and column of a fault. A user's own method is saved into its file only when
// the whole document reads as the program reads methods; a shipped method is
// only shown.
class MethodEditDialog : public QDialog {
    Q_OBJECT
public:
    // `path`: the user's method file that 保存 writes; empty: view only.
    // Throws JsonTextError or MethodEditError for a text that is no JSON object.
    MethodEditDialog(const std::string& documentText, QString path, QWidget* parent = nullptr);

    bool isReadOnly() const { return path_.isEmpty(); }
    QTabWidget* pages() const { return pages_; }
    QLineEdit* nameField() const { return name_; }
    QPlainTextEdit* descriptionField() const { return description_; }
    QPlainTextEdit* formulaField() const { return formula_; }
    QTableWidget* parameterTable() const { return parameters_; }
    QPlainTextEdit* stepsEditor() const { return steps_; }
    QPushButton* checkButton() const { return check_; }
    QPushButton* saveButton() const { return save_; }
    QPushButton* closeButton() const { return close_; }

    enum ParameterColumn { NameColumn, CaptionColumn, UnitColumn, DefaultColumn };

private:
    // The document as the form holds it, read as the program reads methods;
    // a fault is shown (and its place selected) and nothing is answered.
    std::optional<evaluation::MethodDocumentEdit> formDocument();
    void checkDocument();
    void saveDocument();
    void showFault(const QString& text);
    void selectStepsPlace(const evaluation::TextPlace& place);

    evaluation::MethodDocumentEdit original_;
    QString path_;
    QTabWidget* pages_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QPlainTextEdit* formula_ = nullptr;
    QTableWidget* parameters_ = nullptr;
    QPlainTextEdit* steps_ = nullptr;
    QPushButton* check_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* close_ = nullptr;
};

}  // namespace bidsim::app
