// The editor command frame's own cost on a 24-megapixel photo (6000 x 4000): a command
// row whose effect does nothing, run through the whole frame (base copy and release,
// redo cut, state file, history step), against a bare fwrite of the same bytes to a
// file in the same folder. Goal: within 1.5x of the bare write. A real command
// (反転, the inversion) is timed beside them.
#ifdef SORVANE_BENCH_GUI
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QStandardPaths>
#include <cstdio>
#include <memory>
#include <string>

#include "commands/CommandFrame.h"
#include "commands/CommandTable.h"
#include "document/TavrelDoc.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"

namespace {

constexpr int32_t kWidth = 6000;
constexpr int32_t kHeight = 4000;

// A headless application and a document holding a photo; the profile goes to Qt's test
// location, never the user's.
CTavrelDoc& Document() {
    static int argc = 1;
    static char name[] = "command_bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QStandardPaths::setTestModeEnabled(true);
        return std::make_unique<QApplication>(argc, argv);
    }();
    static std::unique_ptr<CTavrelDoc> doc = [] {
        auto d = std::make_unique<CTavrelDoc>();
        auto* photo = new ZOvUrize();
        photo->width = kWidth;
        photo->height = kHeight;
        photo->bytesPerPixel = 3;
        photo->currentPixels = NewZeroedBuffer(photo->BufferSize());
        for (size_t i = 0; i < photo->BufferSize(); ++i) photo->currentPixels[i] = uint8_t(i * 31 + (i >> 12));
        d->PhotoImage = photo;
        return d;
    }();
    (void)app;
    return *doc;
}

// Keeps the history from growing without end: back to no state after each run.
void Rewind(CTavrelDoc& doc) { doc.ClearStateHistory(); }

void BM_CommandFrameNoOpEffect(benchmark::State& state) {
    CTavrelDoc& doc = Document();
    EditorCommand row;
    row.id = 1;
    row.caption = "bench";
    row.call = [](ZOvUrize&, const DialogValues&) {};
    for (auto _ : state) {
        RunEditorCommand(doc, row);
        state.PauseTiming();
        Rewind(doc);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CommandFrameNoOpEffect)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_CommandFrame_BareFwrite(benchmark::State& state) {
    CTavrelDoc& doc = Document();
    const ZOvUrize& photo = *doc.PhotoImage;
    const std::string path = doc.MakeTempFileName(0);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        const int32_t size[2] = {photo.width, photo.height};
        std::fwrite(size, sizeof size, 1, f);
        std::fwrite(photo.currentPixels, photo.BufferSize(), 1, f);
        std::fclose(f);
    }
    std::remove(path.c_str());
}
BENCHMARK(BM_CommandFrame_BareFwrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_CommandInvert(benchmark::State& state) {
    CTavrelDoc& doc = Document();
    const EditorCommand* invert = FindEditorCommand(32832);
    for (auto _ : state) {
        RunEditorCommand(doc, *invert);
        state.PauseTiming();
        Rewind(doc);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CommandInvert)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
#endif
