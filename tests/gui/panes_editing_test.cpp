// Outline editing with the mouse and the keyboard in the three image panes, and the
// repaints it asks for: every pixel an edit changes lies in what the edit repainted.
#include <QAction>
#include <QKeyEvent>
#include <QToolBar>
#include <QScrollBar>
#include <map>

#include "app/MainFrame.h"
#include "document/TavrelDoc.h"
#include "resources/CommandIds.h"
#include "panes_fixture.h"
#include "resources/Strings.h"

namespace {

std::vector<CPoint> Pts(std::initializer_list<CPoint> p) { return p; }

// Sends the key event to the pane itself, not to its viewport as Mouse does; the autoRepeat flag
// lets tests tell repeated presses and releases from the real ones.
void Key(CImagePane* pane, QEvent::Type type, int key, bool autoRepeat = false) {
    QKeyEvent e(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(pane, &e);
}

}  // namespace

class PanesEditingTest : public PanesTest {
protected:
    // The 300 x 200 photo fits inside every pane at 1:1, so client and image coordinates agree
    // until a test scrolls or fits; white as the base colour is why new points are later checked
    // for 255 in a channel.
    void SetUp() override {
        PanesTest::SetUp();
        ASSERT_TRUE(Open(WritePhoto("edit.png", 300, 200, "png")));
        doc->PointBaseColor = RgbBytes{255, 255, 255};
        left = frame->LeftPane;
        centre = frame->CentrePane;
        right = frame->RightPane;
    }
    // The square (20, 20) - (120, 120), clockwise from the top left.
    void Square() {
        for (CPoint p : {CPoint{20, 20}, CPoint{120, 20}, CPoint{120, 120}, CPoint{20, 120}})
            doc->AddPoint(p.x, p.y, 10, 20, 30);
        // Leaves nothing selected, so a test that needs a selection sets it itself.
        doc->SelectedPoint = -1;
    }
    void ClickOnPoint(CImagePane* pane, int i) {
        // Goes through ClientPointOf so the click lands on the point under whatever scale or
        // scroll the pane has.
        const CPoint c = pane->ClientPointOf(doc->Points[size_t(i)]);
        Click(pane, QPoint(c.x, c.y));
    }
    // Repaint requests of each pane, from now on.
    void Record() {
        repainted.clear();
        // Each pane's requests are united into one region, and the map is cleared first so that
        // only what follows is counted.
        CImagePane::SetRepaintRecorder(
            [this](const CImagePane& pane, const QRegion& r) { repainted[&pane] += r; });
    }

    CTavrelView* left = nullptr;
    CCenterView* centre = nullptr;
    CQRNView* right = nullptr;
    // operator[] yields an empty region for a pane that asked for nothing, so checks on it fail
    // rather than crash.
    std::map<const CImagePane*, QRegion> repainted;
};

TEST_F(PanesEditingTest, DoubleClickMapsThroughTheFitScaleAndAppends) {
    left->FitToWindow = 1;
    left->Scale = 0.5f;
    // At scale 0.5 the client point (100, 40) divides to the image point (200, 80).
    DoubleClick(left, QPoint(100, 40));
    EXPECT_EQ(doc->Points, Pts({{200, 80}}));
    EXPECT_EQ(doc->SelectedPoint, 0);
    EXPECT_EQ(doc->PointR[0], 255);
    EXPECT_EQ(left->DoubleClicked, 0);  // the release after the double click clears it
    // At 1:1 a scrolled pane adds its scroll position.
    right->horizontalScrollBar()->setRange(0, 500);
    // Scrolled by 30 horizontally and not vertically, the client point (10, 170) becomes the image
    // point (40, 170).
    right->horizontalScrollBar()->setValue(30);
    DoubleClick(right, QPoint(10, 170));
    EXPECT_EQ(doc->Points.back(), (CPoint{40, 170}));
    EXPECT_EQ(doc->SelectedPoint, 1);
}

TEST_F(PanesEditingTest, ToolbarFollowsThePointCountAsPointsArePlaced) {
    QAction* run = nullptr;
    // The run action is found by the command id in its data, not by its place on the toolbar.
    for (QAction* a : frame->ToolBar->actions())
        if (a->data().toInt() == ID_RUN_HAIR_SIMULATION) run = a;
    ASSERT_NE(run, nullptr);
    EXPECT_FALSE(run->isEnabled());
    for (QPoint p : {QPoint(20, 20), QPoint(150, 20), QPoint(150, 150)}) DoubleClick(left, p);
    ASSERT_EQ(doc->Points.size(), 3u);
    EXPECT_TRUE(run->isEnabled()) << "three points allow a run without opening a menu first";
    doc->OnDeleteAllPoints();
    EXPECT_FALSE(run->isEnabled());
}

TEST_F(PanesEditingTest, ClickOnASegmentInsertsAfterItsFirstPoint) {
    Square();
    // (70, 22) is 2 pixels below segment 0 from (20, 20) to (120, 20), so the point goes in at
    // index 1, is selected and gets the white base colour.
    Click(centre, QPoint(70, 22));
    EXPECT_EQ(doc->Points, Pts({{20, 20}, {70, 22}, {120, 20}, {120, 120}, {20, 120}}));
    EXPECT_EQ(doc->SelectedPoint, 1);
    EXPECT_EQ(doc->PointG[1], 255);
    EXPECT_EQ(left->OutlineRefined, 1);
    // The closing segment (last point to point 0) inserts after the last point.
    Click(left, QPoint(23, 70));
    EXPECT_EQ(doc->Points.back(), (CPoint{23, 70}));
    EXPECT_EQ(doc->SelectedPoint, 5);
    // Once refined, a double click far from everything appends nothing.
    DoubleClick(left, QPoint(250, 180));
    EXPECT_EQ(doc->Points.size(), 6u);
}

TEST_F(PanesEditingTest, InsertionNeedsThreePointsAndNoDoubleClickInProgress) {
    doc->AddPoint(20, 20, 0, 0, 0);
    doc->AddPoint(120, 20, 0, 0, 0);
    // With only two points, a click beside their segment neither inserts nor selects anything.
    Click(left, QPoint(70, 21));
    EXPECT_EQ(doc->Points.size(), 2u);
    EXPECT_EQ(doc->SelectedPoint, -1);
    doc->AddPoint(120, 120, 0, 0, 0);
    // Set by hand, DoubleClicked makes the next press skip the insertion it would otherwise make.
    left->DoubleClicked = 1;
    Mouse(left, QEvent::MouseButtonPress, QPoint(70, 21));
    EXPECT_EQ(doc->Points.size(), 3u);
    Mouse(left, QEvent::MouseButtonRelease, QPoint(70, 21));
    // Double-clicking near a segment inserts once, by the first press, and appends
    // nothing.
    DoubleClick(left, QPoint(70, 21));
    EXPECT_EQ(doc->Points, Pts({{20, 20}, {70, 21}, {120, 20}, {120, 120}}));
}

TEST_F(PanesEditingTest, DoubleClickNearASegmentAppendsNothing) {
    doc->AddPoint(20, 20, 0, 0, 0);
    doc->AddPoint(120, 20, 0, 0, 0);
    // (70, 25) lies within reach of segment 0 and appends nothing; (70, 100) lies far from it and
    // is appended.
    DoubleClick(left, QPoint(70, 25));
    EXPECT_EQ(doc->Points.size(), 2u);
    DoubleClick(left, QPoint(70, 100));
    EXPECT_EQ(doc->Points.back(), (CPoint{70, 100}));
}

TEST_F(PanesEditingTest, ClicksSelectTheLowestIndexAndDeselectAway) {
    doc->AddPoint(50, 50, 0, 0, 0);
    doc->AddPoint(54, 50, 0, 0, 0);
    doc->SelectedPoint = -1;
    // (52, 50) is 2 pixels from both points, and the tie goes to point 0; (58, 50) is 4 from point
    // 1 and 8 from point 0.
    Click(right, QPoint(52, 50));
    EXPECT_EQ(doc->SelectedPoint, 0);
    Click(right, QPoint(58, 50));
    EXPECT_EQ(doc->SelectedPoint, 1);
    // Away from everything: deselected, and a drag afterwards moves nothing.
    Mouse(right, QEvent::MouseButtonPress, QPoint(200, 150));
    EXPECT_EQ(doc->SelectedPoint, -1);
    EXPECT_EQ(CImagePane::GetCapture(), right);
    Mouse(right, QEvent::MouseMove, QPoint(210, 160));
    Mouse(right, QEvent::MouseButtonRelease, QPoint(210, 160));
    EXPECT_EQ(doc->Points, Pts({{50, 50}, {54, 50}}));
    EXPECT_EQ(CImagePane::GetCapture(), nullptr);
}

TEST_F(PanesEditingTest, DraggingMovesTheSelectedPointAnywhere) {
    Square();
    // A press right on a point selects it and starts the drag in the same event.
    Mouse(centre, QEvent::MouseButtonPress, QPoint(120, 120));
    EXPECT_EQ(doc->SelectedPoint, 2);
    Mouse(centre, QEvent::MouseMove, QPoint(150, 90));
    EXPECT_EQ(doc->Points[2], (CPoint{150, 90}));
    // Not clamped to the photo.
    Mouse(centre, QEvent::MouseMove, QPoint(-7, 190));
    EXPECT_EQ(doc->Points[2], (CPoint{-7, 190}));
    Mouse(centre, QEvent::MouseButtonRelease, QPoint(-7, 190));
    // After the release, moves drag nothing.
    Mouse(centre, QEvent::MouseMove, QPoint(30, 30));
    EXPECT_EQ(doc->Points[2], (CPoint{-7, 190}));
}

TEST_F(PanesEditingTest, ArrowKeysMoveByOnePixelAtActualSize) {
    Square();
    doc->SelectedPoint = 1;
    // One plain press and two auto-repeated ones each move the point one pixel: x goes 120, 121,
    // 122, 123.
    for (int i = 0; i < 3; ++i) Key(left, QEvent::KeyPress, Qt::Key_Right, i > 0);
    EXPECT_EQ(doc->Points[1], (CPoint{123, 20}));
    EXPECT_EQ(left->KeyboardMove, 1);
    // Mouse moves meanwhile do not drag it.
    Mouse(left, QEvent::MouseMove, QPoint(60, 60));
    EXPECT_EQ(doc->Points[1], (CPoint{123, 20}));
    // Up, left, down, down: y becomes 20 - 1 + 2 = 21 and x becomes 123 - 1 = 122.
    Key(left, QEvent::KeyPress, Qt::Key_Up);
    Key(left, QEvent::KeyPress, Qt::Key_Left);
    Key(left, QEvent::KeyPress, Qt::Key_Down);
    Key(left, QEvent::KeyPress, Qt::Key_Down);
    EXPECT_EQ(doc->Points[1], (CPoint{122, 21}));
    // A repeated release is not the real one.
    Key(left, QEvent::KeyRelease, Qt::Key_Down, true);
    EXPECT_EQ(left->KeyboardMove, 1);
    // Only the real release ends the keyboard move, frees the capture, and at 1:1 nothing has been
    // asked.
    Key(left, QEvent::KeyRelease, Qt::Key_Down);
    EXPECT_EQ(left->KeyboardMove, 0);
    EXPECT_EQ(CImagePane::GetCapture(), nullptr);
    EXPECT_TRUE(env.messages.empty());
}

TEST_F(PanesEditingTest, ArrowKeysInFitModeAskToSwitchToActualSize) {
    Square();
    centre->OnFitToWindow();
    env.answer = IDNO;
    Key(centre, QEvent::KeyPress, Qt::Key_Left);
    EXPECT_TRUE(env.messages.empty());  // nothing selected: nothing asked
    doc->SelectedPoint = 0;
    // A key other than an arrow asks nothing, even with a point selected.
    Key(centre, QEvent::KeyPress, Qt::Key_A);
    EXPECT_TRUE(env.messages.empty());
    // Answered with IDNO, the question leaves the pane in fit mode.
    Key(centre, QEvent::KeyPress, Qt::Key_Left);
    ASSERT_EQ(env.messages.size(), 1u);
    EXPECT_EQ(env.messages[0], QString::fromUtf8(kMsgArrowKeysNeedActualSize));
    EXPECT_EQ(centre->FitToWindow, 1);
    env.answer = IDYES;
    // Answered with IDYES, the pane switches to actual size, but this key press moves nothing.
    Key(centre, QEvent::KeyPress, Qt::Key_Left);
    EXPECT_EQ(centre->FitToWindow, 0);
    EXPECT_EQ(doc->Points[0], (CPoint{20, 20}));  // the point does not move
}

TEST_F(PanesEditingTest, DeletingAndSnapping) {
    Square();
    // Snapping puts point 4 exactly on point 1 and keeps point 4 selected.
    doc->AddPoint(118, 24, 0, 0, 0);  // near point 1
    doc->SelectedPoint = 4;
    right->OnSnapToNearestPoint();
    EXPECT_EQ(doc->Points[4], (CPoint{120, 20}));
    EXPECT_EQ(doc->SelectedPoint, 4);
    doc->SelectedPoint = 1;
    left->Activate();
    // Deleting point 1 shifts the later points down one index and clears the selection.
    ASSERT_TRUE(CommandRegistry::Instance().Execute(kLeftPaneIds.deletePoint));
    EXPECT_EQ(doc->Points, Pts({{20, 20}, {120, 120}, {20, 120}, {120, 20}}));
    EXPECT_EQ(doc->SelectedPoint, -1);
    // Nothing selected: nothing happens.
    centre->OnDeletePoint();
    centre->OnSnapToNearestPoint();
    EXPECT_EQ(doc->Points.size(), 4u);
}

TEST_F(PanesEditingTest, TheOnlyPointDeletedOrSnappedRepaintsEveryPaneWhole) {
    doc->AddPoint(60, 60, 0, 0, 0);
    Record();
    // A lone point has no other point to snap to, so it stays where it is.
    centre->OnSnapToNearestPoint();
    EXPECT_EQ(doc->Points, Pts({{60, 60}}));
    Record();
    centre->OnDeletePoint();
    EXPECT_TRUE(doc->Points.empty());
    // Removing the last point repaints each pane's whole client area, the region checked below.
    for (CImagePane* p : Panes()) {
        const QSize client = p->ClientSize();
        EXPECT_EQ(repainted[p], QRegion(0, 0, client.width(), client.height()));
    }
}

TEST_F(PanesEditingTest, NothingIsEditedWhileBusy) {
    Square();
    doc->SelectedPoint = 2;
    // While Busy is set, appending, inserting, selecting, arrow keys, deleting, snapping and
    // duplicating change nothing, and the commands are reported disabled.
    doc->Busy = 1;
    DoubleClick(left, QPoint(250, 180));
    Click(left, QPoint(70, 22));
    Click(left, QPoint(20, 20));
    Key(left, QEvent::KeyPress, Qt::Key_Right);
    left->OnDeletePoint();
    left->OnSnapToNearestPoint();
    doc->OnDuplicatePoint();
    EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(kLeftPaneIds.deletePoint).enabled);
    EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(kCentrePaneIds.changeColor).enabled);
    // Busy is cleared before the comparison so that the checks see the document as it was left.
    doc->Busy = 0;
    EXPECT_EQ(doc->Points, Pts({{20, 20}, {120, 20}, {120, 120}, {20, 120}}));
    EXPECT_EQ(doc->SelectedPoint, 2);
}

TEST_F(PanesEditingTest, SensitivityOfOneStillTriesTheNarrowestBand) {
    Square();
    doc->LimitDistance = 1;
    // At sensitivity 1, (70, 21) is 1 pixel from segment 0 and is found; (70, 23) is 3 away and is
    // not.
    EXPECT_EQ(CImagePane::FindSegmentNear(70, 21), 0);
    EXPECT_EQ(CImagePane::FindSegmentNear(70, 23), -1);
    EXPECT_EQ(doc->SegmentRepaintWidth, 7);
    doc->LimitDistance = 25;
    // Half-widths up to 24 are tried, every segment at each, narrowest first.
    EXPECT_EQ(CImagePane::FindSegmentNear(70, 44), 0);
    EXPECT_EQ(CImagePane::FindSegmentNear(70, 60), -1);
    EXPECT_EQ(doc->SegmentRepaintWidth, 30);
    EXPECT_EQ(CImagePane::FindSegmentNear(118, 24), 1);  // 2 from segment 1, 4 from segment 0
}

// Every pixel an edit changes in a pane lies in what the edit asked that pane to
// repaint, and partial edits repaint only part of a pane.
TEST_F(PanesEditingTest, EditsRepaintExactlyWhatTheyChange) {
    // The centre pane is scaled to fit while the other two stay at 1:1, so repaints are checked
    // under both mappings.
    centre->OnFitToWindow();
    struct Edit {
        const char* name;
        std::function<void()> run;
    };
    // The edits run in order on one outline: four appends build a quadrilateral, (230, 106) lies
    // beside its first segment, and the drag presses on point 0 at (200, 60).
    const std::vector<Edit> edits{
        {"append", [&] { DoubleClick(right, QPoint(200, 60)); }},
        {"append", [&] { DoubleClick(right, QPoint(260, 150)); }},
        {"append", [&] { DoubleClick(left, QPoint(90, 170)); }},
        {"append closing", [&] { DoubleClick(left, QPoint(40, 60)); }},
        {"select", [&] { ClickOnPoint(centre, 1); }},
        {"insert", [&] { Click(left, QPoint(230, 106)); }},
        {"drag", [&] {
             Mouse(left, QEvent::MouseButtonPress, QPoint(200, 60));
             Mouse(left, QEvent::MouseMove, QPoint(180, 20));
             Mouse(left, QEvent::MouseMove, QPoint(170, 30));
             Mouse(left, QEvent::MouseButtonRelease, QPoint(170, 30));
         }},
        {"arrow keys", [&] {
             Key(right, QEvent::KeyPress, Qt::Key_Down);
             Key(right, QEvent::KeyPress, Qt::Key_Down, true);
             Key(right, QEvent::KeyRelease, Qt::Key_Down);
         }},
        {"snap", [&] { right->OnSnapToNearestPoint(); }},
        {"select again", [&] { ClickOnPoint(right, 3); }},
        {"recolour", [&] {
             setColorDialogHook([](RgbBytes) { return std::optional<RgbBytes>(RgbBytes{255, 0, 0}); });
             doc->OnChangePointColor();
         }},
        {"delete", [&] { centre->OnDeletePoint(); }},
    };
    for (const Edit& e : edits) {
        std::map<const CImagePane*, QImage> before;
        // Each pane's client area is rendered before and after an edit, so every changed pixel can
        // be checked against that pane's recorded repaint.
        for (CImagePane* p : Panes()) before[p] = p->RenderClient();
        Record();
        e.run();
        for (CImagePane* p : Panes()) {
            const QImage after = p->RenderClient();
            const QImage& old = before[p];
            // The pixel-by-pixel comparison needs both renderings to be the same size.
            ASSERT_EQ(after.size(), old.size());
            int changed = 0;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x)
                    if (after.pixel(x, y) != old.pixel(x, y)) {
                        ++changed;
                        // Stops at the first changed pixel outside the repaint, naming the edit,
                        // the pane and the pixel.
                        ASSERT_TRUE(repainted[p].contains(QPoint(x, y)))
                            << e.name << " in " << p->objectName().toStdString() << " at " << x << "," << y;
                    }
            const QSize client = p->ClientSize();
            // The repaint's bounding box must be smaller than the client area, which shows the
            // edit repainted only part of the pane.
            EXPECT_LT(repainted[p].boundingRect().width() * repainted[p].boundingRect().height(),
                      client.width() * client.height())
                << e.name;
            // Each edit must change at least one pixel in every pane, because all three panes draw
            // the same outline.
            EXPECT_GT(changed, 0) << e.name << " " << p->objectName().toStdString();
        }
    }
}
