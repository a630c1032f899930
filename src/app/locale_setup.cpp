/*
 * Prepares the Qt application for Chinese text. Font substitutions send the face names the program
 * uses to faces that are installed, and translators supply Qt's own texts. installQtTranslations
 * installs the standard Qt translation only when it loads. After that it always installs a small
 * translator that answers a few file-dialog entry kinds.
 */
#include "app/locale_setup.h"

#include <QApplication>
#include <QByteArray>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace bidsim::app {

namespace {

// Texts of Qt 6 that Debian's Chinese translation of Qt (made for Qt 5) lacks:
// the kinds of entry in a file dialog's list.
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override {
        struct Text {
            const char* context;
            const char* source;
            const char* chinese;
        };
        static constexpr Text kTexts[] = {
            {"QAbstractFileIconProvider", "Folder", "文件夹"},
            {"QAbstractFileIconProvider", "File Folder", "文件夹"},
            {"QAbstractFileIconProvider", "Drive", "驱动器"},
            {"QAbstractFileIconProvider", "File", "文件"},
            {"QAbstractFileIconProvider", "Shortcut", "快捷方式"},
            {"QAbstractFileIconProvider", "Unknown", "未知"},
        };
        // A null context or source gives an empty string, which Qt treats as no translation, so
        // other translators or the source text are used.
        if (context == nullptr || sourceText == nullptr) return {};
        for (const Text& text : kTexts) {
            if (qstrcmp(context, text.context) == 0 && qstrcmp(sourceText, text.source) == 0)
                return QString::fromUtf8(text.chinese);
        }
        return {};
    }

    // No file is loaded into this translator, so it reports itself as non-empty; otherwise the
    // base class would count it as empty.
    bool isEmpty() const override { return false; }
};

}  // namespace

void installChineseFonts() {
    const QStringList serif{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                            QStringLiteral("Noto Sans CJK SC")};
    const QStringList sans{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei"),
                           QStringLiteral("Noto Serif CJK SC")};
    QFont::insertSubstitutions(QStringLiteral("宋体"), serif);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), serif);
    QFont::insertSubstitutions(QStringLiteral("新宋体"), serif);
    QFont::insertSubstitutions(QStringLiteral("黑体"), sans);
    QFont::insertSubstitutions(QStringLiteral("SimHei"), sans);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans CJK SC")});
    // The window font is set after the substitutions, so "宋体" 9 pt resolves through them.
    QFont windowFont(QStringLiteral("宋体"));
    windowFont.setPointSize(9);
    QApplication::setFont(windowFont);
}

void installQtTranslations(QCoreApplication& app) {
    // The default locale becomes Chinese (China), which QLocale uses for numbers and dates where
    // no other locale is given.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        // A translator that fails to load is deleted instead of being installed.
        delete translator;
    }
    // Qt asks translators in reverse order of installation, so this one is asked first and answers
    // only its listed context and source pairs.
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
}

}  // namespace bidsim::app
