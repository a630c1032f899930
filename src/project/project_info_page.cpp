/*
 * Builds the information page as a scrolled column of two groups and keeps its fields and the
 * project's information in step in both directions. The constructor fills the fields from the
 * project with showInfo, then connects the edit signals, then registers as the project's observer,
 * so each later change of the information calls showInfo again. Each field's change signal goes
 * through editInfo, which copies the whole information, changes one member and hands it back to
 * the project. While showInfo runs, the showing_ flag makes editInfo return at once, so putting
 * the project's values into the fields writes nothing back.
 */
#include "project/project_info_page.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "project/bidder_pick_list.h"
#include "project/widget_names.h"

namespace bidsim::project {

namespace names = widget_names;

namespace {

// Minimum width of each text field, counted in copies of one fixed character in the field's font
// (see textField).
constexpr int kFieldMinimumChars = 8;     // a short name stays readable
// The pick list's minimum height holds this many entries (see buildBidderGroup).
constexpr int kPickListMinimumRows = 5;   // entries of the pick list always in view
constexpr int kPickListMinimumWidth = 360;

// Offered in the project type list; the list is editable, so other text is accepted as well.
const char* const kProjectTypes[] = {"土建", "安装", "市政", "园林", "公路", "水利", "通信", "电力", "维修"};

// The minimum width is measured with horizontalAdvance on a string of kFieldMinimumChars copies of
// one character in the field's own font, so it grows with the font size.
QLineEdit* textField(const char* name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QString(kFieldMinimumChars, QChar(0x5DE5))));
    return field;
}

// Auto-default is off, so the button does not become the default button when it takes focus; every
// such button is at least 90 pixels wide.
QPushButton* button(const char* name, const char* caption, QWidget* parent) {
    auto* result = new QPushButton(QString::fromUtf8(caption), parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setAutoDefault(false);
    result->setMinimumWidth(90);
    return result;
}

}  // namespace

ProjectInfoPage::ProjectInfoPage(evaluation::Project& project, QWidget* parent) : QWidget(parent), project_(project) {
    setObjectName(QString::fromLatin1(names::kInfoPage));
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(buildInfoGroup());
    // Stretch factor 1: extra height goes to the bidder group, and inside it to the pick list.
    layout->addWidget(buildBidderGroup(), 1);
    // A small (tiled) window scrolls the page instead of squeezing its fields
    // and the pick list to nothing.
    auto* area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("InfoPageArea"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(area);
    showInfo();
    connectEdits();
    registration_ = project_.observe(*this);
}

QWidget* ProjectInfoPage::buildInfoGroup() {
    auto* group = new QGroupBox(QStringLiteral("工程信息"), this);
    projectNameField_ = textField(names::kProjectNameField, group);
    builderField_ = textField(names::kBuilderField, group);
    areaField_ = textField(names::kAreaField, group);
    projectTypeList_ = new QComboBox(group);
    projectTypeList_->setObjectName(QString::fromLatin1(names::kProjectTypeList));
    projectTypeList_->setEditable(true);
    projectTypeList_->setCompleter(nullptr);  // any text, no automatic completion
    // NoInsert: typed text stays as edit text only and is never added as a new item.
    projectTypeList_->setInsertPolicy(QComboBox::NoInsert);
    for (const char* type : kProjectTypes) projectTypeList_->addItem(QString::fromUtf8(type));
    // No item is chosen and the edit text is empty until showInfo puts in the project's type.
    projectTypeList_->setCurrentIndex(-1);
    projectTypeList_->setEditText(QString());
    bidDate_ = new QDateEdit(QDate(2007, 4, 20), group);
    bidDate_->setObjectName(QString::fromLatin1(names::kBidDateField));
    bidDate_->setDisplayFormat(QStringLiteral("yyyy年MM月dd日"));
    bidDate_->setCalendarPopup(true);

    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->addWidget(new QLabel(QStringLiteral("工程名称："), group), 0, 0);
    grid->addWidget(projectNameField_, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("建设单位："), group), 1, 0);
    grid->addWidget(builderField_, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("建筑面积："), group), 2, 0);
    grid->addWidget(areaField_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("工程类型："), group), 2, 2);
    grid->addWidget(projectTypeList_, 2, 3);
    grid->addWidget(new QLabel(QStringLiteral("投标日期："), group), 3, 0);
    grid->addWidget(bidDate_, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return group;
}

QWidget* ProjectInfoPage::buildBidderGroup() {
    auto* group = new QGroupBox(QStringLiteral("投标单位"), this);
    checkAllButton_ = button(names::kCheckAllButton, "全选(&A)", group);
    clearButton_ = button(names::kClearButton, "取消(&C)", group);
    extractButton_ = button(names::kExtractButton, "提取(&T)", group);
    pickList_ = new BidderPickList(group);
    pickList_->setObjectName(QString::fromLatin1(names::kBidderPickList));
    // The height fits kPickListMinimumRows entries plus the frame on both sides and a horizontal
    // scroll bar, so those rows stay in view even with the bar shown; with an entry height of 20,
    // a 2-pixel frame and a 16-pixel bar that is 5*20 + 4 + 16 = 120 pixels.
    pickList_->setMinimumSize(kPickListMinimumWidth, kPickListMinimumRows * BidderPickList::kEntryHeight +
                                                         2 * pickList_->frameWidth() +
                                                         pickList_->horizontalScrollBar()->sizeHint().height());

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(checkAllButton_);
    buttons->addWidget(clearButton_);
    buttons->addWidget(extractButton_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->addWidget(buildRegistryHint(group));
    layout->addLayout(buttons);
    layout->addWidget(pickList_, 1);
    return group;
}

// The hint frame starts hidden and only showRegistryHint shows it. Its two buttons just emit the
// page's signals; the actions belong to whoever connects them.
QWidget* ProjectInfoPage::buildRegistryHint(QWidget* parent) {
    emptyHint_ = new QFrame(parent);
    emptyHint_->setObjectName(QStringLiteral("EmptyRegistryHint"));
    static_cast<QFrame*>(emptyHint_)->setFrameShape(QFrame::StyledPanel);
    auto* text = new QLabel(QStringLiteral("投标单位名单中还没有单位。请在“数据维护 > 投标单位”中添加投标单位，"
                                           "再勾选并提取到评标表中；或者用“文件 > 导入投标报价…”直接导入开标记录"
                                           "（Excel、WPS或CSV表格中的投标单位和报价）。"),
                            emptyHint_);
    text->setWordWrap(true);
    auto* addFirms = new QPushButton(QStringLiteral("添加投标单位…"), emptyHint_);
    addFirms->setObjectName(QStringLiteral("HintAddFirmsButton"));
    addFirms->setAutoDefault(false);
    auto* importBids = new QPushButton(QStringLiteral("导入投标报价…"), emptyHint_);
    importBids->setObjectName(QStringLiteral("HintImportBidsButton"));
    importBids->setAutoDefault(false);
    connect(addFirms, &QPushButton::clicked, this, &ProjectInfoPage::addFirmsRequested);
    connect(importBids, &QPushButton::clicked, this, &ProjectInfoPage::importBidsRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addFirms);
    buttons->addWidget(importBids);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(emptyHint_);
    layout->addWidget(text);
    layout->addLayout(buttons);
    emptyHint_->hide();
    return emptyHint_;
}

// Visible exactly when the pick list has no entries; it has to be called again after the list is
// filled.
void ProjectInfoPage::showRegistryHint() { emptyHint_->setVisible(pickList_->count() == 0); }

// Setting the whole ProjectInfo back means every member other than the changed one reaches setInfo
// unchanged.
template <typename Change>
void ProjectInfoPage::editInfo(Change&& change) {
    if (showing_) return;
    evaluation::ProjectInfo info = project_.info();
    change(info);
    project_.setInfo(info);
}

void ProjectInfoPage::connectEdits() {
    // Joins a line edit to one std::string member of ProjectInfo through a pointer to member, so
    // all three text fields share this code; each textChanged writes that member with toStdString.
    const auto text = [this](QLineEdit* field, std::string evaluation::ProjectInfo::*member) {
        connect(field, &QLineEdit::textChanged, this,
                [this, member](const QString& t) { editInfo([&](auto& info) { info.*member = t.toStdString(); }); });
    };
    text(projectNameField_, &evaluation::ProjectInfo::name);
    text(builderField_, &evaluation::ProjectInfo::builder);
    text(areaField_, &evaluation::ProjectInfo::floorArea);
    // currentTextChanged fires for a chosen item and for typed text, so either kind of type
    // reaches the project.
    connect(projectTypeList_, &QComboBox::currentTextChanged, this,
            [this](const QString& t) { editInfo([&](auto& info) { info.type = t.toStdString(); }); });
    // The QDate's year, month and day are copied into a CivilDate one by one.
    connect(bidDate_, &QDateEdit::dateChanged, this, [this](QDate date) {
        editInfo([&](auto& info) { info.bidDate = evaluation::CivilDate{date.year(), date.month(), date.day()}; });
    });
}

void ProjectInfoPage::showInfo() {
    const evaluation::ProjectInfo& info = project_.info();
    // The rollback guard sets showing_ for the whole function and restores its earlier value on
    // return, even when a setter throws.
    const QScopedValueRollback<bool> guard(showing_, true);
    const auto show = [](QLineEdit* field, const std::string& text) {
        const QString shown = QString::fromStdString(text);
        // Setting only a different text leaves a field that is being typed in untouched, with its
        // cursor in place, and sends no change signal for equal text.
        if (field->text() != shown) field->setText(shown);
    };
    show(projectNameField_, info.name);
    show(builderField_, info.builder);
    show(areaField_, info.floorArea);
    const QString type = QString::fromStdString(info.type);
    if (projectTypeList_->currentText() != type) projectTypeList_->setEditText(type);
    // Any dateChanged this causes is dropped by editInfo while showing_ is set.
    bidDate_->setDate(QDate(info.bidDate.year, info.bidDate.month, info.bidDate.day));
}

}  // namespace bidsim::project
