/*
 * Builds a three-page form (general, parameters, steps) from a method document, and turns the form
 * back into a document that has passed the document's own check. The constructor fills each page
 * from original_. formDocument copies original_, writes each field back in page order and stops at
 * the first fault; it shows the fault and switches to the page, row or steps line where the fault
 * lies. checkDocument and saveDocument both go through formDocument, so 检查 and 保存 report the same
 * faults. Only saveDocument writes, to path_, and it closes the dialog with accept when the write
 * succeeds.
 */
#include "app/method_edit_dialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

#include "evaluation/method/method_document.h"
#include "project/message_box.h"
#include "project/method_words.h"
#include "project/native_path.h"
#include "storage/storage_error.h"
#include "storage/user_methods.h"

namespace bidsim::app {

namespace {

using evaluation::JsonTextError;
using evaluation::MethodDocumentEdit;

const QString kCaption = QStringLiteral("评标办法");

// Converts with an explicit length, so the whole std::string is taken, including any embedded zero
// byte.
QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }
std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

// Builds the table cell for one parameter value; a cell that is not editable keeps its other
// flags, so it can still be selected.
QTableWidgetItem* cell(const std::string& text, bool editable) {
    auto* item = new QTableWidgetItem(fromUtf8(text));
    if (!editable) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

QString stepsFault(const JsonTextError& e) {
    const QString what = fromUtf8(e.problem());
    if (e.place().line == 0) return QStringLiteral("计算步骤有误：%1。").arg(what);
    return QStringLiteral("计算步骤第 %1 行、第 %2 列有误：%3。").arg(e.place().line).arg(e.place().column).arg(what);
}

}  // namespace

MethodEditDialog::MethodEditDialog(const std::string& documentText, QString path, QWidget* parent)
    : QDialog(parent), original_(documentText), path_(std::move(path)) {
    // A dialog without a file path is a viewer: every field below is made read-only, the table
    // takes no edits, and the check and save buttons are hidden.
    const bool editable = !isReadOnly();
    setWindowTitle((editable ? QStringLiteral("编辑评标办法 - %1") : QStringLiteral("查看评标办法 - %1"))
                       .arg(fromUtf8(original_.name())));
    setObjectName(QStringLiteral("MethodEditDialog"));
    resize(760, 560);

    // 常规: name, id, description and the formula lines.
    auto* general = new QWidget;
    name_ = new QLineEdit(fromUtf8(original_.name()));
    name_->setReadOnly(!editable);
    auto* id = new QLabel(fromUtf8(original_.id()));
    id->setTextInteractionFlags(Qt::TextSelectableByMouse);
    description_ = new QPlainTextEdit(fromUtf8(original_.description()));
    description_->setReadOnly(!editable);
    description_->setFixedHeight(description_->fontMetrics().lineSpacing() * 4);
    QStringList lines;
    // Each formula entry becomes one text line; formDocument splits them back on newlines.
    for (const std::string& line : original_.formula()) lines << fromUtf8(line);
    formula_ = new QPlainTextEdit(lines.join(QLatin1Char('\n')));
    formula_->setReadOnly(!editable);
    formula_->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* form = new QFormLayout(general);
    form->addRow(QStringLiteral("名称："), name_);
    form->addRow(QStringLiteral("标识："), id);
    form->addRow(QStringLiteral("说明："), description_);
    form->addRow(QStringLiteral("计算公式：\n（每行一条）"), formula_);

    // 参数: the parameters the method declares.
    const std::vector<evaluation::DeclaredParameter> declared = original_.parameters();
    // Rows follow the order of original_.parameters(). The parameters[N] fault lookup in
    // formDocument relies on row N being parameter N.
    parameters_ = new QTableWidget(static_cast<int>(declared.size()), 4);
    parameters_->setHorizontalHeaderLabels(
        {QStringLiteral("参数"), QStringLiteral("名称"), QStringLiteral("单位"), QStringLiteral("默认值")});
    parameters_->verticalHeader()->hide();
    parameters_->setSelectionMode(QAbstractItemView::SingleSelection);
    if (!editable) parameters_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int row = 0; row < static_cast<int>(declared.size()); ++row) {
        const evaluation::DeclaredParameter& p = declared[static_cast<std::size_t>(row)];
        // The name column is never editable, because formDocument uses its text as the key for
        // every setParameter call.
        parameters_->setItem(row, NameColumn, cell(p.name, false));
        parameters_->setItem(row, CaptionColumn, cell(p.caption, editable));
        parameters_->setItem(row, UnitColumn, cell(p.unit, editable));
        parameters_->setItem(row, DefaultColumn, cell(p.defaultText, editable));
        // A parameter with words gets a combo box over its default cell. The item text stays
        // underneath, but formDocument reads the combo's data instead.
        if (!p.words.empty()) {
            // A word is chosen from the parameter's own words, never typed.
            auto* words = new QComboBox;
            // Each entry shows a caption but carries the word itself as data, so the document
            // receives the word, not the caption.
            for (const std::string& w : p.words) words->addItem(project::methodWordCaption(p.name, w), fromUtf8(w));
            // If the default is not one of the words, findData gives -1 and no entry is selected;
            // the value read back is then empty.
            words->setCurrentIndex(words->findData(fromUtf8(p.defaultText)));
            words->setEnabled(editable);
            parameters_->setCellWidget(row, DefaultColumn, words);
        }
    }
    parameters_->horizontalHeader()->setSectionResizeMode(CaptionColumn, QHeaderView::Stretch);
    parameters_->resizeColumnToContents(NameColumn);
    parameters_->setColumnWidth(UnitColumn, 60);
    parameters_->setColumnWidth(DefaultColumn, 200);
    auto* parameterPage = new QWidget;
    auto* parameterLayout = new QVBoxLayout(parameterPage);
    parameterLayout->addWidget(parameters_);
    auto* parameterNote = new QLabel(QStringLiteral("默认值：数值直接填写；可选词从列表中选择；表格每行一组数，"
                                                    "如 [[0, 0, 0], [4, 1, 1]]；留空为不设。"));
    parameterNote->setWordWrap(true);
    parameterLayout->addWidget(parameterNote);

    // 计算步骤: the steps as JSON text.
    auto* stepsPage = new QWidget;
    steps_ = new QPlainTextEdit(fromUtf8(original_.stepsText()));
    steps_->setObjectName(QStringLiteral("StepsEditor"));
    steps_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    steps_->setLineWrapMode(QPlainTextEdit::NoWrap);
    steps_->setReadOnly(!editable);
    check_ = new QPushButton(QStringLiteral("检查(&K)"));
    check_->setObjectName(QStringLiteral("BtnCheck"));
    check_->setVisible(editable);
    auto* stepsNote = new QLabel(QStringLiteral("每个步骤一行，按 JSON 写法；“检查”指出有误的行和列。"));
    auto* stepsRow = new QHBoxLayout;
    stepsRow->addWidget(stepsNote, 1);
    stepsRow->addWidget(check_);
    auto* stepsLayout = new QVBoxLayout(stepsPage);
    stepsLayout->addWidget(steps_, 1);
    stepsLayout->addLayout(stepsRow);

    // Tab order matters: formDocument and selectStepsPlace switch pages by the indexes 0, 1 and 2.
    pages_ = new QTabWidget;
    pages_->addTab(general, QStringLiteral("常规"));
    pages_->addTab(parameterPage, QStringLiteral("参数"));
    pages_->addTab(stepsPage, QStringLiteral("计算步骤"));

    save_ = new QPushButton(QStringLiteral("保存(&S)"));
    save_->setObjectName(QStringLiteral("BtnSave"));
    save_->setVisible(editable);
    close_ = new QPushButton(editable ? QStringLiteral("取消") : QStringLiteral("关闭(&C)"));
    close_->setObjectName(QStringLiteral("BtnClose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_, 1);
    layout->addLayout(buttons);

    connect(check_, &QPushButton::clicked, this, &MethodEditDialog::checkDocument);
    connect(save_, &QPushButton::clicked, this, &MethodEditDialog::saveDocument);
    // Close rejects, so a caller sees an accepted dialog only through saveDocument.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

void MethodEditDialog::showFault(const QString& text) {
    project::askUser(this, kCaption, text, QMessageBox::Warning, QMessageBox::Ok);
}

void MethodEditDialog::selectStepsPlace(const evaluation::TextPlace& place) {
    pages_->setCurrentIndex(2);
    const QTextBlock block = steps_->document()->findBlockByNumber(static_cast<int>(place.line) - 1);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    // The column is clamped to the end of the block, since block length counts the line end.
    // Example: column 10 on a 6-character line (length 7) gives min(9, 6) = 6, the end of that
    // line.
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor,
                        std::min(static_cast<int>(place.column) - 1, block.length() - 1));
    steps_->setTextCursor(cursor);
    steps_->setFocus();
}

std::optional<MethodDocumentEdit> MethodEditDialog::formDocument() {
    // Starts from the opened document, so whatever the form does not show is kept unchanged.
    MethodDocumentEdit document = original_;
    const QString name = name_->text().trimmed();
    // The name is the one field that may not be left empty.
    if (name.isEmpty()) {
        pages_->setCurrentIndex(0);
        showFault(QStringLiteral("请填写办法的名称。"));
        return std::nullopt;
    }
    document.setName(utf8(name));
    document.setDescription(utf8(description_->toPlainText().trimmed()));
    std::vector<std::string> lines;
    // Blank lines are dropped and the others trimmed: the lines "a", "", "  b " become ["a", "b"].
    for (const QString& line : formula_->toPlainText().split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) lines.push_back(utf8(line.trimmed()));
    document.setFormula(lines);
    for (int row = 0; row < parameters_->rowCount(); ++row) {
        const std::string parameter = utf8(parameters_->item(row, NameColumn)->text());
        const auto* words = qobject_cast<const QComboBox*>(parameters_->cellWidget(row, DefaultColumn));
        // Without a combo the cell text is taken untrimmed, unlike the caption and unit.
        const QString value = words ? words->currentData().toString() : parameters_->item(row, DefaultColumn)->text();
        document.setParameterCaption(parameter, utf8(parameters_->item(row, CaptionColumn)->text().trimmed()));
        document.setParameterUnit(parameter, utf8(parameters_->item(row, UnitColumn)->text().trimmed()));
        // A default that setParameterDefault cannot read stops the form at that row, with its
        // default cell selected on the parameters page.
        try {
            document.setParameterDefault(parameter, utf8(value));
        } catch (const evaluation::MethodEditError&) {
            pages_->setCurrentIndex(1);
            parameters_->setCurrentCell(row, DefaultColumn);
            showFault(QStringLiteral("参数“%1”的默认值“%2”无法读取：请填写数值、可选词或表格。")
                          .arg(parameters_->item(row, CaptionColumn)->text(), value));
            return std::nullopt;
        }
    }
    // The steps text is kept so that a later check fault can be mapped back to a line through
    // stepPlaces.
    const std::string stepsText = utf8(steps_->toPlainText());
    try {
        document.replaceSteps(stepsText);
    } catch (const JsonTextError& e) {
        showFault(stepsFault(e));
        selectStepsPlace(e.place());
        return std::nullopt;
    }
    // Sets the name passed to check: the file name of path_ without its folders, or the id plus
    // .json when there is no path.
    const std::string source = path_.isEmpty() ? document.id() + ".json" : utf8(QFileInfo(path_).fileName());
    try {
        // check runs on the whole assembled document; its message is then searched for a steps[N]
        // or parameters[N] part so the fault can be pointed at.
        document.check(source);
    } catch (const evaluation::MethodFileError& e) {
        const QString what = QString::fromUtf8(e.what());
        QString where;
        static const QRegularExpression kStep(QStringLiteral(": steps\\[(\\d+)\\]"));
        static const QRegularExpression kParameter(QStringLiteral(": parameters\\[(\\d+)\\]"));
        // Example: a message containing ": steps[2]" gives index 2, reported as 第 3 步 at the line
        // that stepPlaces gives for that step.
        if (const auto step = kStep.match(what); step.hasMatch()) {
            const std::size_t index = step.captured(1).toULongLong();
            const std::vector<evaluation::TextPlace> places = evaluation::stepPlaces(stepsText);
            // An index past the known step places falls through to the plain message below, with
            // no place named.
            if (index < places.size()) {
                where = QStringLiteral("（计算步骤第 %1 行，第 %2 步）").arg(places[index].line).arg(index + 1);
                showFault(QStringLiteral("这个评标办法还不能使用%1：\n%2").arg(where, what));
                selectStepsPlace(places[index]);
                return std::nullopt;
            }
        } else if (const auto parameter = kParameter.match(what); parameter.hasMatch()) {
            // The parameter index is taken as a table row; that row is selected and its caption
            // named, then the shared message below is shown.
            const int row = parameter.captured(1).toInt();
            if (row < parameters_->rowCount()) {
                pages_->setCurrentIndex(1);
                parameters_->setCurrentCell(row, DefaultColumn);
                where = QStringLiteral("（参数“%1”）").arg(parameters_->item(row, CaptionColumn)->text());
            }
        }
        // Shown for every check fault not already answered; where stays empty when no place was
        // found.
        showFault(QStringLiteral("这个评标办法还不能使用%1：\n%2").arg(where, what));
        return std::nullopt;
    }
    return document;
}

void MethodEditDialog::checkDocument() {
    // formDocument has already shown any fault, so only success needs a message here.
    if (formDocument())
        project::askUser(this, kCaption, QStringLiteral("检查通过：这个评标办法可以使用。"), QMessageBox::Information,
                         QMessageBox::Ok);
}

void MethodEditDialog::saveDocument() {
    const std::optional<MethodDocumentEdit> document = formDocument();
    if (!document) return;
    // The form stays open on any failure, so the edits are kept; only a written file closes it
    // with accept.
    try {
        storage::replaceUserMethod(project::nativePath(path_), document->text());
    } catch (const storage::MethodIdTakenError& e) {
        showFault(QStringLiteral("标识“%1”已经是另一个评标办法的标识，无法保存。").arg(fromUtf8(e.id())));
        return;
    } catch (const std::exception& e) {
        showFault(QStringLiteral("无法保存评标办法：\n%1").arg(QString::fromUtf8(e.what())));
        return;
    }
    accept();
}

}  // namespace bidsim::app
