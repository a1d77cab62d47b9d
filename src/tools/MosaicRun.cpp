#include "tools/MosaicRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

#include "effects/geometry/SizeLimits.h"
#include "image/Codec.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"
#include "tools/MosaicTiles.h"

namespace tools {

namespace {

constexpr const char* kNoFrames = "フレームがありません。";
constexpr const char* kNoEnabledFrame = "使用できるフレームがありません。";
constexpr const char* kNoFrameLoads = "読み込めるフレームがありません。";
constexpr const char* kNoPicture = "モザイクにする画像がありません。";
constexpr const char* kBadCells = "セルまたはモザイクの大きさが正しくありません。";
constexpr const char* kBadChoice = "タイルの選び方が正しくありません。";
constexpr const char* kTileFailed = "タイルを作れませんでした。";
constexpr const char* kNotLoaded = "フレームを読み込めません: ";
constexpr const char* kStopped = "処理を中止しました。";
constexpr const char* kOutOfMemory = "メモリが足りません。";

// The settings give whole cells within the picture limits.
bool WholeCells(const MosaicRunSettings& s) {
    return s.cellWidth > 0 && s.cellHeight > 0 && s.mosaicWidth >= s.cellWidth && s.mosaicHeight >= s.cellHeight &&
           s.mosaicWidth % s.cellWidth == 0 && s.mosaicHeight % s.cellHeight == 0 &&
           geometry::FitsInMemory(s.mosaicWidth, s.mosaicHeight);
}

// A cell-sized picture, bottom-up, rows of the cell width's stride.
struct Tile {
    std::vector<uint8_t> pixels;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The picture through JPEG at quality 100 (baseline) and back, in memory. Empty when
// the encoder or the decoder fails.
std::vector<uint8_t> JpegRoundTrip(ConstImageView picture) {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&data, &size);
    if (!stream) return {};
    const bool encoded = codec::EncodeJpeg(stream, picture, JpegSaveOptions{100, false});
    std::fclose(stream);
    std::vector<uint8_t> file;
    if (encoded && data) file.assign(data, data + size);
    std::free(data);
    if (file.empty()) return {};
    std::unique_ptr<codec::ImageDecoder> decoder = codec::OpenJpegDecoder(std::move(file));
    if (!decoder || decoder->width() != picture.width || decoder->height() != picture.height) return {};
    const ptrdiff_t stride = ZOvUrize::StrideOf(picture.width);
    std::vector<uint8_t> pixels(static_cast<size_t>(stride) * static_cast<size_t>(picture.height), 0);
    for (int32_t y = picture.height - 1; y >= 0; --y)
        if (!decoder->ReadRow(pixels.data() + y * stride)) return {};
    return pixels;
}

ConstImageView CurrentView(const ZOvUrize& image) {
    return {image.currentPixels, image.width, image.height, image.Stride(), true};
}

uint32_t PackColour(double red, double green, double blue) {
    return static_cast<uint32_t>(static_cast<int>(red)) | static_cast<uint32_t>(static_cast<int>(green)) << 8 |
           static_cast<uint32_t>(static_cast<int>(blue)) << 16;
}

bool Stop(const MosaicRunHooks& hooks) { return hooks.stopRequested && hooks.stopRequested(); }

MosaicRunResult Ended(MosaicRunResult result, MosaicRunOutcome outcome, const char* message = "") {
    result.outcome = outcome;
    result.message = message;
    return result;
}

MosaicRunResult Run(ZOvUrize& work, std::span<const int32_t> enabled, const MosaicFrameLoader& load,
                    const MosaicRunSettings& s, const MosaicRunHooks& hooks) {
    MosaicRunResult result;
    result.enabled.assign(enabled.begin(), enabled.end());
    const size_t frames = enabled.size();
    result.enabledAtStart = static_cast<int>(std::count_if(enabled.begin(), enabled.end(), [](int32_t e) { return e != 0; }));
    if (frames == 0) return Ended(std::move(result), MosaicRunOutcome::Refused, kNoFrames);
    if (result.enabledAtStart == 0) return Ended(std::move(result), MosaicRunOutcome::Refused, kNoEnabledFrame);
    if (!WholeCells(s)) return Ended(std::move(result), MosaicRunOutcome::Refused, kBadCells);
    if (s.tileChoice < 0 || s.tileChoice > 2) return Ended(std::move(result), MosaicRunOutcome::Refused, kBadChoice);
    const uint8_t* picture = work.currentPixels ? work.currentPixels : work.basePixels;
    if (!picture || work.width <= 0 || work.height <= 0)
        return Ended(std::move(result), MosaicRunOutcome::Refused, kNoPicture);

    result.useCounts.assign(frames, 0);
    const int cw = s.cellWidth, ch = s.cellHeight;
    const int cols = s.mosaicWidth / cw, rows = s.mosaicHeight / ch;

    // Tiles: every frame, enabled or not, reduced to the cell size and measured.
    std::vector<Tile> tiles(frames);
    for (size_t i = 0; i < frames; ++i) {
        if (Stop(hooks)) return Ended(std::move(result), MosaicRunOutcome::Stopped, kStopped);
        if (hooks.frameStarted) hooks.frameStarted(i);
        ZOvUrize frame;
        std::string refusal;
        if (!load(i, frame, &refusal) || !frame.currentPixels) {
            // A load that failed because the run was being stopped disables nothing.
            if (Stop(hooks)) return Ended(std::move(result), MosaicRunOutcome::Stopped, kStopped);
            result.enabled[i] = 0;
            for (std::vector<double>* m : {&result.tileMeans.red, &result.tileMeans.green, &result.tileMeans.blue})
                m->push_back(0.0);
            result.notes.push_back(kNotLoaded + (refusal.empty() ? std::to_string(i) : refusal));
            continue;
        }
        if (frame.width > cw && frame.height > ch)
            frame.ResizeAreaAverage(cw, ch);
        else
            frame.ResizeBilinearTile(cw, ch);
        frame.ComputeAverageColor();
        result.tileMeans.red.push_back(frame.averageRed);
        result.tileMeans.green.push_back(frame.averageGreen);
        result.tileMeans.blue.push_back(frame.averageBlue);
        if (frame.width != cw || frame.height != ch || !frame.currentPixels)
            return Ended(std::move(result), MosaicRunOutcome::Failed, kTileFailed);
        tiles[i].pixels = JpegRoundTrip(CurrentView(frame));
        if (tiles[i].pixels.empty()) return Ended(std::move(result), MosaicRunOutcome::Failed, kTileFailed);
    }
    if (std::none_of(result.enabled.begin(), result.enabled.end(), [](int32_t e) { return e != 0; }))
        return Ended(std::move(result), MosaicRunOutcome::Refused, kNoFrameLoads);

    // The run's own copy of the work picture.
    ZOvUrize image;
    image.ReplaceCurrentAtSize(work.width, work.height, PixelBufferPtr(NewCopyOf(picture, work.BufferSize())));

    // Background: each channel's range squeezed toward the one the tiles cover, then
    // the whole picture pulled toward the tiles' mean colour.
    const TileMeans& tm = result.tileMeans;
    const std::span<const int32_t> usable(result.enabled);
    if (s.correctBackground) {
        const std::vector<double>* channels[] = {&tm.red, &tm.green, &tm.blue};
        for (int c = 1; c <= 3; ++c) {
            const double lo = SmallestOfEnabled(*channels[c - 1], usable);
            const double hi = LargestOfEnabled(*channels[c - 1], usable);
            image.MapChannelLevels(0.0f, 255.0f, static_cast<float>(-lo), static_cast<float>(510.0 - hi), c,
                                   s.backgroundStrength);
        }
        image.ShiftTowardColor(PackColour(MeanOfEnabled(tm.red, usable), MeanOfEnabled(tm.green, usable),
                                          MeanOfEnabled(tm.blue, usable)),
                               s.backgroundStrength);
    }
    image.ResizeBilinearTile(s.mosaicWidth, s.mosaicHeight);
    if (image.width != s.mosaicWidth || image.height != s.mosaicHeight || !image.currentPixels)
        return Ended(std::move(result), MosaicRunOutcome::Failed, kBadCells);
    MakeWritable(image.currentPixels, image.BufferSize());
    const ptrdiff_t stride = image.Stride();

    // Cell means, bottom band first.
    const double cellPixels = static_cast<double>(cw) * ch;
    for (int band = 0; band < rows; ++band) {
        if (Stop(hooks)) return Ended(std::move(result), MosaicRunOutcome::Stopped, kStopped);
        for (int col = 0; col < cols; ++col) {
            double blue = 0, green = 0, red = 0;
            for (int y = 0; y < ch; ++y) {
                const uint8_t* p = image.currentPixels + (static_cast<ptrdiff_t>(band) * ch + y) * stride +
                                   static_cast<ptrdiff_t>(col) * cw * 3;
                for (int x = 0; x < cw; ++x, p += 3) {
                    blue += p[0];
                    green += p[1];
                    red += p[2];
                }
            }
            result.cellMeans.red.push_back(red / cellPixels);
            result.cellMeans.green.push_back(green / cellPixels);
            result.cellMeans.blue.push_back(blue / cellPixels);
        }
    }

    // Placement, top row of cells first.
    EffectRandom random(0);
    int next = 0;
    const MatchWeights weights{s.redWeight, s.greenWeight, s.blueWeight, s.candidateCount};
    std::vector<double> costs;
    std::vector<int> candidates;
    const ptrdiff_t tileStride = ZOvUrize::StrideOf(cw);
    std::vector<uint8_t> tinted(static_cast<size_t>(tileStride) * static_cast<size_t>(ch), 0);
    const int64_t cells = static_cast<int64_t>(cols) * rows;
    for (int band = rows - 1; band >= 0; --band) {
        if (Stop(hooks)) return Ended(std::move(result), MosaicRunOutcome::Stopped, kStopped);
        for (int col = 0; col < cols; ++col) {
            const size_t k = static_cast<size_t>(band) * static_cast<size_t>(cols) + static_cast<size_t>(col);
            const double r = result.cellMeans.red[k], g = result.cellMeans.green[k], b = result.cellMeans.blue[k];
            int t = -1;
            switch (s.tileChoice) {
            case 0: t = BestTileIndex(r, g, b, tm, usable, weights, random, costs, candidates); break;
            case 1: t = WholeRangeIndex(usable, result.enabledAtStart, cells, static_cast<int64_t>(result.cellTiles.size())); break;
            default: t = NextInListOrder(usable, next); break;
            }
            if (t < 0) return Ended(std::move(result), MosaicRunOutcome::Failed, kNoEnabledFrame);
            result.cellTiles.push_back(t);
            ++result.useCounts[static_cast<size_t>(t)];
            const uint8_t* tile = tiles[static_cast<size_t>(t)].pixels.data();
            if (s.correctTiles) {
                ShiftTowardColor(ConstImageView{tile, cw, ch, tileStride, true},
                                 ImageView{tinted.data(), cw, ch, tileStride, true}, PackColour(r, g, b),
                                 s.tileStrength);
                tile = tinted.data();
            }
            for (int y = 0; y < ch; ++y)
                std::memcpy(image.currentPixels + (static_cast<ptrdiff_t>(band) * ch + y) * stride +
                                static_cast<ptrdiff_t>(col) * cw * 3,
                            tile + y * tileStride, static_cast<size_t>(cw) * 3);
            if (hooks.cellPlaced) hooks.cellPlaced(rows - 1 - band, col, t);
        }
    }

    PixelBufferPtr mosaic(image.currentPixels);
    image.currentPixels = nullptr;
    work.ReplaceCurrentAtSize(s.mosaicWidth, s.mosaicHeight, std::move(mosaic));
    result.outcome = MosaicRunOutcome::Done;
    return result;
}

}  // namespace

MosaicRunResult RunPhotoMosaic(ZOvUrize& work, std::span<const int32_t> enabled, const MosaicFrameLoader& load,
                               const MosaicRunSettings& settings, const MosaicRunHooks& hooks) {
    // The work image is replaced only at the very end, so running out of memory on
    // the way leaves it as it was.
    try {
        return Run(work, enabled, load, settings, hooks);
    } catch (const std::bad_alloc&) {
        MosaicRunResult result;
        result.enabled.assign(enabled.begin(), enabled.end());
        return Ended(std::move(result), MosaicRunOutcome::Failed, kOutOfMemory);
    }
}

MosaicFrameLoader LoadFramesFrom(std::vector<std::string> paths) {
    return [paths = std::move(paths)](size_t frame, ZOvUrize& into, std::string* refusal) {
        if (frame >= paths.size()) return false;
        std::string why;
        if (into.LoadFile(paths[frame], &why)) return true;
        if (refusal) *refusal = paths[frame] + (why.empty() ? "" : ": " + why);
        return false;
    };
}

}  // namespace tools

namespace tools {

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

}  // namespace

std::vector<std::string> FrameFilesIn(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::pair<std::string, std::string>> names;  // (lower-case name, name)
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const std::string lower = Lower(name);
        std::error_code kindError;
        if (name.empty() || name[0] == '.' || !it->is_regular_file(kindError)) continue;
        if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".jpg") != 0) continue;
        names.emplace_back(lower, name);
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> paths;
    for (const auto& [lower, name] : names) paths.push_back((fs::path(folder) / name).string());
    return paths;
}

}  // namespace tools
