#include "project/method_number_text.h"

#include <QRegularExpression>
#include <cmath>

#include "evaluation/numbers.h"

namespace bidsim::project {

std::optional<std::string> exactMethodNumber(const QString& typed) {
    static const QRegularExpression kDecimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString text = typed.trimmed();
    if (!kDecimal.match(text).hasMatch()) return std::nullopt;
    const double value = evaluation::readNumber(text.toStdString(), std::nan(""));
    if (!std::isfinite(value)) return std::nullopt;
    return evaluation::shortestDecimalText(value);
}

}  // namespace bidsim::project
