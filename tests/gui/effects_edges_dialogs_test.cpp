// The custom filter dialog driven offscreen: its grid and weight at the start, the
// preview of the identity and of a shifting kernel as the grid is drawn, the texts as
// typed (out of range, a weight of 0, none), reset, the preview switch, the template
// layer's refusals on OK and the values read after it.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/filters/CustomFilterDlg.h"
#include "effects_pictures.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/MessageBox.h"

namespace {

using effects_gui::Bytes;
using Pixels = std::vector<uint8_t>;

// A w x h picture in the current buffer only: every pixel a different mix of its
// column and buffer row.
std::unique_ptr<ZOvUrize> Patterned(int w, int h) {
    auto im = std::make_unique<ZOvUrize>(w, h, 0, 0, 0);
    im->currentPixels = NewCopyOf(im->basePixels, im->BufferSize());
    ReleaseBuffer(im->basePixels);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                im->currentPixels[size_t(y) * im->Stride() + 3 * x + c] = uint8_t(x * 3 + y * 29 + c * 71 + x * y);
    return im;
}

std::unique_ptr<ZOvUrize> Flat(int w, int h, uint8_t v) {
    auto im = Patterned(w, h);
    for (size_t i = 0; i < im->BufferSize(); ++i) im->currentPixels[i] = v;
    return im;
}

std::unique_ptr<CCustomFilterDlg> Open(ZOvUrize* photo) {
    auto dlg = std::make_unique<CCustomFilterDlg>(photo);
    dlg->EnsureInitialized();
    return dlg;
}

QLineEdit* Cell(CCustomFilterDlg& dlg, int row, int column) {
    return dlg.control<QLineEdit>(CCustomFilterDlg::CellId(row, column));
}
QLineEdit* WeightEdit(CCustomFilterDlg& dlg) { return dlg.control<QLineEdit>(1182); }

void Type(QLineEdit* edit, const char* text) { edit->setText(QString::fromUtf8(text)); }

// The region with the check box clear: the pixels as they are.
Pixels Raw(CCustomFilterDlg& dlg) {
    dlg.PreviewCheck->setChecked(false);
    dlg.RequestRepaint();
    Pixels raw = Bytes(dlg.PreviewPicture());
    dlg.PreviewCheck->setChecked(true);
    dlg.RequestRepaint();
    return raw;
}

// The preview as it should be: inside the five-pixel margin each pixel of the raw
// region given by `source` (screen column, screen row), white in the margin.
Pixels Expected(const Pixels& raw, int w, int h, const std::function<const uint8_t*(int, int)>& source) {
    Pixels want(raw.size(), 255);
    for (int y = 5; y < h - 5; ++y)
        for (int x = 5; x < w - 5; ++x)
            for (int c = 0; c < 3; ++c) want[size_t(3 * (y * w + x) + c)] = source(x, y)[c];
    return want;
}

struct MessageLog {
    MessageLog() {
        setMessageBoxHook([this](const QString& text, MsgButtons) {
            texts.push_back(text.toStdString());
            return IDOK;
        });
    }
    ~MessageLog() { setMessageBoxHook({}); }
    std::vector<std::string> texts;
};

void Click(CCustomFilterDlg& dlg, int id) { qobject_cast<QPushButton*>(dlg.item(id))->click(); }

// The grid's edits in the order of the grid, row by row: every id the dialog names.
TEST(CustomFilterDialog, GridEditsRunRowByRowThroughTheirIds) {
    std::vector<int> ids;
    for (int row = 0; row < 11; ++row)
        for (int column = 0; column < 11; ++column) ids.push_back(CCustomFilterDlg::CellId(row, column));
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 11),
              (std::vector<int>{1055, 1056, 1057, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068}));
    EXPECT_EQ(ids[11], 1070);
    EXPECT_EQ(ids[60], 1119);
    EXPECT_EQ(ids[109], 1168);
    EXPECT_EQ(std::vector<int>(ids.begin() + 110, ids.end()),
              (std::vector<int>{1169, 1170, 1171, 1172, 1173, 1174, 1175, 1176, 1179, 1180, 1181}));
    // Every id an edit of the template, none twice.
    auto photo = Flat(40, 30, 7);
    auto dlg = Open(photo.get());
    std::vector<int> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    for (int id : ids) EXPECT_NE(dlg->control<QLineEdit>(id), nullptr) << id;
}

// At the start the edits show the identity and weight 1, the switch is on, and the
// preview is the region itself inside a white margin of five pixels.
TEST(CustomFilterDialog, TheStartGridReproducesTheImage) {
    auto photo = Patterned(300, 240);
    auto dlg = Open(photo.get());
    for (int row = 0; row < 11; ++row)
        for (int column = 0; column < 11; ++column)
            EXPECT_EQ(Cell(*dlg, row, column)->text(), row == 5 && column == 5 ? "1" : "0") << row << "," << column;
    EXPECT_EQ(WeightEdit(*dlg)->text(), "1");
    ASSERT_NE(dlg->PreviewCheck, nullptr);
    EXPECT_TRUE(dlg->PreviewCheck->isChecked());

    const Pixels raw = Raw(*dlg);
    const QSize pane = dlg->item(1178)->size();
    ASSERT_EQ(dlg->PreviewPicture().size(), pane) << "the photo is larger than the pane";
    const int w = pane.width(), h = pane.height();
    EXPECT_EQ(Bytes(dlg->PreviewPicture()),
              Expected(raw, w, h, [&](int x, int y) { return &raw[size_t(3 * (y * w + x))]; }));
}

// A single 1 in the grid's top row, middle column: each pixel shows the one five rows
// above it on screen, as drawn. Reset then brings the identity back, and repaints.
TEST(CustomFilterDialog, TheTopRowCellCopiesThePixelFiveRowsAboveAndResetRestores) {
    auto photo = Patterned(300, 240);
    auto dlg = Open(photo.get());
    const Pixels raw = Raw(*dlg);
    const QSize region = dlg->PreviewPicture().size();
    const int w = region.width(), h = region.height();
    Type(Cell(*dlg, 5, 5), "0");
    Type(Cell(*dlg, 0, 5), "1");
    EXPECT_EQ(Bytes(dlg->PreviewPicture()),
              Expected(raw, w, h, [&](int x, int y) { return &raw[size_t(3 * ((y - 5) * w + x))]; }));

    Type(WeightEdit(*dlg), "7");
    Click(*dlg, 1183);
    EXPECT_EQ(Cell(*dlg, 0, 5)->text(), "0");
    EXPECT_EQ(Cell(*dlg, 5, 5)->text(), "1");
    EXPECT_EQ(WeightEdit(*dlg)->text(), "1");
    EXPECT_EQ(Bytes(dlg->PreviewPicture()),
              Expected(raw, w, h, [&](int x, int y) { return &raw[size_t(3 * (y * w + x))]; }));
}

// The preview works with the texts as typed: 300 in a cell, a weight of 0 or none
// (the region as it is rather than a division by zero), a cell beyond 16 bits.
TEST(CustomFilterDialog, ThePreviewTakesTheTextsAsTyped) {
    auto photo = Flat(200, 160, 100);
    auto dlg = Open(photo.get());
    const Pixels raw = Raw(*dlg);
    const QSize region = dlg->PreviewPicture().size();
    const int w = region.width(), h = region.height();
    const uint8_t level[3][3] = {{255, 255, 255}, {100, 100, 100}, {50, 50, 50}};
    const auto flatAt = [&](int v) { return Expected(raw, w, h, [&](int, int) { return level[v]; }); };

    Type(Cell(*dlg, 5, 5), "300");
    EXPECT_EQ(Bytes(dlg->PreviewPicture()), flatAt(0)) << "300 x 100 clamps to 255";
    Type(WeightEdit(*dlg), "600");
    EXPECT_EQ(Bytes(dlg->PreviewPicture()), flatAt(2)) << "30000 / 600";
    Type(WeightEdit(*dlg), " 300abc");
    EXPECT_EQ(Bytes(dlg->PreviewPicture()), flatAt(1)) << "the leading integer";
    for (const char* none : {"0", "", "-", "x"}) {
        Type(WeightEdit(*dlg), none);
        EXPECT_EQ(Bytes(dlg->PreviewPicture()), raw) << "weight '" << none << "'";
    }
    // 99999 is held at 32767: over a weight of 32767 the flat 100 stays 100.
    Type(Cell(*dlg, 5, 5), "99999");
    Type(WeightEdit(*dlg), "32767");
    EXPECT_EQ(Bytes(dlg->PreviewPicture()), flatAt(1));
}

// Clearing the switch shows the region as it is; checking it again recomputes.
TEST(CustomFilterDialog, ThePreviewSwitchShowsTheRawRegionAndBack) {
    auto photo = Flat(120, 120, 80);
    auto dlg = Open(photo.get());
    Type(WeightEdit(*dlg), "2");
    const Pixels halved = Bytes(dlg->PreviewPicture());
    EXPECT_EQ(halved[size_t(3 * (20 * dlg->PreviewPicture().width() + 20))], 40);
    dlg->PreviewCheck->click();
    const Pixels raw = Bytes(dlg->PreviewPicture());
    EXPECT_EQ(raw, Pixels(raw.size(), 80));
    dlg->PreviewCheck->click();
    EXPECT_EQ(Bytes(dlg->PreviewPicture()), halved);
}

// OK refuses what the grid and the weight may not hold, with the template layer's
// messages, and keeps the dialog open on the edit; accepted, the members hold the grid.
TEST(CustomFilterDialog, OkRefusesOutOfRangeTextsAndReadsTheGrid) {
    auto photo = Flat(60, 50, 9);
    const struct {
        int row, column;  // -1: the weight edit
        const char* text;
        const char* message;
    } cases[] = {
        {0, 0, "300", "-255 から 255 までの整数を入力してください。"},
        {10, 10, "-256", "-255 から 255 までの整数を入力してください。"},
        {3, 4, "1.5", "整数を入力してください。"},
        {-1, -1, "0", "1 から 3200 までの整数を入力してください。"},
        {-1, -1, "3201", "1 から 3200 までの整数を入力してください。"},
        {-1, -1, "", "整数を入力してください。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MessageLog log;
        auto dlg = Open(photo.get());
        dlg->show();
        QLineEdit* edit = c.row < 0 ? WeightEdit(*dlg) : Cell(*dlg, c.row, c.column);
        Type(edit, c.text);
        Click(*dlg, IDOK);
        ASSERT_EQ(log.texts.size(), 1u);
        EXPECT_EQ(log.texts[0], c.message);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->focusWidget(), edit);
    }

    MessageLog log;
    auto dlg = Open(photo.get());
    dlg->show();
    Type(Cell(*dlg, 0, 0), "-255");
    Type(Cell(*dlg, 10, 10), "255");
    Type(Cell(*dlg, 0, 10), "17");
    Type(WeightEdit(*dlg), "3200");
    Click(*dlg, IDOK);
    EXPECT_TRUE(log.texts.empty());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->Kernel[0], -255);
    EXPECT_EQ(dlg->Kernel[10], 17);
    EXPECT_EQ(dlg->Kernel[60], 1);
    EXPECT_EQ(dlg->Kernel[120], 255);
    EXPECT_EQ(dlg->Weight, 3200);
}

}  // namespace
