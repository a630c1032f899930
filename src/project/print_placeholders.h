#pragma once

#include <QDateTime>
#include <QString>

namespace bidsim::project {

// Replaces the page placeholders of a header or footer text: "&[Page]" by the
// page number, "&[Pages]" by the page count, "&[ShortDate]", "&[Date]",
// "&[LongDate]" and "&[Time]" by the print moment. One pass from left to
// right, so replaced text is never read again; anything else stays as it is.
QString expandPlaceholders(const QString& text, int page, int pageCount, const QDateTime& moment);

}  // namespace bidsim::project
