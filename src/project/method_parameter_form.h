#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include "evaluation/method/method_program.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace bidsim::project {

// The fields of a method's parameters, made from its parameter list: caption,
// field and unit in aligned columns, the method's own parameters first and
// then, folded away until opened, the rules every method shares. A number is a text field (its allowed
// range in its tip), a word a pick list in Chinese, a table a button that
// opens it as rows. A finished edit is handed on as the text the method
// reads; the form itself never changes the project.
class MethodParameterForm : public QWidget {
    Q_OBJECT

public:
    MethodParameterForm(std::shared_ptr<const evaluation::MethodProgram> program, QWidget* parent = nullptr);

    const evaluation::MethodProgram& program() const { return *program_; }

    // Shows the values as the project holds them.
    void showValues(const evaluation::MethodValues& values);

    // The field of parameter `name` (for tests and the focus); null if none.
    QWidget* field(const std::string& name) const;

signals:
    // A field's edit was finished: the parameter and its new value text.
    void valueEdited(const QString& name, const QString& text);
    // A typed text is not a value of the parameter; the message says which and why.
    void valueRefused(const QString& message);

private:
    void fillGrid(QWidget* box, bool shared);
    QWidget* makeField(std::size_t index, QWidget* box);
    void numberFinished(std::size_t index);

    std::shared_ptr<const evaluation::MethodProgram> program_;
    std::vector<QWidget*> fields_;  // by parameter index
    evaluation::MethodValues shown_;
    bool handingOn_ = false;  // a finished edit is being handed on
};

}  // namespace bidsim::project
