// The photo mosaic's tests on the program's document: a 40 x 30 photo, five small
// frames of distinct sizes and colours written as JPEG files, and settings of 8 x 6
// cells for a 40 x 36 mosaic with tile correction on, confirmed.
#pragma once

#include <QFile>
#include <filesystem>
#include <string>
#include <vector>

#include "photo_tool_fixture.h"
#include "tools/MosaicRun.h"
#include "tools/PhotoMosaicRun.h"
#include "tools/PhotoMosaicSettingDlg.h"

class PhotoMosaicTest : public PhotoToolTest {
protected:
    static QString U(const char* s) { return QString::fromUtf8(s); }

    void SetUp() override {
        SetUpWithPhoto(40, 30);
        RegisterPhotoMosaicRunCommand(*doc, doc->Commands());
        // Written outside any operation, as the photo was.
        setProgressHost(nullptr);
        struct Frame {
            int w, h;
            uint8_t r, g, b;
        };
        int i = 0;
        for (const Frame& f : {Frame{16, 12, 250, 20, 20}, Frame{9, 30, 20, 240, 30}, Frame{8, 6, 30, 40, 230},
                               Frame{50, 40, 200, 200, 40}, Frame{3, 2, 120, 120, 120}})
            AppendSolidFrame("frame" + std::to_string(i++) + ".jpg", f.w, f.h, f.r, f.g, f.b);
        host.Install();
        StoreGrid(40, 36, 8, 6, 2);
        doc->CorrectTiles = 1;
        doc->TileCorrectStrength = 30;
    }

    // Writes a w x h frame of one colour as the JPEG `name` and appends it to the list.
    void AppendSolidFrame(const std::string& name, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        ZOvUrize picture(w, h, r, g, b);
        picture.CopyBaseToOver();
        picture.CopyOverToCurrent();
        const std::string path = QFile::encodeName(env.dir.path()).toStdString() + "/" + name;
        ASSERT_TRUE(picture.SaveJpeg(path));
        doc->AppendFrame(path, name, "");
    }
    // Confirmed settings of cellWidth x cellHeight cells for a mosaic of mosaicWidth x
    // mosaicHeight, with `candidates` candidates per cell; the rest as they are.
    void StoreGrid(int mosaicWidth, int mosaicHeight, int cellWidth, int cellHeight, int candidates) {
        MosaicSettings s = MosaicSettingsOf(*doc);
        s.MosaicWidth = mosaicWidth;
        s.MosaicHeight = mosaicHeight;
        s.CellWidth = cellWidth;
        s.CellHeight = cellHeight;
        s.CandidateCount = candidates;
        StoreMosaicSettings(*doc, s);
        doc->MosaicSettingsDone = 1;
    }

    // What the run gives on its own from the work image as it is now.
    tools::MosaicRunResult Expected(ZOvUrize& into) {
        into.ReplaceCurrentAtSize(Work().width, Work().height,
                                  PixelBufferPtr(NewCopyOf(Work().currentPixels, Work().BufferSize())));
        QuietProgress quiet;
        return tools::RunPhotoMosaic(into, doc->FrameEnabled, tools::LoadFramesFrom(doc->FramePaths),
                                     tools::RunSettingsOf(MosaicSettingsOf(*doc)));
    }
    // A finished mosaic of 40 x 40 cells from 48 frames of many colours on a 480 x 360
    // background, for a look by eye.
    void RunLargeMosaic() {
        EXPECT_TRUE(OpenGenerated("background.png", 480, 360));
        setProgressHost(nullptr);
        for (int i = 0; i < 48; ++i)
            AppendSolidFrame("more" + std::to_string(i) + ".jpg", 32, 24, uint8_t(i * 37 % 256), uint8_t(i * 91 % 256),
                             uint8_t(255 - i * 53 % 256));
        host.Install();
        StoreGrid(960, 720, 24, 18, 3);
        Run(ID_RUN_PHOTO_MOSAIC);
        EXPECT_EQ(env.messages, std::vector<QString>{U("完了")});
    }
    bool StateFileExists(int n) { return std::filesystem::exists(doc->MakeMosaicFileName(n)); }
    // The picture kept in state file n.
    Bytes StateFile(int n) {
        ZOvUrize kept;
        kept.LoadTempFile(doc->MakeMosaicFileName(n));
        return Of(kept, kept.currentPixels);
    }
    // Everything of the document that a run that did not finish must leave alone.
    struct Snapshot {
        Bytes work;
        int width, height;
        std::vector<int32_t> enabled, useCounts, cellTiles;
        std::vector<double> tileMeanR;
        int32_t backShown;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() {
        return {Right(),          Work().width,      Work().height, doc->FrameEnabled, doc->FrameUseCount,
                doc->CellTiles,   doc->TileMeanR,    doc->MosaicBackShown};
    }
};
