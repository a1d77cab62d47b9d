/*
 * Command routing and the Qt actions bound to it. Each CommandMap keys handlers and update rules
 * by id, and the registry keeps one map pointer per level. It walks those pointers in index order,
 * pane first, both to find a command's handler and to find the rule that decides its state. Every
 * action from MakeAction carries its id in its data and is kept as a QPointer in actions_. Apply
 * re-evaluates an action from UpdateUi when its menu is about to show, after every Execute, and on
 * each RefreshCommandStates.
 */
#include "platform/Commands.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QToolBar>
#include <QWidget>
#include <algorithm>

// The handler is always replaced, and an empty one clears it, so FindHandler then reports none. An
// existing update rule survives when no rule is given.
void CommandMap::On(CommandId id, Handler handler, UpdateRule update) {
    Entry& e = entries_[id];
    e.handler = std::move(handler);
    if (update) e.update = std::move(update);
}

// operator[] creates the entry if needed and leaves any handler in place.
void CommandMap::OnUpdate(CommandId id, UpdateRule update) { entries_[id].update = std::move(update); }

// Each id gets its own closures that capture that id, so one range handler can tell the commands
// apart. An empty handler or update leaves the existing one of each id alone. When first > last
// nothing is registered.
void CommandMap::OnRange(CommandId first, CommandId last, std::function<void(CommandId)> handler,
                         std::function<void(CommandId, CommandUi&)> update) {
    for (CommandId id = first; id <= last; ++id) {
        Entry& e = entries_[id];
        if (handler) e.handler = [handler, id] { handler(id); };
        if (update) e.update = [update, id](CommandUi& ui) { update(id, ui); };
    }
}

void CommandMap::Remove(CommandId id) { entries_.erase(id); }

// An entry that holds only an update rule has no handler here, so it does not count as handled.
const CommandMap::Handler* CommandMap::FindHandler(CommandId id) const {
    auto it = entries_.find(id);
    return it != entries_.end() && it->second.handler ? &it->second.handler : nullptr;
}

const CommandMap::UpdateRule* CommandMap::FindUpdate(CommandId id) const {
    auto it = entries_.find(id);
    return it != entries_.end() && it->second.update ? &it->second.update : nullptr;
}

// A function-local static, built on the first call.
CommandRegistry& CommandRegistry::Instance() {
    static CommandRegistry registry;
    return registry;
}

CommandRegistry::CommandRegistry() = default;

CommandRegistry::~CommandRegistry() = default;

// The level's value indexes targets_ directly, so it must be one of the four CommandLevel values.
void CommandRegistry::SetTarget(CommandLevel level, CommandMap* map) {
    targets_[static_cast<int>(level)] = map;
}

CommandMap* CommandRegistry::Target(CommandLevel level) const {
    return targets_[static_cast<int>(level)];
}

bool CommandRegistry::IsHandled(CommandId id) const {
    for (CommandMap* m : targets_)
        if (m && m->FindHandler(id)) return true;
    return false;
}

// The first rule in routing order wins, even when the handler lives in a later map. Example: a
// pane rule that disables id 5 and an application handler for 5 leave 5 disabled. The rule starts
// from the defaults, enabled and unchecked.
CommandUi CommandRegistry::UpdateUi(CommandId id) const {
    CommandUi ui;
    for (CommandMap* m : targets_) {
        if (!m) continue;
        if (const CommandMap::UpdateRule* rule = m->FindUpdate(id)) {
            (*rule)(ui);
            return ui;
        }
    }
    ui.enabled = IsHandled(id);
    return ui;
}

// The handler and the enabling rule are looked up separately, and both must allow the command.
// That refuses a stale trigger from an action whose state was not refreshed.
bool CommandRegistry::Execute(CommandId id) {
    const CommandMap::Handler* handler = nullptr;
    for (CommandMap* m : targets_) {
        if (m && (handler = m->FindHandler(id))) break;
    }
    if (!handler || !UpdateUi(id).enabled) return false;
    // The handler may replace the map it lives in; run a copy.
    CommandMap::Handler run = *handler;
    run();
    RefreshCommandStates();
    return true;
}

void CommandRegistry::SetPrompt(CommandId id, const QString& promptAndTooltip) {
    prompts_[id] = promptAndTooltip;
}

// The text before the first line break, or the whole text: "Open\nOpen a file" gives "Open".
QString CommandRegistry::Prompt(CommandId id) const {
    auto it = prompts_.find(id);
    return it == prompts_.end() ? QString() : it->second.section(QLatin1Char('\n'), 0, 0);
}

// The text after the first line break, or the whole text when there is none: "Open\nOpen a file"
// gives "Open a file".
QString CommandRegistry::ToolTip(CommandId id) const {
    auto it = prompts_.find(id);
    if (it == prompts_.end()) return QString();
    const int nl = it->second.indexOf(QLatin1Char('\n'));
    return nl < 0 ? it->second : it->second.mid(nl + 1);
}

// The id comes from the action's data. The text changes only when the rule sets one, so otherwise
// the built text stays.
void CommandRegistry::Apply(QAction* action) const {
    const CommandId id = action->data().toInt();
    const CommandUi ui = UpdateUi(id);
    action->setEnabled(ui.enabled);
    // Only a checked item carries a check mark; an unchecked one looks like a plain item.
    action->setCheckable(ui.checked);
    action->setChecked(ui.checked);
    if (ui.text) action->setText(*ui.text);
}

// The connection's context is the action, so it ends when the action is destroyed. Dead pointers
// are pruned before appending, so actions_ does not grow with destroyed menus. Apply runs at once
// so the first display is already right.
QAction* CommandRegistry::MakeAction(CommandId id, const QString& text, QObject* parent) {
    auto* action = new QAction(text, parent);
    action->setData(id);
    const QString prompt = Prompt(id);
    if (!prompt.isEmpty()) action->setStatusTip(prompt);
    const QString tip = ToolTip(id);
    if (!tip.isEmpty()) action->setToolTip(tip);
    QObject::connect(action, &QAction::triggered, action, [this, id] { Execute(id); });
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(),
                                  [](const QPointer<QAction>& a) { return a.isNull(); }),
                   actions_.end());
    actions_.emplace_back(action);
    Apply(action);
    return action;
}

// Submenus are built recursively and parented to this menu. Each popup refreshes its own actions
// on aboutToShow, which also recurses into its submenus.
QMenu* CommandRegistry::BuildMenu(const MenuItem& popup, QWidget* parent) {
    auto* menu = new QMenu(popup.text, parent);
    for (const MenuItem& item : popup.items) {
        switch (item.kind) {
        case MenuItem::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuItem::Kind::Popup:
            menu->addMenu(BuildMenu(item, menu));
            break;
        case MenuItem::Kind::Command:
            menu->addAction(MakeAction(item.id, item.text, menu));
            break;
        }
    }
    QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] { RefreshMenu(menu); });
    return menu;
}

// Top-level separators are skipped; commands placed straight on the bar become bar actions.
void CommandRegistry::FillMenuBar(QMenuBar* bar, const MenuData& menu) {
    bar->clear();
    for (const MenuItem& item : menu) {
        if (item.kind == MenuItem::Kind::Popup)
            bar->addMenu(BuildMenu(item, bar));
        else if (item.kind == MenuItem::Kind::Command)
            bar->addAction(MakeAction(item.id, item.text, bar));
    }
}

// The strip index advances only for real commands, so button i uses cell x = i * buttonWidth.
// Example: with 16-pixel buttons and ids {1, 0, 2}, id 2 takes the cell from x 16 to 31. A cell
// that does not lie wholly inside the strip leaves the button without an icon, showing its tooltip
// as text.
QToolBar* CommandRegistry::BuildToolBar(const ToolBarData& data, QWidget* parent) {
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("toolbar%1").arg(data.id));
    bar->setIconSize(QSize(data.buttonWidth, data.buttonHeight));
    const QImage strip = data.imagePath.isEmpty() ? QImage() : QImage(data.imagePath);
    int image = 0;
    for (CommandId id : data.ids) {
        if (id == 0) {
            bar->addSeparator();
            continue;
        }
        QAction* action = MakeAction(id, ToolTip(id), bar);
        const QRect cell(image * data.buttonWidth, 0, data.buttonWidth, data.buttonHeight);
        if (!strip.isNull() && strip.rect().contains(cell))
            action->setIcon(QIcon(QPixmap::fromImage(strip.copy(cell))));
        ++image;
        bar->addAction(action);
    }
    return bar;
}

// These actions stay out of actions_, so refreshes never touch them.
void CommandRegistry::InstallAccelerators(QWidget* window, const std::vector<Accelerator>& table) {
    for (const Accelerator& a : table) {
        // Not bound for refreshing: a key asks the update rule at the moment it is
        // pressed (Execute refuses a disabled command), so it can never act on a stale
        // state.
        auto* action = new QAction(window);
        action->setData(a.id);
        action->setShortcut(a.key);
        action->setShortcutContext(Qt::WindowShortcut);
        const CommandId id = a.id;
        QObject::connect(action, &QAction::triggered, action, [this, id] { Execute(id); });
        window->addAction(action);
    }
}

// exec blocks until the menu closes. The chosen action belongs to the menu, so its id is read
// before deleteLater removes both.
CommandId CommandRegistry::TrackPopupMenu(const MenuItem& popup, const QPoint& globalPos,
                                          QWidget* owner) {
    QMenu* menu = BuildMenu(popup, owner);
    RefreshMenu(menu);
    QAction* chosen = menu->exec(globalPos);
    // The action's own trigger already ran the command.
    const CommandId id = chosen ? chosen->data().toInt() : 0;
    menu->deleteLater();
    return id;
}

// Only actions that carry data are applied, so items added without an id keep their own state.
void CommandRegistry::RefreshMenu(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (QMenu* sub = action->menu())
            RefreshMenu(sub);
        else if (!action->isSeparator() && action->data().isValid())
            Apply(action);
    }
}

// Dead pointers are pruned first so the copy holds only live actions.
void CommandRegistry::RefreshCommandStates() {
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(),
                                  [](const QPointer<QAction>& a) { return a.isNull(); }),
                   actions_.end());
    // A copy: an update rule may build or destroy actions.
    const std::vector<QPointer<QAction>> live = actions_;
    for (const QPointer<QAction>& a : live)
        if (a) Apply(a);
}

// Convenience wrapper over the single registry.
void RefreshCommandStates() { CommandRegistry::Instance().RefreshCommandStates(); }
