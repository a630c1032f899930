/*
 * Builds the main window's QActions from one constant table with a row per CommandId. A
 * compile-time check ties the table's order to the enum, so commandDefinition can index the table
 * by an id's value. CommandSet's constructor walks every id, makes and sets up an action owned by
 * the given object, and stores it at the same index. setProjectCommandsEnabled later switches on
 * or off only the rows marked as needing a project.
 */
#include "app/command_set.h"

#include <QAction>
#include <QKeySequence>

namespace bidsim::app {

namespace {

using Image = CommandImage;

// The id is kept beside each definition only for the order check; lookups go by position.
struct CommandRow {
    CommandId id;
    CommandDefinition definition;
};

// One row per command, in the order of CommandId (checked below).
// object name, text, toolbar text, tooltip, picture, shortcut, picture in menus, needs a project
constexpr CommandRow kCommands[] = {
    {CommandId::NewProject, {"MenNew", "新建(&N)", "新建", "新建", Image::New, "Ctrl+N", true, false}},
    {CommandId::OpenProject, {"MenOpen", "打开(&O)", "打开", "打开", Image::Open, "Ctrl+O", true, false}},
    {CommandId::CloseProject, {"MenClose", "关闭(&C)", nullptr, "关闭(C)", std::nullopt, nullptr, true, true}},
    {CommandId::SaveProject, {"MenSave", "保存(&S)", "保存", "保存", Image::Save, "Ctrl+S", true, true}},
    {CommandId::SaveProjectAs, {"MenAsSave", "另存为(&A)...", nullptr, "另存为(A)", std::nullopt, nullptr, true, true}},
    {CommandId::PreviewProject, {"MenPreview", "打印预览(&P)", "打印预览", "打印预览", Image::Preview, nullptr, true, true}},
    {CommandId::PrintProject, {"MenPrint", "打印(&P)", "打印", "打印", Image::Print, nullptr, true, true}},
    {CommandId::Exit, {"MenExit", "退出(&X)", "退出", "退出", Image::Exit, nullptr, false, false}},
    {CommandId::BidderRegistry, {"MenBidUnit", "投标单位(&T)", nullptr, "投标单位(T)", std::nullopt, nullptr, true, false}},
    {CommandId::MethodLibrary, {"MenMethods", "评标办法(&M)...", nullptr, "评标办法(M)", std::nullopt, nullptr, true, false}},
    {CommandId::Options, {"MenOption", "设置(&S)", nullptr, "设置(S)", std::nullopt, nullptr, true, false}},
    {CommandId::TileHorizontally, {"MenHorizontal", "水平平铺(&H)", nullptr, "水平平铺(H)", std::nullopt, nullptr, true, true}},
    {CommandId::TileVertically, {"MenVertical", "垂直平铺(&V)", nullptr, "垂直平铺(V)", std::nullopt, nullptr, true, true}},
    {CommandId::Cascade, {"MenCascade", "窗口层叠(&C)", nullptr, "窗口层叠(C)", std::nullopt, nullptr, true, true}},
    {CommandId::MinimizeAll, {"MenMinimizeAll", "全部最小化(&I)", nullptr, "全部最小化(I)", std::nullopt, nullptr, true, true}},
    {CommandId::Help, {"MenHelp", "帮助(&H)", nullptr, "帮助(H)", Image::Help, nullptr, true, false}},
    {CommandId::HomePage, {"MenWeb", "软件主页(&W)", nullptr, "软件主页(W)", std::nullopt, nullptr, true, false}},
    {CommandId::OpenSample, {"MenSample", "打开示例工程(&E)", nullptr, "打开示例工程(E)：六家投标单位的算例", std::nullopt, nullptr, true, false}},
    {CommandId::About, {"MenAbout", "关于(&A)", nullptr, "关于(A)", std::nullopt, nullptr, true, false}},
    {CommandId::Analyse, {"PmenSum", "分析(&A)", "中标分析", "中标分析", Image::Analyse, nullptr, true, true}},
    {CommandId::ShowChart, {"BarChart", "中标曲线分析", nullptr, "中标曲线分析", Image::Chart, nullptr, true, true}},
    {CommandId::ShowStrategy, {"BarStrategy", "报价策略分析", nullptr, "报价策略分析", Image::Strategy, nullptr, true, true}},
    {CommandId::ShowPriceCheck, {"BarPriceCheck", "报价分析", nullptr, "报价分析", Image::PriceCheck, nullptr, true, true}},
    {CommandId::InvalidateBids, {"PMenDepose", "设为废标(&F)", nullptr, "设为废标(F)", Image::Invalidate, nullptr, true, false}},
    {CommandId::RestoreBids, {"DMenDeposecancle", "取消废标(&C)", nullptr, "取消废标(C)", std::nullopt, nullptr, true, false}},
    {CommandId::AddBidder, {"PmenAdd", "增加投标单位(&N)", nullptr, "增加投标单位(N)", Image::AddBidder, nullptr, true, false}},
    {CommandId::DeleteBids, {"PmenDelete", "删除投标单位(&D)", nullptr, "删除投标单位(D)", Image::DeleteBidder, nullptr, true, false}},
    {CommandId::SortAscending, {"PmenUPsort", "升序", nullptr, "升序", std::nullopt, nullptr, true, false}},
    {CommandId::SortDescending, {"PmenDownsort", "降序", nullptr, "降序", std::nullopt, nullptr, true, false}},
};

// This fails when the row count differs from kCommandCount or any row's id differs from its
// position. Swapping two rows therefore stops the build instead of giving a command the wrong
// caption or picture.
constexpr bool rowsFollowTheIds() {
    if (std::size(kCommands) != kCommandCount) return false;
    for (int i = 0; i < kCommandCount; ++i)
        if (static_cast<int>(kCommands[i].id) != i) return false;
    return true;
}
static_assert(rowsFollowTheIds(), "one row per command id, in the order of the ids");

}  // namespace

std::array<CommandId, kCommandCount> allCommandIds() {
    std::array<CommandId, kCommandCount> ids{};
    // The ids run from 0 to kCommandCount−1, because the enum has no explicit values and
    // kCommandCount is the last id plus one.
    for (int i = 0; i < kCommandCount; ++i) ids[static_cast<std::size_t>(i)] = static_cast<CommandId>(i);
    return ids;
}

// There is no range check, so id must be one of the enum's values.
const CommandDefinition& commandDefinition(CommandId id) { return kCommands[static_cast<std::size_t>(id)].definition; }

CommandSet::CommandSet(QObject* owner) {
    for (CommandId id : allCommandIds()) {
        const CommandDefinition& definition = commandDefinition(id);
        // Captions and tooltips are read as UTF-8 because they hold Chinese text. Object names and
        // shortcuts are ASCII and are read as Latin-1.
        auto* action = new QAction(QString::fromUtf8(definition.text), owner);
        action->setObjectName(QString::fromLatin1(definition.objectName));
        if (definition.iconText != nullptr) action->setIconText(QString::fromUtf8(definition.iconText));
        action->setToolTip(QString::fromUtf8(definition.toolTip));
        // The icon is drawn here, once per action with a picture.
        if (definition.image) action->setIcon(commandIcon(*definition.image));
        // In the table only Exit sets this to false, so its picture shows on the toolbar alone.
        if (!definition.iconInMenu) action->setIconVisibleInMenu(false);
        // The shortcut is parsed from its portable text form, such as "Ctrl+N".
        if (definition.shortcut != nullptr) action->setShortcut(QKeySequence(QString::fromLatin1(definition.shortcut)));
        actions_[static_cast<std::size_t>(id)] = action;
    }
}

QList<QAction*> CommandSet::actions(std::initializer_list<CommandId> ids) const {
    QList<QAction*> result;
    // The actions come out in the order given, and repeated ids appear repeatedly.
    for (CommandId id : ids) result << action(id);
    return result;
}

void CommandSet::setProjectCommandsEnabled(bool on) const {
    // Commands that do not need a project are left in whatever state they are in.
    for (CommandId id : allCommandIds())
        if (commandDefinition(id).needsProject) action(id)->setEnabled(on);
}

}  // namespace bidsim::app
