// The main frame: the splitter's columns, the bars and their profile values, the menu,
// the frame's own commands and their enabling rules.
#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QToolBar>
#include <memory>

#include "app/TavrelApp.h"
#include "platform/Commands.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "shell_fixture.h"
#include "views/CenterView.h"
#include "views/QRNView.h"
#include "views/TavrelView.h"
#include "views/WebSiteView.h"

using FrameTest = ShellTest;

// Each row gives a screen size and the expected splitter layout. The four columns add up to the
// screen width (192 + 571 + 571 + 586 = 1920), the left and centre columns are equal, and the pane
// height is three quarters of the screen height (810 of 1080, 75 of 100). On a 200-wide screen the
// web column's fixed 192 leaves 8, which all goes to the right column while left and centre drop
// to 0.
TEST(SplitterLayout, ColumnsForScreens) {
    struct Case {
        QSize screen;
        int web, left, centre, right, height;
    } cases[] = {
        {{1920, 1080}, 192, 571, 571, 586, 810},
        {{1024, 768}, 192, 272, 272, 288, 576},
        {{200, 100}, 192, 0, 0, 8, 75},
    };
    for (const Case& c : cases) {
        const SplitterLayout l = ComputeSplitterLayout(c.screen);
        EXPECT_EQ(l.web, c.web);
        EXPECT_EQ(l.left, c.left);
        EXPECT_EQ(l.centre, c.centre);
        EXPECT_EQ(l.right, c.right);
        EXPECT_EQ(l.paneHeight, c.height);
    }
}

// The frame must be shown and its events processed before the splitter holds real sizes.
TEST_F(FrameTest, FourColumnsInOrderWithTheRightPaneTakingTheRest) {
    Build();
    frame->resize(1920, 1040);
    frame->show();
    QApplication::processEvents();
    QSplitter* s = frame->Splitter;
    ASSERT_EQ(s->count(), 4);
    EXPECT_EQ(s->widget(0), frame->WebPane);
    EXPECT_EQ(s->widget(1), TheLeftView);
    EXPECT_EQ(s->widget(2), TheCenterView);
    EXPECT_EQ(s->widget(3), TheRightView);
    const QList<int> sizes = s->sizes();
    EXPECT_EQ(sizes[0], 192);
    EXPECT_EQ(sizes[1], 571);
    EXPECT_EQ(sizes[2], 571);
    // Four widgets have three handles between them, so the widths plus the handles fill the
    // splitter exactly; the right pane's size is whatever the others leave.
    EXPECT_EQ(sizes[0] + sizes[1] + sizes[2] + sizes[3] + 3 * s->handleWidth(), s->width());
    // A narrower window takes its loss from the right pane alone.
    frame->resize(1700, 1040);
    QApplication::processEvents();
    EXPECT_EQ(s->sizes()[1], 571);
    EXPECT_EQ(s->sizes()[2], 571);
}

// The right_bar value never shows the side bar at start: even "SHOW" and "TRUE" leave it hidden.
// re_bar and dlg_bar hide their bars only on an exact "HIDE", and a missing key counts as shown.
TEST_F(FrameTest, ProfileHidesBarsButTheSideBarAlwaysStartsHidden) {
    struct Case {
        const char* reBar;
        const char* dlgBar;
        const char* rightBar;
        bool toolbarShown, bottomShown;
    } cases[] = {
        {nullptr, nullptr, nullptr, true, true},
        {"HIDE", "SHOW", "SHOW", false, true},
        {"SHOW", "HIDE", "TRUE", true, false},
        {"hide", "anything", "HIDE", true, true},  // only "HIDE" hides
    };
    for (const Case& c : cases) {
        // Each case writes to its own settings folder, numbered by its index in the table (&c -
        // cases), so keys written by an earlier case cannot reach a later one.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           env.dir.path() + "/profile-" + QString::number(&c - cases));
        if (c.reBar) WriteProfileString("frame", "re_bar", c.reBar);
        if (c.dlgBar) WriteProfileString("frame", "dlg_bar", c.dlgBar);
        if (c.rightBar) WriteProfileString("frame", "right_bar", c.rightBar);
        Build();
        EXPECT_EQ(frame->ToolBar->isVisibleTo(frame.get()), c.toolbarShown) << (c.reBar ? c.reBar : "none");
        EXPECT_EQ(frame->BottomBar->isVisibleTo(frame.get()), c.bottomShown);
        EXPECT_FALSE(frame->RightBar->isVisibleTo(frame.get()));
        // Torn down per case so the next Build makes a new frame that reads the new profile.
        TearDown();
    }
}

// Each toggle flips its bar and writes the new state to the profile at once; the right bar starts
// hidden, so its first toggle shows it and writes "SHOW".
TEST_F(FrameTest, BarTogglesFlipVisibilityAndProfile) {
    Build();
    CommandRegistry& registry = CommandRegistry::Instance();
    EXPECT_TRUE(registry.UpdateUi(ID_TOGGLE_REBAR).checked);
    ASSERT_TRUE(registry.Execute(ID_TOGGLE_REBAR));
    EXPECT_FALSE(frame->ToolBar->isVisibleTo(frame.get()));
    EXPECT_EQ(GetProfileString("frame", "re_bar"), "HIDE");
    EXPECT_FALSE(registry.UpdateUi(ID_TOGGLE_REBAR).checked);
    ASSERT_TRUE(registry.Execute(ID_TOGGLE_REBAR));
    EXPECT_EQ(GetProfileString("frame", "re_bar"), "SHOW");

    ASSERT_TRUE(registry.Execute(ID_TOGGLE_BOTTOM_BAR));
    EXPECT_EQ(GetProfileString("frame", "dlg_bar"), "HIDE");
    ASSERT_TRUE(registry.Execute(ID_TOGGLE_RIGHT_BAR));
    EXPECT_TRUE(frame->RightBar->isVisibleTo(frame.get()));
    EXPECT_EQ(GetProfileString("frame", "right_bar"), "SHOW");
}

// OnFullScreen alternates: the first call makes the frame frameless and sets FullScreen to 1, and
// the second gives back exactly the window flags saved before.
TEST_F(FrameTest, TwoFullScreenTogglesRestoreTheFrame) {
    Build();
    const Qt::WindowFlags before = frame->windowFlags();
    frame->OnFullScreen();
    EXPECT_TRUE(frame->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(frame->FullScreen, 1);
    EXPECT_TRUE(CommandRegistry::Instance().UpdateUi(ID_FULL_SCREEN).checked);
    frame->OnFullScreen();
    EXPECT_EQ(frame->windowFlags(), before);
    EXPECT_EQ(frame->FullScreen, 0);
}

TEST_F(FrameTest, ProductMenuToolbarAndPrompts) {
    Build();
    // Each menu as "title: item=id, |, ..." in the order the user sees it.
    QStringList menus;
    for (QAction* a : frame->menuBar()->actions()) {
        QStringList items;
        for (QAction* item : a->menu()->actions())
            items << (item->isSeparator() ? QString("|") : item->text() + "=" + item->data().toString());
        menus << a->text() + ": " + items.join(", ");
    }
    EXPECT_EQ(menus, (QStringList{
                         "ファイル: 写真を開く=33098, |, 終了=57665",
                         "編集: 髪色シミュレーションを実行=33183",
                         "設定: 髪色を設定=33149, |, ポイント色=33133, ポイント追加の感度=33154",
                         "ポイント: ポイントの保存=33150, ポイントの読み込み=33151, |, 全削除=33128",
                         "ヘルプ: バージョン情報...=57664, |, 使い方=33072",
                     }));

    // The tool bar holds three commands that also appear in the menus, with separators between
    // them; each must have an icon and the same text as tool tip and status tip.
    QStringList buttons;
    for (QAction* a : frame->ToolBar->actions())
        buttons << (a->isSeparator() ? QString("|") : QString::number(a->data().toInt()));
    EXPECT_EQ(buttons, (QStringList{"33098", "|", "33183", "|", "33149"}));
    for (QAction* a : frame->ToolBar->actions()) {
        if (a->isSeparator()) continue;
        EXPECT_FALSE(a->icon().isNull());
        EXPECT_EQ(a->toolTip(), a->statusTip());
    }
    QStringList tips;
    for (QAction* a : frame->ToolBar->actions())
        if (!a->isSeparator()) tips << a->toolTip() + "/" + a->statusTip();
    EXPECT_EQ(tips, (QStringList{"写真を開く/写真を開く", "髪色シミュレーションを実行/髪色シミュレーションを実行",
                                 "髪色を設定/髪色を設定"}));
    EXPECT_EQ(frame->windowTitle(), "Sorvane");
    // No other menu: a right click on the bars offers no bar toggles of its own.
    EXPECT_EQ(std::unique_ptr<QMenu>(frame->createPopupMenu()), nullptr);
}

// Busy blocks exit, About and how-to, and the frame refuses to close; an active capture in the
// left view blocks About but not Exit.
TEST_F(FrameTest, BusyDisablesExitAboutAndHowToAndRefusesClosing) {
    Build();
    CTavrelApp app;  // the application's commands (About, Exit)
    CommandRegistry& registry = CommandRegistry::Instance();
    // StartFolder is the temporary test folder, which holds none of the files the help commands
    // look for.
    CTavrelApp::StartFolder = env.dir.path();
    for (int id : {ID_APP_EXIT, ID_APP_ABOUT, ID_HOW_TO}) EXPECT_TRUE(registry.UpdateUi(id).enabled) << id;

    doc->Busy = 1;
    for (int id : {ID_APP_EXIT, ID_APP_ABOUT, ID_HOW_TO}) EXPECT_FALSE(registry.UpdateUi(id).enabled) << id;
    frame->OnHowTo();  // reached anyway: does nothing, says nothing
    EXPECT_TRUE(env.messages.empty());
    // A new QCloseEvent starts out accepted, so a false isAccepted afterwards shows the frame
    // ignored it.
    QCloseEvent refused;
    QApplication::sendEvent(frame.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    doc->Busy = 0;
    TheLeftView->Capture.CaptureActive = 1;
    EXPECT_FALSE(registry.UpdateUi(ID_APP_ABOUT).enabled);
    EXPECT_TRUE(registry.UpdateUi(ID_APP_EXIT).enabled);
    TheLeftView->Capture.CaptureActive = 0;
    QCloseEvent accepted;
    QApplication::sendEvent(frame.get(), &accepted);
    EXPECT_TRUE(accepted.isAccepted());
}

// With none of the three files present, each command shows its own failure message, in call order.
TEST_F(FrameTest, HelpAndLaunchCommandsReportWhatIsMissing) {
    Build();
    CTavrelApp::StartFolder = env.dir.path();  // holds none of the three
    frame->OnHowTo();
    frame->OnManual();
    frame->OnLaunchDrawProgram();
    ASSERT_EQ(env.messages.size(), 3u);
    EXPECT_EQ(env.messages[0], QString::fromUtf8(kMsgHowToFailed));
    EXPECT_EQ(env.messages[1], QString::fromUtf8(kMsgManualFailed));
    EXPECT_EQ(env.messages[2], QString::fromUtf8(kMsgDrawProgramFailed));

    // A drawing program that is not executable is not started either.
    QFile program(env.dir.path() + "/Omberly");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    // Owner read and write only: the file exists but has no execute bit, and launching it adds one
    // more failure message, the fourth.
    program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    frame->OnLaunchDrawProgram();
    EXPECT_EQ(env.messages.size(), 4u);

    // The maker's page behind a question: No opens nothing and says nothing more.
    env.answer = IDNO;
    // env.answer makes the question box return No; the question itself is the fifth message and
    // nothing follows it.
    frame->OnMakerPageConfirm();
    ASSERT_EQ(env.messages.size(), 5u);
    EXPECT_EQ(env.messages[4], QString::fromUtf8(kMsgMakerPageConfirm));
}

// While CompositeMode is on, each tool command sets ComposeTool and only the chosen tool is
// checked. With it off every tool is disabled and refuses to execute, but the last choice keeps
// both its check mark and its value.
TEST_F(FrameTest, ComposeToolsFollowCompositingAndKeepTheirMark) {
    Build();
    CommandRegistry& registry = CommandRegistry::Instance();
    doc->CompositeMode = 1;
    ASSERT_TRUE(registry.Execute(32828));
    EXPECT_EQ(frame->ComposeTool, 3);
    ASSERT_TRUE(registry.Execute(32892));
    EXPECT_EQ(frame->ComposeTool, 9);
    EXPECT_TRUE(registry.UpdateUi(32892).checked);
    EXPECT_FALSE(registry.UpdateUi(32828).checked);

    doc->CompositeMode = 0;
    for (int id : kComposeToolIds) EXPECT_FALSE(registry.UpdateUi(id).enabled) << id;
    EXPECT_TRUE(registry.UpdateUi(32892).checked);
    // Execute returns false for a disabled command, and ComposeTool stays at 9.
    EXPECT_FALSE(registry.Execute(32826));
    EXPECT_EQ(frame->ComposeTool, 9);
}

// The split type starts at 12; choosing 13 stores 13 under frame/split_type, moves the check mark
// and shows one message that the change applies at the next start.
TEST_F(FrameTest, SplitTypeIsStoredAndChecked) {
    Build();
    CommandRegistry& registry = CommandRegistry::Instance();
    EXPECT_TRUE(registry.UpdateUi(ID_SPLIT_TYPE_12).checked);
    EXPECT_FALSE(registry.UpdateUi(ID_SPLIT_TYPE_13).checked);
    ASSERT_TRUE(registry.Execute(ID_SPLIT_TYPE_13));
    EXPECT_EQ(GetProfileInt("frame", "split_type", 0), 13);
    EXPECT_TRUE(registry.UpdateUi(ID_SPLIT_TYPE_13).checked);
    ASSERT_EQ(env.messages.size(), 1u);
    EXPECT_EQ(env.messages[0], QString::fromUtf8(kMsgSplitTypeNextStart));
}

// The web pane shows its built-in page: the text names the product, links are neither followed nor
// opened externally, and a remote image request gives an invalid result.
TEST_F(FrameTest, WebPaneShowsItsOwnPageWithoutLoadingAnything) {
    Build();
    EXPECT_TRUE(frame->WebPane->toPlainText().contains("Sorvane"));
    EXPECT_FALSE(frame->WebPane->openExternalLinks());
    EXPECT_FALSE(frame->WebPane->openLinks());
    EXPECT_FALSE(frame->WebPane->loadResource(QTextDocument::ImageResource, QUrl("https://example.com/a.png")).isValid());
}

// Focus must sit in the left view before stepping. A forward step moves it to the centre view,
// whose commands become the pane-level target, and two steps back go through the left view to the
// web pane.
TEST_F(FrameTest, NextPaneCyclesThroughTheSplitter) {
    Build();
    frame->show();
    frame->activateWindow();
    TheLeftView->setFocus();
    QApplication::processEvents();
    frame->ActivateNextPane(true);
    QApplication::processEvents();
    EXPECT_EQ(CommandRegistry::Instance().Target(CommandLevel::Pane), &TheCenterView->Commands());
    frame->ActivateNextPane(false);
    frame->ActivateNextPane(false);
    QApplication::processEvents();
    // Focus may rest on a child widget of the web pane rather than on the pane itself.
    EXPECT_TRUE(frame->WebPane->hasFocus() || frame->WebPane->isAncestorOf(QApplication::focusWidget()));
}
