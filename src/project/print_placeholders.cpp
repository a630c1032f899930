/*
 * Expands page and date placeholders in header and footer text. Every value is computed up front.
 * The text is then scanned once, left to right, and copied character by character.
 */
#include "project/print_placeholders.h"

#include <QLocale>

#include <array>
#include <utility>

namespace bidsim::project {

QString expandPlaceholders(const QString& text, int page, int pageCount, const QDateTime& moment) {
    const QLocale locale;  // the program's locale: the system's unless the program chose one
    // No name is a prefix of another; "&[Page]" needs "]" where "&[Pages]" has "s". For page 2 of
    // 5, "第&[Page]页共&[Pages]页" gives "第2页共5页".
    const std::array<std::pair<QLatin1StringView, QString>, 6> values{{
        {QLatin1StringView("&[Page]"), QString::number(page)},
        {QLatin1StringView("&[Pages]"), QString::number(pageCount)},
        {QLatin1StringView("&[ShortDate]"), locale.toString(moment.date(), QLocale::ShortFormat)},
        {QLatin1StringView("&[Date]"), moment.date().toString(Qt::ISODate)},
        {QLatin1StringView("&[LongDate]"), locale.toString(moment.date(), QLocale::LongFormat)},
        {QLatin1StringView("&[Time]"), locale.toString(moment.time(), QLocale::ShortFormat)},
    }};

    QString result;
    result.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        bool replaced = false;
        // Only an "&" can start a name. An unknown one such as "&[Foo]" is copied as is.
        if (text[at] == u'&') {
            for (const auto& [name, value] : values) {
                if (QStringView(text).sliced(at).startsWith(name)) {
                    result += value;
                    at += name.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) result += text[at++];
    }
    return result;
}

}  // namespace bidsim::project
