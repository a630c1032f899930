/*
 * Decides where a print goes. With any printer installed, printing proceeds to the printer.
 * Without one, the user may choose a PDF file instead, and declining or cancelling means no print.
 * applyPrintTarget then sets a QPrinter's format and file from that choice. A plain critical
 * message box under the program's title is also offered.
 */
#include "project/print_target.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>

#include "evaluation/evaluation_types.h"
#include "project/file_dialogs.h"

namespace bidsim::project {

std::optional<PrintTarget> choosePrintTarget(QWidget* parent, const QString& suggestedPdfPath) {
    // Any installed printer means the default target, and no question is asked.
    if (!QPrinterInfo::availablePrinters().isEmpty()) return PrintTarget{};

    const auto answer = QMessageBox::question(
        parent, QStringLiteral("提示"),
        QStringLiteral("本机没有安装打印机，无法打印。\n是否改为保存为PDF文件？"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    // No, or closing the box, means the caller prints nothing.
    if (answer != QMessageBox::Yes) return std::nullopt;

    QFileDialog files(parent, QStringLiteral("保存为PDF文件"));
    files.setObjectName(QStringLiteral("PrintPdfDialog"));
    prepareFileDialog(files);
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.setFileMode(QFileDialog::AnyFile);
    files.setNameFilter(QStringLiteral("PDF文件(*.pdf)"));
    const QFileInfo suggested(suggestedPdfPath);
    // A relative suggestion only preselects its file name, and the dialog keeps its own directory.
    if (suggested.isAbsolute()) files.setDirectory(suggested.absolutePath());
    files.selectFile(suggested.fileName());
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty()) return std::nullopt;
    QString path = files.selectedFiles().front();
    // The suffix is checked case-insensitively: "report" becomes "report.pdf", and "a.PDF" is
    // kept.
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    return PrintTarget{true, path};
}

void applyPrintTarget(QPrinter& printer, const PrintTarget& target) {
    // A printer target leaves the printer's settings untouched.
    if (!target.toPdf) return;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(target.pdfPath);
}

void showPlainErrorReport(QWidget* parent, const QString& text) {
    // The title's view carries its own length, so it is decoded by size rather than up to a
    // terminator.
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(evaluation::kApplicationTitle.data(),
                                                             static_cast<qsizetype>(evaluation::kApplicationTitle.size())),
                    text, QMessageBox::Ok, parent);
    box.exec();
}

}  // namespace bidsim::project
