/*
 * Provides the Edit menu's undo, redo, copy, paste and select-all items, and sends each one either
 * to the focused line edit or to the active project window. A QUndoGroup collects each project
 * window's undo stack: addWindow adds a stack and makes it active, and windowActivated switches
 * the active stack. updateItems recomputes the captions and which items are enabled. It runs
 * whenever the group's state, the active stack or the keyboard focus changes.
 */
#include "app/edit_commands.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QUndoGroup>
#include <QUndoStack>

#include "project/project_window.h"

namespace bidsim::app {

namespace {

// keys is a list, so one item can answer to several shortcuts, as redo does.
QAction* makeItem(const char* name, const QString& caption, QList<QKeySequence> keys, QObject* owner) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcuts(keys);
    // Held by the main window; a text field with the focus takes these keys first.
    action->setShortcutContext(Qt::WindowShortcut);
    return action;
}

// The text field that has the focus, if any: its own undo, copy and paste come first.
QLineEdit* focusedField() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

// "撤销(&U)" alone, or with the step it would take: "撤销 删除投标单位(&U)".
QString stepCaption(const QString& verb, const QString& step, QChar mnemonic) {
    // For the verb 撤销, the step 删除投标单位 and the mnemonic U, this gives "撤销 删除投标单位(&U)"; an empty
    // step gives "撤销(&U)".
    const QString key = QStringLiteral("(&%1)").arg(mnemonic);
    return step.isEmpty() ? verb + key : verb + QLatin1Char(' ') + step + key;
}

}  // namespace

EditCommands::EditCommands(ActiveWindow activeWindow, QWidget* owner)
    : QObject(owner), activeWindow_(std::move(activeWindow)) {
    group_ = new QUndoGroup(this);
    undo_ = makeItem("MenUndo", QStringLiteral("撤销(&U)"), {QKeySequence(Qt::CTRL | Qt::Key_Z)}, owner);
    redo_ = makeItem("MenRedo", QStringLiteral("重做(&R)"),
                     {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}, owner);
    copy_ = makeItem("MenCopy", QStringLiteral("复制(&C)"), {QKeySequence(Qt::CTRL | Qt::Key_C)}, owner);
    paste_ = makeItem("MenPaste", QStringLiteral("粘贴(&P)"), {QKeySequence(Qt::CTRL | Qt::Key_V)}, owner);
    selectAll_ = makeItem("MenSelectAll", QStringLiteral("全选(&A)"), {QKeySequence(Qt::CTRL | Qt::Key_A)}, owner);
    // The items are added to the owner itself, so their shortcuts work even while no menu is open.
    owner->addActions({undo_, redo_, copy_, paste_, selectAll_});

    connect(undo_, &QAction::triggered, this, &EditCommands::undo);
    connect(redo_, &QAction::triggered, this, &EditCommands::redo);
    connect(copy_, &QAction::triggered, this, &EditCommands::copy);
    connect(paste_, &QAction::triggered, this, &EditCommands::paste);
    connect(selectAll_, &QAction::triggered, this, &EditCommands::selectAll);
    connect(group_, &QUndoGroup::canUndoChanged, this, &EditCommands::updateItems);
    connect(group_, &QUndoGroup::canRedoChanged, this, &EditCommands::updateItems);
    connect(group_, &QUndoGroup::undoTextChanged, this, &EditCommands::updateItems);
    connect(group_, &QUndoGroup::redoTextChanged, this, &EditCommands::updateItems);
    connect(group_, &QUndoGroup::activeStackChanged, this, &EditCommands::updateItems);
    // A focus change can switch the target between a text field and the project window, so the
    // items are checked again.
    connect(qApp, &QApplication::focusChanged, this, &EditCommands::updateItems);
    updateItems();
}

QMenu* EditCommands::createMenu(QWidget* parent) const {
    auto* menu = new QMenu(QStringLiteral("编辑(&E)"), parent);
    menu->setObjectName(QStringLiteral("MenEdit"));
    menu->addActions({undo_, redo_});
    menu->addSeparator();
    menu->addActions({copy_, paste_});
    menu->addSeparator();
    menu->addAction(selectAll_);
    return menu;
}

void EditCommands::addWindow(project::ProjectWindow* window) {
    // The stack joins the group and the window becomes the active one straight away.
    group_->addStack(window->undoStack());
    windowActivated(window);
}

void EditCommands::windowActivated(project::ProjectWindow* window) {
    // A null window clears the active stack, so undo and redo have nothing to act on until another
    // window is activated.
    group_->setActiveStack(window ? window->undoStack() : nullptr);
    updateItems();
}

void EditCommands::undo() {
    // A read-only field falls through to the project's undo stack. Copy and select all, below, use
    // a read-only field too, since neither changes its text.
    if (QLineEdit* field = focusedField(); field && !field->isReadOnly()) field->undo();
    else group_->undo();
}

void EditCommands::redo() {
    if (QLineEdit* field = focusedField(); field && !field->isReadOnly()) field->redo();
    else group_->redo();
}

void EditCommands::copy() {
    if (QLineEdit* field = focusedField()) field->copy();
    else if (project::ProjectWindow* window = activeWindow_()) window->copySelection();
}

void EditCommands::paste() {
    if (QLineEdit* field = focusedField(); field && !field->isReadOnly()) field->paste();
    else if (project::ProjectWindow* window = activeWindow_()) window->paste();
}

void EditCommands::selectAll() {
    if (QLineEdit* field = focusedField()) field->selectAll();
    else if (project::ProjectWindow* window = activeWindow_()) window->selectAll();
}

void EditCommands::updateItems() {
    QLineEdit* field = focusedField();
    const bool fieldEditable = field && !field->isReadOnly();
    // While an editable field has the focus, the captions name no step, because the field's own
    // undo step is not known.
    undo_->setText(stepCaption(QStringLiteral("撤销"), fieldEditable ? QString() : group_->undoText(), QLatin1Char('U')));
    redo_->setText(stepCaption(QStringLiteral("重做"), fieldEditable ? QString() : group_->redoText(), QLatin1Char('R')));
    // A field's own undo changes with every key: its items stay on while it has the focus.
    undo_->setEnabled(fieldEditable || group_->canUndo());
    redo_->setEnabled(fieldEditable || group_->canRedo());
    // Copy, paste and select all are on while a field of any kind has the focus or a project
    // window is active.
    const bool target = field || activeWindow_();
    copy_->setEnabled(target);
    paste_->setEnabled(target);
    selectAll_->setEnabled(target);
}

}  // namespace bidsim::app
