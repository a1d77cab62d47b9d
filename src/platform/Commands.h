// Commands: one registry of command ids with their handlers and enabling rules, and
// the menus, toolbars, context menus and accelerators built from it.
//
// Each command target (the active pane, the document, the frame, the application)
// owns a CommandMap of the ids it handles. A command is routed through the targets in
// that order; the first map that has a handler for the id runs it, and the first map
// that has an update rule for the id decides its enabled and checked state. An id
// with a handler but no update rule anywhere is enabled; an id that nobody handles is
// disabled. Qt has no idle-time update, so the states of every bound QAction are
// refreshed when a menu is about to show, after every command, and whenever the
// owner of some state calls RefreshCommandStates().
#pragma once

#include <QKeySequence>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class QAction;
class QImage;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;
class QPoint;

using CommandId = int;

// What an update rule decides about a command's menu item or button.
struct CommandUi {
    bool enabled = true;
    bool checked = false;
    std::optional<QString> text;  // a new item text, when the rule sets one
};

// The handlers of one command target.
class CommandMap {
public:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<void(CommandUi&)>;

    // Registers the handler and (optionally) the update rule of `id`; a second call
    // for the same id replaces what it gives.
    void On(CommandId id, Handler handler, UpdateRule update = {});
    // Registers an update rule alone (the handler lives in a later target).
    void OnUpdate(CommandId id, UpdateRule update);
    // Every id in [first, last] with a handler that receives the id.
    void OnRange(CommandId first, CommandId last, std::function<void(CommandId)> handler,
                 std::function<void(CommandId, CommandUi&)> update = {});
    void Remove(CommandId id);

    const Handler* FindHandler(CommandId id) const;
    const UpdateRule* FindUpdate(CommandId id) const;

private:
    struct Entry {
        Handler handler;
        UpdateRule update;
    };
    std::unordered_map<CommandId, Entry> entries_;
};

// Routing order of the command targets.
enum class CommandLevel { Pane = 0, Document = 1, Frame = 2, Application = 3 };

// A menu as data: a popup is a caption with items; an item is a command, a separator
// or a submenu.
struct MenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    CommandId id = 0;
    QString text;  // "&" marks the mnemonic; "\t" precedes the shortcut text
    std::vector<MenuItem> items;

    static MenuItem Command(CommandId id, const QString& text) {
        return MenuItem{Kind::Command, id, text, {}};
    }
    static MenuItem Separator() { return MenuItem{Kind::Separator, 0, {}, {}}; }
    static MenuItem Popup(const QString& text, std::vector<MenuItem> items) {
        return MenuItem{Kind::Popup, 0, text, std::move(items)};
    }
};

// A menu bar resource: its top-level popups in order.
using MenuData = std::vector<MenuItem>;

// A toolbar resource: button images side by side in one strip, one per command id in
// order; 0 in `ids` is a separator and takes no image.
struct ToolBarData {
    int id = 0;
    int buttonWidth = 16;
    int buttonHeight = 15;
    QString imagePath;  // the strip (may be empty: buttons then show their tooltip text)
    std::vector<CommandId> ids;
};

// An accelerator table entry.
struct Accelerator {
    QKeySequence key;
    CommandId id = 0;
};

class CommandRegistry {
public:
    // The program's one registry.
    static CommandRegistry& Instance();

    CommandRegistry();
    ~CommandRegistry();
    CommandRegistry(const CommandRegistry&) = delete;
    CommandRegistry& operator=(const CommandRegistry&) = delete;

    // The map of a target level; the pane level names the active pane's map and
    // changes with the active pane. nullptr removes the target. The caller keeps the
    // map alive while it is set (and clears it on destruction).
    void SetTarget(CommandLevel level, CommandMap* map);
    CommandMap* Target(CommandLevel level) const;

    // Runs the first handler of `id` in routing order, then refreshes every bound
    // item. Returns false (and runs nothing) when no target handles it or its update
    // rule disables it.
    bool Execute(CommandId id);
    // The enabled/checked/text state of `id` as the routing decides it.
    CommandUi UpdateUi(CommandId id) const;
    bool IsHandled(CommandId id) const;

    // The status-bar prompt and tooltip of a command, from its string-table entry
    // "prompt\ntooltip" (a text without a line break serves as both).
    void SetPrompt(CommandId id, const QString& promptAndTooltip);
    QString Prompt(CommandId id) const;
    QString ToolTip(CommandId id) const;

    // A QAction bound to `id`: triggering it executes the command, and its enabled,
    // checked and text states follow the update rule on every refresh.
    QAction* MakeAction(CommandId id, const QString& text, QObject* parent);
    // A popup (and its submenus) whose items refresh when the popup is about to show.
    QMenu* BuildMenu(const MenuItem& popup, QWidget* parent);
    // Fills a menu bar with the popups of a menu resource (replacing what it holds).
    void FillMenuBar(QMenuBar* bar, const MenuData& menu);
    QToolBar* BuildToolBar(const ToolBarData& data, QWidget* parent);
    // Shortcuts that act while `window` (or any of its children) is active; a key of
    // a disabled command does nothing.
    void InstallAccelerators(QWidget* window, const std::vector<Accelerator>& table);
    // Shows `popup` as a context menu at a global position and runs the chosen
    // command through the routing; returns the chosen id, or 0 when none.
    CommandId TrackPopupMenu(const MenuItem& popup, const QPoint& globalPos, QWidget* owner);

    // Refreshes the state of every bound action (menus, toolbars, accelerators).
    void RefreshCommandStates();
    // Refreshes the actions of one menu (and its submenus).
    void RefreshMenu(QMenu* menu);

private:
    void Apply(QAction* action) const;

    CommandMap* targets_[4] = {nullptr, nullptr, nullptr, nullptr};
    std::unordered_map<CommandId, QString> prompts_;
    std::vector<QPointer<QAction>> actions_;
};

// RefreshCommandStates on the program's registry: called by whoever changes a state
// that an update rule reads.
void RefreshCommandStates();
