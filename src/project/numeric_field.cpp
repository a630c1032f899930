#include "project/numeric_field.h"

#include "evaluation/numbers.h"

namespace bidsim::project {

QValidator::State NumericKeyValidator::validate(QString& input, int& pos) const {
    QString kept;
    kept.reserve(input.size());
    int keptBeforeCursor = 0;
    int index = 0;
    for (const char32_t ch : input.toUcs4()) {
        const QString piece = QString::fromUcs4(&ch, 1);
        // A backspace only ever arrives here inside pasted text, where it is no deletion.
        if (ch != 8 && evaluation::acceptNumericKey(ch)) {
            kept += piece;
            if (index < pos) keptBeforeCursor += static_cast<int>(piece.size());
        }
        index += static_cast<int>(piece.size());
    }
    if (kept != input) {
        input = kept;
        pos = keptBeforeCursor;
    }
    return Acceptable;
}

NumericField::NumericField(QWidget* parent) : QLineEdit(parent) {
    setValidator(new NumericKeyValidator(this));
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    setPalette(colours);
}

}  // namespace bidsim::project
