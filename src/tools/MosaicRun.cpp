#include "tools/MosaicRun.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include <unistd.h>

#include "effects/Parallel.h"
#include "effects/geometry/SizeLimits.h"
#include "image/Codec.h"
#include "image/PictureFile.h"
#include "image/PixelBuffers.h"
#include "image/Random.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"
#include "resources/Strings.h"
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
constexpr const char* kNoTileLoads = "読み込めるタイルがありません。";
constexpr const char* kTileNotRead = "タイルを読み込めません: ";
constexpr const char* kTileNotWritten = "タイルを書き込めません: ";
constexpr const char* kNotLoaded = "フレームを読み込めません: ";
constexpr const char* kStopped = "処理を中止しました。";

// The settings give whole cells within the picture limits.
bool CellsTileTheMosaic(const MosaicRunSettings& s) {
    return s.cellWidth > 0 && s.cellHeight > 0 && s.mosaicWidth >= s.cellWidth && s.mosaicHeight >= s.cellHeight &&
           s.mosaicWidth % s.cellWidth == 0 && s.mosaicHeight % s.cellHeight == 0 &&
           geometry::FitsInMemory(s.mosaicWidth, s.mosaicHeight);
}

// The picture as a JPEG file's bytes at quality 100 (baseline), made in memory.
// Empty when the encoder fails.
std::vector<uint8_t> EncodeTile(ConstImageView picture) {
    char* data = nullptr;
    size_t size = 0;
    std::FILE* stream = open_memstream(&data, &size);
    if (!stream) return {};
    const bool encoded = codec::EncodeJpeg(stream, picture, JpegSaveOptions{100, false});
    std::fclose(stream);
    std::vector<uint8_t> file;
    if (encoded && data) file.assign(data, data + size);
    std::free(data);
    return file;
}

// A tile's JPEG bytes decoded into `pixels`: bottom-up rows of the cell width's
// stride, padding zero. False when they do not decode to a picture of the cell's size.
bool DecodeTile(std::vector<uint8_t> file, int32_t width, int32_t height, std::vector<uint8_t>& pixels) {
    if (file.empty()) return false;
    std::unique_ptr<codec::ImageDecoder> decoder = codec::OpenJpegDecoder(codec::MemorySource(std::move(file)));
    if (!decoder || decoder->width() != width || decoder->height() != height) return false;
    const ptrdiff_t stride = ZOvUrize::StrideOf(width);
    pixels.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
    for (int32_t y = height - 1; y >= 0; --y)
        if (!decoder->ReadRow(pixels.data() + y * stride)) return false;
    return true;
}

// Where the tiles live between preparation and placement: decoded in memory, or, when
// they would take more than the memory allowed them, as their JPEG files in the
// folder (named by frame index), decoded for each cell. The files go with the store.
class TileStore {
public:
    TileStore(size_t frames, int cw, int ch, const MosaicTileStorage& storage) : cw_(cw), ch_(ch), decoded_(frames) {
        const uint64_t tileBytes = static_cast<uint64_t>(ZOvUrize::StrideOf(cw)) * static_cast<uint64_t>(ch);
        uint64_t allowed = storage.memoryBytes;
        if (allowed == 0) {
            const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
            allowed = pages > 0 && pageSize > 0 ? static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / 4
                                                : UINT64_MAX;
        }
        if (tileBytes * frames > allowed) {
            std::filesystem::path folder = storage.folder;
            if (folder.empty()) {
                // A folder of the run's own (mode 0700), so that no other process
                // shares or plants the names.
                std::error_code error;
                const std::string pattern =
                    (std::filesystem::temp_directory_path(error) / "sorvane-mosaic-XXXXXX").string();
                std::string made = pattern;
                if (!error && mkdtemp(made.data())) ownFolder_ = made;
                // Without it the tiles are written to the pattern's name, which fails
                // and names it.
                folder = ownFolder_.empty() ? pattern : ownFolder_;
            }
            for (size_t i = 0; i < frames; ++i)
                files_.push_back((folder / ("mmp_" + std::to_string(i) + ".tmp")).string());
            written_.assign(frames, 0);
        }
    }
    ~TileStore() {
        std::error_code ignored;
        for (size_t i = 0; i < written_.size(); ++i)
            if (written_[i]) std::filesystem::remove(files_[i], ignored);
        if (!ownFolder_.empty()) std::filesystem::remove(ownFolder_, ignored);
    }
    TileStore(const TileStore&) = delete;
    TileStore& operator=(const TileStore&) = delete;

    bool InFiles() const { return !files_.empty(); }
    const std::string& FileOf(size_t frame) const { return files_[frame]; }

    // Keeps frame's tile; false when it could not be made or written. Touches only
    // the frame's own entries: different frames may be put from different threads.
    bool Put(size_t frame, ConstImageView tile) {
        std::vector<uint8_t> file = EncodeTile(tile);
        if (file.empty()) return false;
        if (!InFiles()) return DecodeTile(std::move(file), cw_, ch_, decoded_[frame]);
        written_[frame] = 1;
        std::ofstream out(files_[frame], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        out.close();
        return !out.fail();
    }

    // The frame's tile pixels; null when its file no longer reads or decodes.
    const uint8_t* Get(size_t frame) {
        if (!InFiles()) return decoded_[frame].data();
        std::ifstream in(files_[frame], std::ios::binary);
        std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return DecodeTile(std::move(file), cw_, ch_, scratch_) ? scratch_.data() : nullptr;
    }

private:
    int cw_, ch_;
    std::vector<std::vector<uint8_t>> decoded_;
    std::vector<std::string> files_;
    std::vector<uint8_t> written_;  // a byte per frame, not bits that threads would share
    std::vector<uint8_t> scratch_;
    std::string ownFolder_;
};

// What preparing one frame gave.
struct PreparedFrame {
    enum class State : uint8_t { NotLoaded, Kept, NotKept } state = State::NotLoaded;
    std::string refusal;
    MeanColour mean;
};

// Frame i loaded, reduced to the cell size, measured and kept in `tiles`. Touches
// nothing shared but the frame's own entry of `tiles`, and lets no window events
// through, so frames may be prepared on several threads at once.
PreparedFrame PrepareFrame(size_t i, const MosaicFrameLoader& load, int cw, int ch, TileStore& tiles) {
    PreparedFrame p;
    ZOvUrize frame;
    // Whatever keeps a frame from loading, running out of memory included, disables
    // that frame alone.
    bool loaded = false;
    try {
        loaded = load(i, frame, &p.refusal);
    } catch (const std::bad_alloc&) {
        if (p.refusal.empty()) p.refusal = std::to_string(i) + ": " + kMsgOutOfMemory;
    } catch (const std::exception& e) {
        if (p.refusal.empty()) p.refusal = std::to_string(i) + ": " + e.what();
    }
    if (!loaded || !frame.currentPixels || frame.width <= 0 || frame.height <= 0) return p;
    p.state = PreparedFrame::State::NotKept;
    const ptrdiff_t stride = ZOvUrize::StrideOf(cw);
    std::vector<uint8_t> tile(static_cast<size_t>(stride) * static_cast<size_t>(ch), 0);
    const ConstImageView picture{frame.currentPixels, frame.width, frame.height, frame.Stride(), true};
    const ImageView reduced{tile.data(), cw, ch, stride, true};
    // A frame at most as wide or as high as a cell is blended, however large the other
    // way.
    if (frame.width > cw && frame.height > ch)
        ResizeAreaAverage(picture, reduced);
    else
        ResizeBilinearTile(picture, reduced);
    p.mean = MeanColourOf(reduced);
    if (tiles.Put(i, reduced)) p.state = PreparedFrame::State::Kept;
    return p;
}

// Lets window events through once per row of the background's passes.
RowProgress PumpEachRow() {
    return +[](int) { PumpMessages(); };
}

bool Stop(const MosaicRunHooks& hooks) { return hooks.stopRequested && hooks.stopRequested(); }

MosaicRunResult Ended(MosaicRunResult result, MosaicRunOutcome outcome, const char* message = "") {
    result.outcome = outcome;
    result.message = message;
    return result;
}

MosaicRunResult Run(ZOvUrize& work, std::span<const int32_t> enabled, const MosaicFrameLoader& load,
                    const MosaicRunSettings& s, const MosaicRunHooks& hooks, const MosaicTileStorage& storage) {
    MosaicRunResult result;
    result.enabled.assign(enabled.begin(), enabled.end());
    const size_t frames = enabled.size();
    result.enabledAtStart = static_cast<int>(std::count_if(enabled.begin(), enabled.end(), [](int32_t e) { return e != 0; }));
    if (frames == 0) return Ended(std::move(result), MosaicRunOutcome::Refused, kNoFrames);
    if (result.enabledAtStart == 0) return Ended(std::move(result), MosaicRunOutcome::Refused, kNoEnabledFrame);
    if (!CellsTileTheMosaic(s)) return Ended(std::move(result), MosaicRunOutcome::Refused, kBadCells);
    if (s.tileChoice < 0 || s.tileChoice > 2) return Ended(std::move(result), MosaicRunOutcome::Refused, kBadChoice);
    const uint8_t* picture = work.currentPixels ? work.currentPixels : work.basePixels;
    if (!picture || work.width <= 0 || work.height <= 0)
        return Ended(std::move(result), MosaicRunOutcome::Refused, kNoPicture);

    result.useCounts.assign(frames, 0);
    const int cw = s.cellWidth, ch = s.cellHeight;
    const int cols = s.mosaicWidth / cw, rows = s.mosaicHeight / ch;

    // Tiles: every frame, enabled or not, reduced to the cell size and measured. With
    // a loader that allows it, a batch of frames at a time goes to the runner's threads
    // (a frame a band, so the calling thread reports after each frame of its own),
    // and the batch's results are taken in list order.
    TileStore tiles(frames, cw, ch, storage);
    const size_t batch = load.AnyThread() ? 8 * static_cast<size_t>(std::max(1, effect::ParallelThreads())) : 1;
    std::vector<PreparedFrame> prepared(batch);
    size_t stepped = 0;  // frames whose step has said go on
    auto step = [&](int) {
        if (Stop(hooks)) return false;
        if (hooks.frameStarted) hooks.frameStarted(stepped);
        ++stepped;
        return true;
    };
    for (size_t first = 0; first < frames; first += batch) {
        const size_t count = std::min(batch, frames - first);
        const auto prepare = [&](int32_t from, int32_t end) {
            for (int32_t j = from; j < end; ++j)
                prepared[static_cast<size_t>(j)] = PrepareFrame(first + static_cast<size_t>(j), load, cw, ch, tiles);
        };
        bool going = true;
        if (load.AnyThread())
            going = effect::ForEachRowBand(static_cast<int32_t>(count), step, prepare);
        else if ((going = step(1)))
            prepare(0, 1);
        if (!going) return Ended(std::move(result), MosaicRunOutcome::Stopped, kStopped);
        for (size_t j = 0; j < count; ++j) {
            const size_t i = first + j;
            PreparedFrame& p = prepared[j];
            if (p.state == PreparedFrame::State::NotLoaded) {
                // A load that failed because the run was being stopped disables nothing.
                if (Stop(hooks)) return Ended(std::move(result), MosaicRunOutcome::Stopped, kStopped);
                result.enabled[i] = 0;
                result.notes.push_back(kNotLoaded + (p.refusal.empty() ? std::to_string(i) : p.refusal));
            }
            result.tileMeans.red.push_back(p.mean.red);
            result.tileMeans.green.push_back(p.mean.green);
            result.tileMeans.blue.push_back(p.mean.blue);
            if (p.state == PreparedFrame::State::NotKept) {
                result = Ended(std::move(result), MosaicRunOutcome::Failed, kTileFailed);
                if (tiles.InFiles()) result.message = kTileNotWritten + tiles.FileOf(i);
                return result;
            }
        }
    }
    if (std::none_of(result.enabled.begin(), result.enabled.end(), [](int32_t e) { return e != 0; }))
        return Ended(std::move(result), MosaicRunOutcome::Refused, kNoFrameLoads);

    if (hooks.tilesPrepared) hooks.tilesPrepared();

    // Background: each channel's range squeezed toward the one the tiles cover, then
    // the whole picture pulled toward the tiles' mean colour, in one pass into a
    // picture of the run's own; then enlarged into the mosaic's picture. The work
    // picture itself is only read.
    const TileMeans& tm = result.tileMeans;
    const std::span<const int32_t> usable(result.enabled);
    const ConstImageView original{picture, work.width, work.height, work.Stride(), true};
    PixelBufferPtr corrected;
    if (s.correctBackground) {
        const std::vector<double>* channels[] = {&tm.red, &tm.green, &tm.blue};
        uint8_t levels[3][256];  // blue, green, red
        for (int c = 1; c <= 3; ++c) {
            const double lo = SmallestOfEnabled(*channels[c - 1], usable);
            const double hi = LargestOfEnabled(*channels[c - 1], usable);
            LevelsTable(0.0f, 255.0f, static_cast<float>(-lo), static_cast<float>(510.0 - hi), s.backgroundStrength,
                        levels[3 - c]);
        }
        corrected.reset(NewZeroedBuffer(work.BufferSize()));
        CorrectColours(original, ImageView{corrected.get(), work.width, work.height, work.Stride(), true}, levels,
                       PackColour(MeanOfEnabled(tm.red, usable), MeanOfEnabled(tm.green, usable),
                                  MeanOfEnabled(tm.blue, usable)),
                       s.backgroundStrength, PumpEachRow());
    }
    ZOvUrize image;
    const ptrdiff_t stride = ZOvUrize::StrideOf(s.mosaicWidth);
    {
        PixelBufferPtr enlarged(NewZeroedBuffer(static_cast<size_t>(stride) * static_cast<size_t>(s.mosaicHeight)));
        const ConstImageView background =
            corrected ? ConstImageView{corrected.get(), work.width, work.height, work.Stride(), true} : original;
        ResizeBilinearTile(background, ImageView{enlarged.get(), s.mosaicWidth, s.mosaicHeight, stride, true},
                           PumpEachRow());
        corrected.reset();
        image.ReplaceCurrentAtSize(s.mosaicWidth, s.mosaicHeight, std::move(enlarged));
    }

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
    if (hooks.placementStarted) hooks.placementStarted(image);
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
            // A tile whose file no longer reads disables its frame, and the cell is
            // chosen again the same way.
            int t = -1;
            const uint8_t* tile = nullptr;
            while (!tile) {
                switch (s.tileChoice) {
                case 0: t = BestTileIndex(r, g, b, tm, usable, weights, random, costs, candidates); break;
                case 1:
                    t = WholeRangeIndex(usable, result.enabledAtStart, cells,
                                        static_cast<int64_t>(result.cellTiles.size()));
                    break;
                default: t = NextInListOrder(usable, next); break;
                }
                if (t < 0) return Ended(std::move(result), MosaicRunOutcome::Failed, kNoTileLoads);
                tile = tiles.Get(static_cast<size_t>(t));
                if (!tile) {
                    result.enabled[static_cast<size_t>(t)] = 0;
                    result.notes.push_back(kTileNotRead + tiles.FileOf(static_cast<size_t>(t)));
                }
            }
            result.cellTiles.push_back(t);
            ++result.useCounts[static_cast<size_t>(t)];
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
                               const MosaicRunSettings& settings, const MosaicRunHooks& hooks,
                               const MosaicTileStorage& storage) {
    // The work image is replaced only at the very end, so running out of memory on
    // the way leaves it as it was.
    try {
        return Run(work, enabled, load, settings, hooks, storage);
    } catch (const std::bad_alloc&) {
        MosaicRunResult result;
        result.enabled.assign(enabled.begin(), enabled.end());
        return Ended(std::move(result), MosaicRunOutcome::Failed, kMsgOutOfMemory);
    }
}

MosaicRunSettings RunSettingsOf(const MosaicSettings& m) {
    MosaicRunSettings s;
    s.cellWidth = m.CellWidth;
    s.cellHeight = m.CellHeight;
    s.mosaicWidth = m.MosaicWidth;
    s.mosaicHeight = m.MosaicHeight;
    s.tileChoice = m.TileChoice;
    s.candidateCount = m.CandidateCount;
    s.redWeight = m.RedWeight;
    s.greenWeight = m.GreenWeight;
    s.blueWeight = m.BlueWeight;
    s.correctBackground = m.CorrectBackground != 0;
    s.backgroundStrength = m.BackgroundCorrectStrength;
    s.correctTiles = m.CorrectTiles != 0;
    s.tileStrength = m.TileCorrectStrength;
    return s;
}

uint32_t PackColour(double red, double green, double blue) {
    return static_cast<uint32_t>(static_cast<int>(red)) | static_cast<uint32_t>(static_cast<int>(green)) << 8 |
           static_cast<uint32_t>(static_cast<int>(blue)) << 16;
}

bool DecodeFrame(std::unique_ptr<codec::ByteSource> file, ZOvUrize& into, std::string* refusal) {
    if (refusal) refusal->clear();
    try {
        codec::DeclaredSize tooLarge;
        const std::unique_ptr<codec::ImageDecoder> decoder = codec::OpenImageDecoder(std::move(file), &tooLarge);
        if (!decoder) {
            if (refusal && tooLarge.width > 0) *refusal = ZOvUrize::TooLargeMessage(tooLarge.width, tooLarge.height);
            return false;
        }
        const int32_t w = decoder->width(), h = decoder->height();
        const size_t stride = static_cast<size_t>(ZOvUrize::StrideOf(w)), rowBytes = static_cast<size_t>(w) * 3;
        PixelBufferPtr pixels(NewPixelBuffer(stride * static_cast<size_t>(h)));
        // The decoder gives the top row first; the buffer's rows run bottom-up.
        for (int32_t y = h - 1; y >= 0; --y) {
            uint8_t* row = pixels.get() + static_cast<size_t>(y) * stride;
            if (!decoder->ReadRow(row)) return false;
            std::memset(row + rowBytes, 0, stride - rowBytes);
        }
        into.ReplaceCurrentAtSize(w, h, std::move(pixels));
        return true;
    } catch (const std::bad_alloc&) {
        if (refusal) *refusal = kMsgOutOfMemory;
        return false;
    }
}

MosaicFrameLoader LoadFramesFrom(std::vector<std::string> paths) {
    const auto load = [paths = std::move(paths)](size_t frame, ZOvUrize& into, std::string* refusal) {
        if (frame >= paths.size()) return false;
        std::string why;
        try {
            FileProblem problem;
            std::unique_ptr<codec::ByteSource> file = OpenPictureFile(paths[frame], &problem);
            if (!file)
                why = FileProblemText(problem);
            else if (DecodeFrame(std::move(file), into, &why))
                return true;
        } catch (const std::bad_alloc&) {
            why = kMsgOutOfMemory;
        }
        if (refusal) *refusal = paths[frame] + (why.empty() ? "" : ": " + why);
        return false;
    };
    return MosaicFrameLoader(load, true);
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
