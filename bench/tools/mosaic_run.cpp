// mosaic_run FRAMES_DIR IN OUT [--cell W H] [--size W H] [--choice 0|2] [--weights R G B]
//            [--candidates N] [--background S] [--tiles S]
//
// The photo mosaic of IN from the frames of FRAMES_DIR (every *.jpg, any case, by
// name as the folder import adds them), with the run the program uses, written to OUT
// (JPEG at quality 100 for .jpg/.jpeg, else PNG). Prints the frame of each cell, top
// row first: "cell<TAB>row<TAB>column<TAB>frame number<TAB>frame name". Frames that do
// not load are named on stderr; a refused, stopped or failed run writes nothing.
//
// Defaults are the program's: 32 x 24 cells, the picture's size rounded down to whole
// cells, best match with weights 50 50 50 among 20 candidates (never more than there
// are frames), background correction at 100, no tile correction. Sizes the settings
// dialog refuses (a mosaic side outside 500..10000, a cell side outside 10..500) are
// refused with its message, the picture's own size included when --size is not given.
#include <charconv>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "image/ZOvUrize.h"
#include "platform/FileProblem.h"
#include "tools/MosaicRun.h"
#include "tools/MosaicSettings.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: mosaic_run FRAMES_DIR IN OUT [--cell W H] [--size W H] [--choice 0|2] "
                 "[--weights R G B] [--candidates N] [--background S] [--tiles S]\n");
    return 2;
}

bool Number(const char* text, int low, int high, int& value) {
    const std::string_view s(text);
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    return error == std::errc() && end == s.data() + s.size() && value >= low && value <= high;
}

bool EndsWithJpeg(std::string path) {
    for (char& c : path)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    const std::string ext = std::filesystem::path(path).extension().string();
    return ext == ".jpg" || ext == ".jpeg";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Usage();
    const std::string folder = argv[1], in = argv[2], out = argv[3];
    tools::MosaicRunSettings s;
    s.cellWidth = 32;
    s.cellHeight = 24;
    int sizeW = 0, sizeH = 0;
    bool sizeGiven = false;
    for (int i = 4; i < argc;) {
        const std::string option = argv[i];
        auto take = [&](int count) { return i + count < argc; };
        // Sizes are any whole numbers here; the settings dialog's ranges are checked below.
        if (option == "--cell" && take(2)) {
            if (!Number(argv[i + 1], INT_MIN, INT_MAX, s.cellWidth) ||
                !Number(argv[i + 2], INT_MIN, INT_MAX, s.cellHeight))
                return Usage();
            i += 3;
        } else if (option == "--size" && take(2)) {
            if (!Number(argv[i + 1], INT_MIN, INT_MAX, sizeW) || !Number(argv[i + 2], INT_MIN, INT_MAX, sizeH))
                return Usage();
            sizeGiven = true;
            i += 3;
        } else if (option == "--choice" && take(1)) {
            if (!Number(argv[i + 1], 0, 2, s.tileChoice) || s.tileChoice == 1) return Usage();
            i += 2;
        } else if (option == "--weights" && take(3)) {
            if (!Number(argv[i + 1], 0, 100, s.redWeight) || !Number(argv[i + 2], 0, 100, s.greenWeight) ||
                !Number(argv[i + 3], 0, 100, s.blueWeight))
                return Usage();
            i += 4;
        } else if (option == "--candidates" && take(1)) {
            if (!Number(argv[i + 1], 1, 100, s.candidateCount)) return Usage();
            i += 2;
        } else if (option == "--background" && take(1)) {
            if (!Number(argv[i + 1], 0, 100, s.backgroundStrength)) return Usage();
            s.correctBackground = true;
            i += 2;
        } else if (option == "--tiles" && take(1)) {
            if (!Number(argv[i + 1], 0, 100, s.tileStrength)) return Usage();
            s.correctTiles = true;
            i += 2;
        } else {
            return Usage();
        }
    }

    const std::vector<std::string> frames = tools::FrameFilesIn(folder);
    ZOvUrize work;
    std::string refusal;
    FileProblem unread;
    if (!work.LoadFile(in, &refusal, &unread)) {
        const std::string why =
            unread ? FileProblemWords(unread) : !refusal.empty() ? refusal : "damaged: it does not decode";
        std::fprintf(stderr, "mosaic_run: cannot read %s: %s\n", in.c_str(), why.c_str());
        return 1;
    }
    // The settings dialog opens with the picture's own size, and takes the sizes in
    // its ranges only.
    if (!sizeGiven) {
        sizeW = work.width;
        sizeH = work.height;
    }
    if (const char* refused = MosaicSizeRefusal(sizeW, sizeH, s.cellWidth, s.cellHeight)) {
        std::fprintf(stderr, "mosaic_run: refused (mosaic %d x %d, cells %d x %d): %s\n", sizeW, sizeH, s.cellWidth,
                     s.cellHeight, refused);
        return 1;
    }
    // The mosaic rounded down to whole cells, as the settings dialog leaves it.
    s.mosaicWidth = sizeW / s.cellWidth * s.cellWidth;
    s.mosaicHeight = sizeH / s.cellHeight * s.cellHeight;
    // The dialog keeps the candidate count to the number of frames.
    if (!frames.empty() && s.candidateCount > int(frames.size())) s.candidateCount = int(frames.size());

    const std::vector<int32_t> enabled(frames.size(), 1);
    const tools::MosaicRunResult result = tools::RunPhotoMosaic(work, enabled, tools::LoadFramesFrom(frames), s);
    for (const std::string& note : result.notes) std::fprintf(stderr, "mosaic_run: %s\n", note.c_str());
    if (result.outcome != tools::MosaicRunOutcome::Done) {
        std::fprintf(stderr, "mosaic_run: %s\n", result.message.c_str());
        return 1;
    }
    const int cols = s.mosaicWidth / s.cellWidth;
    for (size_t k = 0; k < result.cellTiles.size(); ++k) {
        const int t = result.cellTiles[k];
        std::printf("cell\t%zu\t%zu\t%d\t%s\n", k / size_t(cols), k % size_t(cols), t,
                    std::filesystem::path(frames[size_t(t)]).filename().string().c_str());
    }
    FileProblem unwritten;
    const bool saved = EndsWithJpeg(out) ? work.SaveJpeg(out, &unwritten) : work.SavePng(out, &unwritten);
    if (saved) return 0;
    std::fprintf(stderr, "mosaic_run: cannot write %s%s%s\n", out.c_str(), unwritten ? ": " : "",
                 FileProblemWords(unwritten).c_str());
    return 1;
}
