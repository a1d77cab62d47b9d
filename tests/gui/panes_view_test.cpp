// What the three image panes show: 1:1 with scrolling and fit to the window, the left
// pane's display modes, the outline drawn over the image, the context menus, the
// settling of sizes, printing to a PDF file and the right pane's mosaic-cell tracking.
#include <QElapsedTimer>
#include <QMenu>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryFile>
#include <QTimer>

#include "document/TavrelDoc.h"
#include "panes_fixture.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// The photo's colour at picture point (x, y) as a pane shows it.
QRgb PhotoPixel(const ZOvUrize& photo, int x, int y) {
    const uint8_t* p = photo.currentPixels + size_t(photo.height - 1 - y) * size_t(photo.Stride()) + size_t(x) * 3;
    return qRgb(p[2], p[1], p[0]);
}

QRgb Inverted(QRgb c) { return qRgb(255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c)); }

const QRgb kGrey = qRgb(102, 102, 102);

void WaitFor(const std::function<bool()>& done, int ms = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

using PanesViewTest = PanesTest;

TEST_F(PanesViewTest, WithoutAPhotoEverythingIsGreyAndNoMenuOpens) {
    doc->AddPoint(5, 5, 255, 0, 0);
    doc->AddPoint(50, 50, 255, 0, 0);
    for (CImagePane* p : Panes()) {
        const QImage shown = p->RenderClient();
        EXPECT_EQ(shown.pixel(5, 5), kGrey);
        EXPECT_EQ(shown.pixel(20, 20), kGrey);
        EXPECT_EQ(p->ContextMenuAt(CPoint{5, 5}), 0);
        EXPECT_EQ(p->GetImageDisplayRect(), CRect());
        p->Activate();
        EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(p->Ids().fit).enabled);
    }
}

TEST_F(PanesViewTest, ActualSizeShowsOneImagePixelPerDevicePixelAndScrollsToTheLastColumn) {
    ASSERT_TRUE(Open(WritePhoto("big.png", 900, 1000, "png")));
    const ZOvUrize& photo = *doc->PhotoImage;
    for (CImagePane* p : Panes()) {
        const QSize client = p->ClientSize();
        ASSERT_LT(client.width(), 900);
        EXPECT_EQ(p->horizontalScrollBar()->maximum(), 900 - client.width()) << p->objectName().toStdString();
        EXPECT_EQ(p->verticalScrollBar()->maximum(), 1000 - client.height());
        EXPECT_EQ(p->GetImageDisplayRect(), CRect(0, 0, client.width(), client.height()));
        // Scrolled to the end, the last column and row are on screen.
        p->horizontalScrollBar()->setValue(p->horizontalScrollBar()->maximum());
        p->verticalScrollBar()->setValue(p->verticalScrollBar()->maximum());
        const QImage shown = p->RenderClient();
        const CPoint s = p->ScrollPosition();
        EXPECT_EQ(shown.pixel(client.width() - 1, client.height() - 1), PhotoPixel(photo, 899, 999));
        for (QPoint at : {QPoint(0, 0), QPoint(17, 3), QPoint(client.width() / 2, client.height() / 3)})
            EXPECT_EQ(shown.pixel(at), PhotoPixel(photo, at.x() + s.x, at.y() + s.y));
        // The outline follows the scroll position.
        EXPECT_EQ(p->ImagePointOf(CPoint{10, 20}), (CPoint{10 + s.x, 20 + s.y}));
    }
}

TEST_F(PanesViewTest, ASmallPhotoAtActualSizeLeavesGreyAroundIt) {
    ASSERT_TRUE(Open(WritePhoto("small.png", 50, 40, "png")));
    CTavrelView* left = frame->LeftPane;
    EXPECT_EQ(left->GetImageDisplayRect(), CRect(0, 0, 50, 40));
    EXPECT_EQ(left->horizontalScrollBar()->maximum(), 0);
    const QImage shown = left->RenderClient();
    EXPECT_EQ(shown.pixel(49, 39), PhotoPixel(*doc->PhotoImage, 49, 39));
    EXPECT_EQ(shown.pixel(50, 10), kGrey);
    EXPECT_EQ(shown.pixel(10, 40), kGrey);
}

TEST_F(PanesViewTest, FitTakesTheSmallerRatioAndOnlyTheLeftPaneRemembersIt) {
    ASSERT_TRUE(Open(WritePhoto("fit.png", 200, 100, "png")));
    CTavrelView* left = frame->LeftPane;
    const QSize client = left->ClientSize();
    left->Activate();
    CommandRegistry& commands = CommandRegistry::Instance();
    EXPECT_TRUE(commands.UpdateUi(kLeftPaneIds.actual).checked);
    ASSERT_TRUE(commands.Execute(kLeftPaneIds.fit));
    EXPECT_TRUE(commands.UpdateUi(kLeftPaneIds.fit).checked);
    const double rw = double(client.width()) / 200, rh = double(client.height()) / 100;
    EXPECT_FLOAT_EQ(left->Scale, float(std::min(rw, rh)));
    EXPECT_EQ(left->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(GetProfileString("view", "sFit"), "TRUE");
    EXPECT_EQ(left->GetImageDisplayRect(),
              CRect(0, 0, int(200 * left->Scale), int(100 * left->Scale)).Intersect(
                  CRect(0, 0, client.width(), client.height())));
    // The image is drawn reduced or enlarged from the client origin.
    const QImage shown = left->RenderClient();
    EXPECT_EQ(shown.pixel(0, 0), PhotoPixel(*doc->PhotoImage, 0, 0));

    // Fit again changes nothing and writes nothing.
    WriteProfileString("view", "sFit", "X");
    left->OnFitToWindow();
    EXPECT_EQ(GetProfileString("view", "sFit"), "X");
    left->OnActualSize();
    EXPECT_EQ(left->Scale, 1.0f);
    EXPECT_EQ(GetProfileString("view", "sFit"), "FALSE");

    // The centre pane's fit leaves the profile and the other panes alone.
    WriteProfileString("view", "sFit", "X");
    frame->CentrePane->OnFitToWindow();
    EXPECT_EQ(GetProfileString("view", "sFit"), "X");
    EXPECT_EQ(left->FitToWindow, 0);
    EXPECT_EQ(frame->RightPane->FitToWindow, 0);

    // A double click in the centre pane at fit scale lands on the image point.
    const float s = frame->CentrePane->Scale;
    DoubleClick(frame->CentrePane, QPoint(int(100 * s), int(50 * s)));
    ASSERT_EQ(doc->Points.size(), 1u);
    EXPECT_NEAR(doc->Points[0].x, 100, 1);
    EXPECT_NEAR(doc->Points[0].y, 50, 1);
}

TEST_F(PanesViewTest, OutlineIsDrawnInvertedOverTheImageInEveryPane) {
    ASSERT_TRUE(Open(WritePhoto("lines.png", 300, 200, "png")));
    doc->AddPoint(20, 30, 255, 0, 0);
    doc->AddPoint(120, 30, 255, 0, 0);
    doc->AddPoint(120, 130, 255, 0, 0);
    doc->SelectedPoint = -1;
    const ZOvUrize& photo = *doc->PhotoImage;
    for (CImagePane* p : Panes()) {
        const QImage shown = p->RenderClient();
        // On a segment (away from the marks) the image is inverted; beside it, not.
        EXPECT_EQ(shown.pixel(70, 30), Inverted(PhotoPixel(photo, 70, 30))) << p->objectName().toStdString();
        EXPECT_EQ(shown.pixel(70, 32), PhotoPixel(photo, 70, 32));
        // The closing segment runs from (120, 130) back to (20, 30).
        EXPECT_EQ(shown.pixel(70, 80), Inverted(PhotoPixel(photo, 70, 80)));
        // The mark's ring in the point's colour, its centre untouched.
        EXPECT_EQ(shown.pixel(115, 130), qRgb(255, 0, 0));
        EXPECT_EQ(shown.pixel(118, 133), PhotoPixel(photo, 118, 133));
    }
    // Hidden lines and points in one pane only.
    frame->RightPane->OnShowLines(false);
    frame->RightPane->OnShowPoints(false);
    const QImage plain = frame->RightPane->RenderClient();
    EXPECT_EQ(plain.pixel(70, 30), PhotoPixel(photo, 70, 30));
    EXPECT_EQ(plain.pixel(115, 130), PhotoPixel(photo, 115, 130));
    EXPECT_EQ(frame->LeftPane->RenderClient().pixel(70, 30), Inverted(PhotoPixel(photo, 70, 30)));
}

// A mark's ring is the ellipse from trunc(cx - 5) to trunc(cx + 5) (right and bottom
// excluded) with cx = x * Scale: near the client origin in fit mode that is not the
// point's box, which starts at trunc(cx) - 5.
TEST_F(PanesViewTest, MarksNearTheOriginInFitModeTruncateEachCorner) {
    ASSERT_TRUE(Open(WritePhoto("marks.png", 300, 200, "png")));
    CTavrelView* left = frame->LeftPane;
    left->FitToWindow = 1;
    left->Scale = 0.5f;
    left->UpdateScrollSizes();
    doc->AddPoint(9, 9, 255, 0, 0);  // client (4.5, 4.5): the ring spans 0 .. 8
    doc->SelectedPoint = -1;
    const QImage shown = left->RenderClient();
    const auto red = [&](int x, int y) { return shown.pixel(x, y) == qRgb(255, 0, 0); };
    int columns = 0;
    for (int y = 0; y <= 8; ++y)
        for (int x = 0; x <= 8; ++x) {
            EXPECT_EQ(red(x, y), red(8 - x, y)) << x << "," << y;
            EXPECT_EQ(red(x, y), red(x, 8 - y)) << x << "," << y;
            if (y == 4 && red(x, y)) ++columns;
        }
    EXPECT_EQ(columns, 2);  // the ring's left and right sides, both on screen
    EXPECT_FALSE(red(9, 4));
    // The box still holds the whole mark.
    EXPECT_EQ(left->GetPointRect(0), CRect(-1, -1, 9, 9));
}

TEST_F(PanesViewTest, PanesWithoutTheirImageShowGreyOnly) {
    ASSERT_TRUE(Open(WritePhoto("parts.png", 100, 80, "png")));
    doc->AddPoint(10, 10, 255, 0, 0);
    doc->AddPoint(60, 10, 255, 0, 0);
    doc->WorkImage->FreeOver();
    const QImage centre = frame->CentrePane->RenderClient();
    EXPECT_EQ(centre.pixel(30, 10), kGrey);
    EXPECT_EQ(centre.pixel(10, 5), kGrey);
    EXPECT_NE(frame->LeftPane->RenderClient().pixel(30, 10), kGrey);
    EXPECT_NE(frame->RightPane->RenderClient().pixel(30, 10), kGrey);

    // Display mode 3 without a mask: the grey ground and the outline only.
    CTavrelView* left = frame->LeftPane;
    left->Activate();
    EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(ID_DISPLAY_MASK).enabled);
    doc->CompositeMode = 1;
    ASSERT_TRUE(CommandRegistry::Instance().Execute(ID_DISPLAY_MASK));
    EXPECT_EQ(left->DrawMode, 3);
    QImage shown = left->RenderClient();
    EXPECT_EQ(shown.pixel(50, 50), kGrey);
    EXPECT_EQ(shown.pixel(30, 10), Inverted(kGrey));
    // With a mask it is shown.
    doc->PhotoImage->CopyToMask();
    EXPECT_EQ(left->RenderClient().pixel(50, 50), PhotoPixel(*doc->PhotoImage, 50, 50));
    ASSERT_TRUE(CommandRegistry::Instance().Execute(ID_DISPLAY_CURRENT));
    EXPECT_EQ(left->DrawMode, 4);
    EXPECT_TRUE(CommandRegistry::Instance().UpdateUi(ID_DISPLAY_CURRENT).checked);
    doc->CompositeMode = 0;
}

TEST_F(PanesViewTest, ContextMenuOfEachPane) {
    ASSERT_TRUE(Open(WritePhoto("menu.png", 200, 150, "png")));
    doc->AddPoint(40, 40, 0, 0, 0);
    const struct {
        CImagePane* pane;
        int viewMenu, pointMenu;
    } cases[] = {{frame->LeftPane, 170, 215}, {frame->CentrePane, 216, 218}, {frame->RightPane, 207, 217}};
    for (const auto& c : cases) {
        doc->SelectedPoint = 0;
        EXPECT_EQ(c.pane->ContextMenuAt(CPoint{42, 38}), c.pointMenu);
        EXPECT_EQ(c.pane->ContextMenuAt(CPoint{46, 40}), c.viewMenu);
        doc->SelectedPoint = -1;
        EXPECT_EQ(c.pane->ContextMenuAt(CPoint{40, 40}), c.viewMenu);
    }
    // The centre and right view menus end in the result exports; the left one does not.
    EXPECT_EQ(PaneMenu(216).items.back().text, U("画像の保存"));
    EXPECT_EQ(PaneMenu(207).items.back().items[1].id, 33172);
    EXPECT_EQ(PaneMenu(170).items.back().id, 33155);
    EXPECT_EQ(PaneMenu(217).items[0].id, 33160);

    // A right click opens the menu at the pointer; its items follow their rules.
    doc->SelectedPoint = 0;
    QStringList texts;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) texts << a->text() + (a->isEnabled() ? "" : " (disabled)");
        menu->close();
    });
    Mouse(frame->RightPane, QEvent::MouseButtonPress, QPoint(40, 40), Qt::RightButton);
    EXPECT_EQ(texts, (QStringList{U("色変更"), U("削除"), U("最も近い点に重ねる")}));
}

TEST_F(PanesViewTest, SizeChangesSettleBeforeTheScaleFollows) {
    ASSERT_TRUE(Open(WritePhoto("size.png", 300, 300, "png")));
    CQRNView* right = frame->RightPane;
    right->OnFitToWindow();
    const float before = right->Scale;
    frame->Splitter->setSizes({100, 400, 400, 250});
    QApplication::processEvents();
    frame->Splitter->setSizes({100, 400, 400, 200});
    QApplication::processEvents();
    // Not at once: after the size has settled.
    EXPECT_EQ(right->Scale, before);
    const QSize client = right->ClientSize();
    WaitFor([&] { return right->Scale != before; });
    EXPECT_FLOAT_EQ(right->Scale, float(std::min(double(client.width()) / 300, double(client.height()) / 300)));
}

TEST_F(PanesViewTest, LeftPanePrintsToAPdfFile) {
    ASSERT_TRUE(Open(WritePhoto("print.jpg", 320, 240)));
    doc->AddPoint(30, 30, 255, 0, 0);
    doc->AddPoint(200, 60, 255, 0, 0);
    const QString path = env.dir.path() + "/pane.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    ASSERT_TRUE(frame->LeftPane->PrintTo(printer));
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GT(bytes.size(), 10000);  // the picture is in it
    // Printing is the left pane's alone, through the active pane.
    frame->CentrePane->Activate();
    EXPECT_FALSE(CommandRegistry::Instance().UpdateUi(ID_FILE_PRINT).enabled);
    frame->LeftPane->Activate();
    EXPECT_TRUE(CommandRegistry::Instance().UpdateUi(ID_FILE_PRINT).enabled);
}

TEST_F(PanesViewTest, RightPaneTracksTheMosaicCellUnderAPoint) {
    ASSERT_TRUE(Open(WritePhoto("mosaic.png", 30, 30, "png")));
    CQRNView* right = frame->RightPane;
    doc->CellWidth = doc->CellHeight = 10;
    doc->MosaicCols = 3;
    doc->MosaicRows = 3;
    doc->CellTiles = {0, 1, 2, 3, 4, 1, 0, 0, 0};
    doc->FrameNames = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};
    doc->FrameUseCount = {1, 1, 1, 1, 1};
    for (int i = 0; i < 5; ++i) frame->AddFrameItem(i);
    doc->MosaicBackShown = 0;
    // Only while the pane holds the mouse capture.
    right->UpdateMosaicTileTracking(25, 12);
    EXPECT_EQ(right->LastTile, -1);
    right->SetCapture();
    right->UpdateMosaicTileTracking(25, 12);
    EXPECT_EQ(right->HoverTileCol, 2);
    EXPECT_EQ(right->HoverTileRow, 1);
    EXPECT_EQ(right->LastTile, 5);
    EXPECT_EQ(frame->SecondText(), "x=2 , y=1");
    // The same cell again reports nothing new but records the cell.
    right->HoverTileCol = right->HoverTileRow = -9;
    frame->SelectHistoryItem(0);
    right->UpdateMosaicTileTracking(21, 15);
    EXPECT_EQ(right->HoverTileCol, 2);
    EXPECT_TRUE(frame->IsHistoryItemSelected(0));
    // Outside the image nothing is recorded.
    right->UpdateMosaicTileTracking(31, 5);
    EXPECT_EQ(right->LastTile, 5);
    // A pane collapsed to no width in fit mode has scale 0: no point lies in the image,
    // and no cell is worked out from a division by zero.
    right->FitToWindow = 1;
    right->Scale = 0.0f;
    right->HoverTileCol = right->HoverTileRow = -9;
    right->UpdateMosaicTileTracking(0, 0);
    EXPECT_EQ(right->HoverTileCol, -9);
    EXPECT_EQ(right->LastTile, 5);
}

TEST_F(PanesViewTest, APressOrADragOnTheMosaicPicksTheCellUnderThePointer) {
    ASSERT_TRUE(Open(WritePhoto("mosaic.png", 30, 30, "png")));
    CQRNView* right = frame->RightPane;
    ASSERT_FALSE(right->FitToWindow);
    doc->CellWidth = doc->CellHeight = 10;
    doc->MosaicCols = 3;
    doc->MosaicRows = 3;
    doc->CellTiles = {0, 1, 2, 3, 4, 1, 0, 0, 0};
    doc->MosaicBackShown = 0;
    // No cell before the first one tracked.
    EXPECT_EQ(right->HoverTileCol, -1);
    EXPECT_EQ(right->HoverTileRow, -1);
    Mouse(right, QEvent::MouseButtonPress, QPoint(25, 12));
    EXPECT_EQ(right->HoverTileCol, 2);
    EXPECT_EQ(right->HoverTileRow, 1);
    Mouse(right, QEvent::MouseMove, QPoint(5, 25));
    EXPECT_EQ(right->HoverTileCol, 0);
    EXPECT_EQ(right->HoverTileRow, 2);
    Mouse(right, QEvent::MouseButtonRelease, QPoint(5, 25));
    // Without the button held, or while the picture before the run is shown, nothing.
    Mouse(right, QEvent::MouseMove, QPoint(25, 2));
    EXPECT_EQ(right->HoverTileRow, 2);
    doc->MosaicBackShown = 1;
    Click(right, QPoint(25, 2));
    EXPECT_EQ(right->HoverTileRow, 2);
}
