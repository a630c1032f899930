#include "project/numeric_field.h"

#include <optional>
#include <string>

#include "evaluation/text/numbers.h"
#include "evaluation/text/typed_number.h"

namespace bidsim::project {

namespace {

// One character for one, so positions in the text keep their meaning.
QString plainForms(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const char32_t ch : text.toUcs4()) {
        const char32_t plain = evaluation::plainNumberForm(ch);
        out += QString::fromUcs4(&plain, 1);
    }
    return out;
}

bool onlyKeys(const QString& text) {
    for (const char32_t ch : text.toUcs4())
        if (ch == 8 || !evaluation::acceptNumericKey(ch)) return false;
    return true;
}

// The key filter: every character that is no digit or point dropped.
QString keysOnly(const QString& text, int& pos) {
    QString kept;
    int keptBeforeCursor = 0;
    int index = 0;
    for (const char32_t ch : text.toUcs4()) {
        const QString piece = QString::fromUcs4(&ch, 1);
        // A backspace only ever arrives here inside pasted text, where it is no deletion.
        if (ch != 8 && evaluation::acceptNumericKey(ch)) {
            kept += piece;
            if (index < pos) keptBeforeCursor += static_cast<int>(piece.size());
        }
        index += static_cast<int>(piece.size());
    }
    pos = keptBeforeCursor;
    return kept;
}

}  // namespace

QValidator::State NumericKeyValidator::validate(QString& input, int& pos) const {
    const QString plain = plainForms(input);
    if (onlyKeys(plain)) {
        input = plain;
        return Acceptable;
    }
    // The piece that replaced a part of the held text: what was typed or pasted.
    qsizetype prefix = 0;
    while (prefix < held_.size() && prefix < plain.size() && held_[prefix] == plain[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < held_.size() - prefix && suffix < plain.size() - prefix &&
           held_[held_.size() - 1 - suffix] == plain[plain.size() - 1 - suffix])
        ++suffix;
    const QString inserted = plain.mid(prefix, plain.size() - prefix - suffix);
    if (inserted.toUcs4().size() <= 1 || !onlyKeys(held_)) {
        // A key, or a text the program set: the key filter, as ever.
        input = keysOnly(plain, pos);
        return Acceptable;
    }
    // A paste over the whole text, or into it: the new text read as one
    // number, else the pasted piece read alone.
    const auto plainDigits = [](const QString& text) -> std::optional<QString> {
        const std::optional<std::string> number = evaluation::readTypedDecimal(text.toStdString());
        if (!number || !onlyKeys(QString::fromStdString(*number))) return std::nullopt;
        return QString::fromStdString(*number);
    };
    if (const std::optional<QString> whole = plainDigits(plain)) {
        input = *whole;
        pos = static_cast<int>(whole->size());
        return Acceptable;
    }
    if (const std::optional<QString> piece = plainDigits(inserted)) {
        input = plain.left(prefix) + *piece + plain.right(suffix);
        pos = static_cast<int>(prefix + piece->size());
        return Acceptable;
    }
    emit pasteRefused(plain.trimmed(), held_);
    return Invalid;
}

NumericField::NumericField(QWidget* parent) : QLineEdit(parent) {
    auto* validator = new NumericKeyValidator(this);
    setValidator(validator);
    connect(this, &QLineEdit::textChanged, validator, &NumericKeyValidator::setHeldText);
    // Shown once the edit is over, not from inside the check of the text.
    connect(
        validator, &NumericKeyValidator::pasteRefused, this,
        [this](const QString& pasted, const QString& held) {
            // A refused change undone by the line edit may still have taken the
            // selection away first: the text it held comes back whole.
            if (text() != held) setText(held);
            emit pasteRefused(QStringLiteral("“%1”不能接受粘贴的“%2”：这不是一个可以读取的数字，原值未改变。")
                                  .arg(caption_.isEmpty() ? objectName() : caption_, pasted));
        },
        Qt::QueuedConnection);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::Text, colours.color(QPalette::ToolTipText));
    setPalette(colours);
}

}  // namespace bidsim::project
