#pragma once

// Helpers shared by the Qt tests of the desktop parts: finding a widget by its
// name, CJK fonts, answering modal dialogs the way a user would, and reading
// printed PDF files.

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFont>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace bidsim::testing {

// The child widget of that object name; a test that cannot find it stops at once.
template <typename T>
T* child(const QWidget& parent, const QString& name) {
    T* found = parent.findChild<T*>(name);
    if (!found) qFatal("no child %s", qPrintable(name));
    return found;
}

template <typename T>
T* child(const QWidget& parent, const char* name) {
    return child<T>(parent, QString::fromLatin1(name));
}

// The program maps its Chinese font names to Noto CJK at start-up; tests do
// the same so that printed text can be read back.
inline void useCjkFonts() {
    QFont::insertSubstitution(QStringLiteral("宋体"), QStringLiteral("Noto Serif CJK SC"));
    QFont::insertSubstitution(QStringLiteral("黑体"), QStringLiteral("Noto Sans CJK SC"));
}

// Whether a modal answer was given; stays false when the dialog never came.
// Setting `cancelled` stops the waiting.
struct ModalAnswer {
    bool answered = false;
    bool cancelled = false;
};

// Waits (inside the running event loops) for the next modal widget of type
// Dialog other than `notThis`, then calls `answer` on it. A dialog of another
// kind, or none within 10 s, is closed so that the test fails instead of
// hanging.
template <typename Dialog, typename Answer>
std::shared_ptr<ModalAnswer> answerNextModal(Answer answer, QWidget* notThis = nullptr) {
    auto result = std::make_shared<ModalAnswer>();
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QPointer<QWidget> previous(notThis);
    QObject::connect(timer, &QTimer::timeout, [=] {
        if (result->cancelled) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != previous.data()) {
            if (auto* dialog = qobject_cast<Dialog*>(modal)) {
                timer->stop();
                timer->deleteLater();
                result->answered = true;
                answer(dialog);
                return;
            }
        }
        if (clock->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            if (modal && modal != previous.data()) modal->close();
        }
    });
    timer->start(10);
    return result;
}

// The text of each page of a PDF file, as pdftotext reads it: the text a user
// searches and copies.
inline QStringList pdfPageTexts(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Say why, so that a failure names its cause (missing file, damaged PDF, no pdftotext).
        qWarning("pdftotext failed on %s (file %s, %lld bytes): exit %d, %s", qPrintable(path),
                 QFileInfo::exists(path) ? "present" : "missing", static_cast<long long>(QFileInfo(path).size()),
                 process.exitCode(), process.readAllStandardError().constData());
        return {};
    }
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// Text without any white space, so that comparisons do not depend on how the
// PDF reader spaces the words of a line.
inline QString squeezed(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return QString(text).remove(blanks);
}

}  // namespace bidsim::testing
