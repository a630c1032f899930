#pragma once

#include <QFont>

class QPainter;

namespace bidsim::project {

// The font that printed and PDF output use in place of `font`.
//
// Qt's PDF writer (also behind every printer on Linux) tells readers which
// character each glyph shows by the lowest code point that the font maps to
// that glyph. Noto CJK gives the Kangxi radicals (U+2F00…) and the radicals
// supplement (U+2E80…) the very glyphs of the ideographs, so a page printed in
// it reads "一" as "⼀" and "工程" cannot be searched or copied. A font that
// does so is replaced on paper by a typeface of the same kind whose radicals
// have glyphs of their own: AR PL UMing for the serif faces (宋体), WenQuanYi
// Zen Hei for the sans faces (黑体). Other fonts, and any font when the
// replacement is not installed, are kept.
QFont printFont(const QFont& font);

// printFont() when `painter` paints on a printer or PDF writer, `font`
// unchanged elsewhere. The painter's own engine is asked: a widget may be
// asked for its engine only while it paints, and Qt warns otherwise.
QFont fontForPainter(const QFont& font, const QPainter& painter);

}  // namespace bidsim::project
