// Command routing through pane, document, frame and application, and the menus,
// toolbars and accelerators built from the registry.
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Commands.h"

namespace {

// A registry with the four targets set, recording which target ran a command.
struct Routing : ::testing::Test {
    // Each of the four levels gets its own map, so a test can put handlers and rules at any level
    // and later swap or clear one level's target, as the shadowing and order tests do.
    Routing() {
        registry.SetTarget(CommandLevel::Pane, &pane);
        registry.SetTarget(CommandLevel::Document, &doc);
        registry.SetTarget(CommandLevel::Frame, &frame);
        registry.SetTarget(CommandLevel::Application, &app);
    }
    // The handler appends the target's name to ran, so a test can check afterwards which level ran
    // and how often. It keeps only the pointer who, so callers pass string literals.
    CommandMap::Handler Log(const char* who) {
        return [this, who] { ran.push_back(who); };
    }
    CommandRegistry registry;
    CommandMap pane, doc, frame, app;
    std::vector<std::string> ran;
};

// Keeps only the plain command items, skipping separators and submenu entries. Indexes into the
// result therefore count commands alone: in "Points" they are Show, x and Nobody.
std::vector<QAction*> CommandActions(QMenu* menu) {
    std::vector<QAction*> out;
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && !a->menu()) out.push_back(a);
    return out;
}

}  // namespace

// The pane's entry wins for both the handler and the rule. The document's rule would disable 100,
// but only the pane's rule runs, so enabled keeps its default true while checked is set.
TEST_F(Routing, PaneHandlerShadowsDocumentHandlerAndRule) {
    doc.On(100, Log("doc"), [](CommandUi& ui) { ui.enabled = false; });
    pane.On(100, Log("pane"), [](CommandUi& ui) { ui.checked = true; });
    EXPECT_TRUE(registry.UpdateUi(100).enabled);
    EXPECT_TRUE(registry.UpdateUi(100).checked);
    EXPECT_TRUE(registry.Execute(100));
    EXPECT_EQ(ran, std::vector<std::string>{"pane"});

    // Another active pane without the command: the document's handler and rule apply.
    CommandMap otherPane;
    // An empty pane map makes the lookup fall through to the document level again.
    registry.SetTarget(CommandLevel::Pane, &otherPane);
    EXPECT_FALSE(registry.UpdateUi(100).enabled);
    EXPECT_FALSE(registry.Execute(100));  // disabled: nothing runs
    EXPECT_EQ(ran.size(), 1u);
}

// First only app and frame handle 200, so the frame runs. Once doc adds a handler, it runs
// instead. With the document target set to nullptr, that level is skipped and the frame runs
// again. The application handler never runs here.
TEST_F(Routing, OrderIsPaneDocumentFrameApplication) {
    app.On(200, Log("app"));
    frame.On(200, Log("frame"));
    registry.Execute(200);
    doc.On(200, Log("doc"));
    registry.Execute(200);
    registry.SetTarget(CommandLevel::Document, nullptr);
    registry.Execute(200);
    EXPECT_EQ(ran, (std::vector<std::string>{"frame", "doc", "frame"}));
}

// The rule is found in doc and the handler in frame. Execute asks the rule at call time, so
// flipping open lets 300 run without any refresh.
TEST_F(Routing, RuleAndHandlerMayLiveInDifferentTargets) {
    bool open = false;
    frame.On(300, Log("frame"));
    doc.OnUpdate(300, [&](CommandUi& ui) { ui.enabled = open; });
    EXPECT_FALSE(registry.UpdateUi(300).enabled);
    EXPECT_FALSE(registry.Execute(300));
    open = true;
    EXPECT_TRUE(registry.Execute(300));
    EXPECT_EQ(ran, std::vector<std::string>{"frame"});
}

TEST_F(Routing, UnhandledIsDisabledAndHandlerWithoutRuleIsEnabled) {
    EXPECT_FALSE(registry.UpdateUi(400).enabled);
    EXPECT_FALSE(registry.IsHandled(400));
    EXPECT_FALSE(registry.Execute(400));
    app.On(401, [] {});
    EXPECT_TRUE(registry.UpdateUi(401).enabled);
    EXPECT_FALSE(registry.UpdateUi(401).checked);
    // A rule alone, with nobody handling the command, still decides the state.
    doc.OnUpdate(402, [](CommandUi& ui) { ui.checked = true; });
    EXPECT_TRUE(registry.UpdateUi(402).checked);
    // Execute still fails, because there is no handler to run.
    EXPECT_FALSE(registry.Execute(402));
}

// The handler receives the executed id, so 502 gives mode 502 - 499 = 3. The rule, called with
// each id, checks only the item whose id - 499 equals mode, so 502 is checked and 501 is not. 504
// lies past the range.
TEST_F(Routing, RangeHandlersReceiveTheirId) {
    int mode = 0;
    frame.OnRange(
        500, 503, [&](CommandId id) { mode = id - 499; },
        [&](CommandId id, CommandUi& ui) { ui.checked = mode == id - 499; });
    registry.Execute(502);
    EXPECT_EQ(mode, 3);
    EXPECT_TRUE(registry.UpdateUi(502).checked);
    EXPECT_FALSE(registry.UpdateUi(501).checked);
    EXPECT_FALSE(registry.IsHandled(504));
}

// A prompt splits at its newline: the first part is the status prompt, the second the tooltip.
// Without a newline the whole string serves as both, and an id with no prompt has an empty
// tooltip.
TEST_F(Routing, PromptAndTooltipFromOneString) {
    registry.SetPrompt(33098, QString::fromUtf8("写真を開く\n写真を開くツール"));
    registry.SetPrompt(1, "both");
    EXPECT_EQ(registry.Prompt(33098), QString::fromUtf8("写真を開く"));
    EXPECT_EQ(registry.ToolTip(33098), QString::fromUtf8("写真を開くツール"));
    EXPECT_EQ(registry.Prompt(1), "both");
    EXPECT_EQ(registry.ToolTip(1), "both");
    EXPECT_EQ(registry.ToolTip(2), QString());
}

TEST_F(Routing, MenuFromDataRefreshesBeforeShowing) {
    bool busy = false;
    bool points = true;
    doc.On(10, Log("open"), [&](CommandUi& ui) { ui.enabled = !busy; });
    pane.On(11, Log("show"), [&](CommandUi& ui) { ui.checked = points; });
    pane.On(12, Log("label"), [&](CommandUi& ui) { ui.text = points ? QString("hide") : QString("show"); });
    const MenuItem popup = MenuItem::Popup(
        "File", {MenuItem::Command(10, "Open"), MenuItem::Separator(),
                 MenuItem::Popup("Points", {MenuItem::Command(11, "Show"), MenuItem::Command(12, "x"),
                                            MenuItem::Command(13, "Nobody")})});
    QWidget owner;
    QMenu* menu = registry.BuildMenu(popup, &owner);
    // File holds Open, a separator and the Points submenu. In the submenu, the rule of 12 replaces
    // the text "x", and 13 has no handler or rule, so it is built disabled.
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_EQ(menu->title(), "File");
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    QMenu* sub = menu->actions()[2]->menu();
    ASSERT_NE(sub, nullptr);
    const auto items = CommandActions(sub);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_EQ(items[1]->text(), "hide");
    EXPECT_FALSE(items[2]->isEnabled());

    busy = true;
    points = false;
    QAction* open = CommandActions(menu)[0];
    EXPECT_TRUE(open->isEnabled());  // not refreshed yet
    // Emitting aboutToShow by hand runs the same refresh that opening the popup would.
    emit menu->aboutToShow();
    EXPECT_FALSE(open->isEnabled());
    EXPECT_FALSE(items[0]->isChecked());  // submenus refresh with their popup
    EXPECT_EQ(items[1]->text(), "show");

    busy = false;
    // RefreshCommandStates updates the built items with no menu shown. Triggering the action then
    // goes through the routing to the document's handler.
    registry.RefreshCommandStates();
    EXPECT_TRUE(open->isEnabled());
    open->trigger();
    EXPECT_EQ(ran, std::vector<std::string>{"open"});
}

// A command changes state; every bound item (menu, toolbar, accelerator) follows
// without a menu being opened.
TEST_F(Routing, ExecuteRefreshesEveryBoundItem) {
    bool full = false;
    // The handler toggles full and the rule copies it into checked, so every bound item shows the
    // same state after a refresh.
    frame.On(32976, [&] { full = !full; }, [&](CommandUi& ui) { ui.checked = full; });
    registry.SetPrompt(32976, "Full screen\nFull");
    QWidget window;
    QMenuBar bar(&window);
    registry.FillMenuBar(&bar, MenuData{MenuItem::Popup("View", {MenuItem::Command(32976, "Full")})});
    ToolBarData tb;
    tb.id = 183;
    // An id of 0 becomes a separator, so the three ids give a button, a separator and a button.
    tb.ids = {32976, 0, 32976};
    QToolBar* toolbar = registry.BuildToolBar(tb, &window);
    registry.InstallAccelerators(&window, {{QKeySequence(Qt::Key_F11), 32976}});

    ASSERT_EQ(toolbar->actions().size(), 3);
    EXPECT_TRUE(toolbar->actions()[1]->isSeparator());
    QAction* button = toolbar->actions()[0];
    EXPECT_EQ(button->toolTip(), "Full");
    EXPECT_EQ(button->statusTip(), "Full screen");
    // The accelerator's action is added to the window last.
    QAction* accel = window.actions().last();
    EXPECT_EQ(accel->shortcut(), QKeySequence(Qt::Key_F11));
    QAction* item = CommandActions(bar.actions()[0]->menu())[0];

    // Executing through the button refreshes the menu item as well, with no menu opened.
    button->trigger();
    EXPECT_TRUE(full);
    for (QAction* a : {button, item}) EXPECT_TRUE(a->isChecked());
    accel->trigger();
    EXPECT_FALSE(full);
    for (QAction* a : {button, item}) EXPECT_FALSE(a->isChecked());
}

// An accelerator asks the rule when pressed, whatever the items showed last.
TEST_F(Routing, AcceleratorOfADisabledCommandDoesNothing) {
    bool enabled = true;
    doc.On(57600, Log("new"), [&](CommandUi& ui) { ui.enabled = enabled; });
    QWidget window;
    registry.InstallAccelerators(&window, {{QKeySequence(Qt::CTRL | Qt::Key_N), 57600}});
    QAction* accel = window.actions().last();
    enabled = false;  // nobody refreshed
    // Pressing the accelerator asks the rule, which now refuses, so Log never runs.
    accel->trigger();
    EXPECT_TRUE(ran.empty());
    enabled = true;
    accel->trigger();
    EXPECT_EQ(ran, std::vector<std::string>{"new"});
}

// TrackPopupMenu runs a modal popup, so the answer is queued with singleShot(0) to run inside its
// event loop. It finds the active popup, checks that the pane's rule disabled Delete, selects
// Delete all and presses Return. The chosen id 33128 comes back and also runs the document's
// handler.
TEST_F(Routing, ContextMenuRunsTheChosenCommandThroughTheRouting) {
    doc.On(33128, Log("delete all"));
    pane.On(33125, Log("delete"), [](CommandUi& ui) { ui.enabled = false; });
    const MenuItem popup =
        MenuItem::Popup("Point", {MenuItem::Command(33125, "Delete"), MenuItem::Command(33128, "Delete all")});
    QWidget owner;
    owner.show();
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->actions()[0]->isEnabled());
        menu->setActiveAction(menu->actions()[1]);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    EXPECT_EQ(registry.TrackPopupMenu(popup, QPoint(10, 10), &owner), 33128);
    EXPECT_EQ(ran, std::vector<std::string>{"delete all"});
}
