#include "project/print_fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRawFont>

namespace bidsim::project {

namespace {

// Radicals beside the ideographs whose glyphs they may borrow: 一, 工, 车, 门.
constexpr char16_t kRadicalPairs[] = u"\u2F00\u4E00\u2F2F\u5DE5\u2ECB\u8F66\u2ED4\u95E8";

bool radicalsBorrowIdeographGlyphs(const QFont& font) {
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) return false;
    const QList<quint32> glyphs = raw.glyphIndexesForString(QString::fromUtf16(kRadicalPairs));
    for (qsizetype i = 0; i + 1 < glyphs.size(); i += 2) {
        if (glyphs[i] != 0 && glyphs[i] == glyphs[i + 1]) return true;
    }
    return false;
}

bool isSansFace(const QString& resolvedFamily) {
    return resolvedFamily.contains(QStringLiteral("Sans"), Qt::CaseInsensitive) ||
           resolvedFamily.contains(QStringLiteral("Hei"), Qt::CaseInsensitive) ||
           resolvedFamily.contains(QStringLiteral("黑"));
}

// The family that replaces `font`'s on paper, or an empty text to keep it.
QString replacementFamily(const QFont& font) {
    if (!radicalsBorrowIdeographGlyphs(font)) return {};
    const QString replacement = isSansFace(QFontInfo(font).family()) ? QStringLiteral("WenQuanYi Zen Hei")
                                                                     : QStringLiteral("AR PL UMing CN");
    return QFontDatabase::hasFamily(replacement) ? replacement : QString();
}

}  // namespace

QFont printFont(const QFont& font) {
    // Asked for every printed cell: the answer is kept per family and style.
    static QHash<QString, QString> replacements;
    const QString key = font.families().join(u',') + u'|' + QString::number(font.weight()) + u'|' +
                        QString::number(font.italic());
    auto found = replacements.constFind(key);
    if (found == replacements.constEnd()) found = replacements.insert(key, replacementFamily(font));
    if (found->isEmpty()) return font;
    QFont result(font);
    result.setFamilies({*found});
    return result;
}

QFont fontForPainter(const QFont& font, const QPainter& painter) {
    const QPaintDevice* device = painter.device();
    if (!device) return font;
    // Printers (also while previewing) and PDF writers.
    const QPaintEngine* engine = painter.paintEngine();
    const bool paper = device->devType() == QInternal::Printer || (engine && engine->type() == QPaintEngine::Pdf);
    return paper ? printFont(font) : font;
}

}  // namespace bidsim::project
