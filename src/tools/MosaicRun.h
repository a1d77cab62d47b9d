// The photo mosaic's run without a window: every frame reduced to the cell size and
// measured, the background pulled toward the frames' colours, enlarged to the
// mosaic's size and cut into cells, and each cell replaced by the tile of a frame
// chosen by colour or in list order, top row of cells first.
//
// The run works on pictures of its own: the frames are decoded into images of the
// run (never into the user's photo), and the work image is changed only when the
// mosaic is finished. A refusal, a stop or a failure leaves it as it was.
//
// Frames do not depend on each other: with a loader that allows it, they are loaded
// and reduced on the row-band runner's threads, and their results taken in list
// order, so the tiles, the means and the notes do not depend on the number of threads.
//
// Each tile goes once through JPEG at quality 100, the form the tiles have always
// been kept in between preparation and placement, and is then kept decoded in memory
// for the rest of the run: the same bytes, without decoding a file per cell. Only
// when the tiles would need more than a quarter of the physical memory do they stay
// as JPEG files, named by frame index, read back for each cell; a tile file that
// cannot be written ends the run, one that no longer reads disables its frame.
#pragma once

#include <cstdint>
#include <memory>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "image/ByteSource.h"
#include "tools/MosaicChoice.h"
#include "tools/MosaicSettings.h"

class ZOvUrize;

namespace tools {

// What the run reads of the mosaic's settings.
struct MosaicRunSettings {
    int cellWidth = 0, cellHeight = 0;
    // Whole cells: the mosaic is mosaicWidth / cellWidth cells wide.
    int mosaicWidth = 0, mosaicHeight = 0;
    // 0 best match by colour, 1 list order spread over the whole list, 2 list order
    // repeating.
    int tileChoice = 0;
    int candidateCount = 20;
    int redWeight = 50, greenWeight = 50, blueWeight = 50;
    bool correctBackground = true;
    int backgroundStrength = 100;
    bool correctTiles = false;
    int tileStrength = 100;
};

// The run's settings from those the settings dialog stores, field for field. A tile
// choice outside 0..2 (a dialog closed with no choice) is passed on as it is, for the
// run to refuse.
MosaicRunSettings RunSettingsOf(const MosaicSettings& settings);

// How frame i is decoded into an empty image of the run's own; false when it does not
// load, with the reason in `refusal` where there is one (a picture too large names
// its size).
using MosaicFrameLoad = std::function<bool(size_t frame, ZOvUrize& into, std::string* refusal)>;

// A frame loader, and whether the run may call it on the row-band runner's threads,
// several frames at once. One that may not is called on the calling thread, frame
// after frame, and may let window events through and poll for a stop; one that may
// must touch nothing but `into`, `refusal` and what it owns, and never the window
// side (the run asks stopRequested itself, once per frame). A lambda converts to a
// loader of the calling thread.
class MosaicFrameLoader {
public:
    MosaicFrameLoader() = default;
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, MosaicFrameLoader> &&
                 std::is_constructible_v<MosaicFrameLoad, F &&>)
    MosaicFrameLoader(F&& load, bool anyThread = false) : load_(std::forward<F>(load)), anyThread_(anyThread) {}

    bool operator()(size_t frame, ZOvUrize& into, std::string* refusal) const {
        return load_ && load_(frame, into, refusal);
    }
    bool AnyThread() const { return anyThread_; }

private:
    MosaicFrameLoad load_;
    bool anyThread_ = false;
};

struct MosaicRunHooks {
    // Asked once per frame while the tiles are prepared, after a frame that did not
    // load, and once per row of cells while the cells are measured and filled: true
    // stops the run.
    std::function<bool()> stopRequested;
    // A frame's tile is about to be prepared, or, when frames are prepared on several
    // threads, has just been: called in list order on the calling thread, after
    // stopRequested said go on.
    std::function<void(size_t frame)> frameStarted;
    // Every frame's tile is ready; the background correction begins.
    std::function<void()> tilesPrepared;
    // The cells are measured and the placement begins: `mosaic` is the enlarged
    // picture the tiles go into, to be shown (not changed) while the cells are filled.
    // It lives until the run returns.
    std::function<void(ZOvUrize& mosaic)> placementStarted;
    // A cell was filled: its screen row (from the top), column and frame.
    std::function<void(int row, int column, int frame)> cellPlaced;
};

// Where tiles go that do not fit in memory.
struct MosaicTileStorage {
    // The folder of the tile files (the program's private temp folder); empty for a
    // fresh folder of the run's own in the system temp folder, removed at its end.
    std::string folder;
    // The memory the decoded tiles may take; 0 for a quarter of the physical memory.
    uint64_t memoryBytes = 0;
};

enum class MosaicRunOutcome { Done, Refused, Stopped, Failed };

struct MosaicRunResult {
    MosaicRunOutcome outcome = MosaicRunOutcome::Refused;
    // Why the run refused or failed.
    std::string message;
    // One line per frame that did not load, naming its file (or its number), and per
    // tile file that no longer read.
    std::vector<std::string> notes;
    // The frames' flags after the run: a frame that did not load is disabled.
    std::vector<int32_t> enabled;
    int enabledAtStart = 0;
    std::vector<int32_t> useCounts;
    // Per frame (a frame that did not load holds 0).
    TileMeans tileMeans;
    // Per cell before any tile is placed: cell k = band x columns + column, bands
    // counted from the bottom of the picture.
    TileMeans cellMeans;
    // The frame of each cell in placement order: row from the top x columns + column.
    std::vector<int> cellTiles;
};

// The run on `work` (its current buffer) with the frames `enabled` lists (one flag
// per frame, nonzero for a frame that may fill cells). On Done the work image holds
// the mosaic, and its base, over and mask of the old size are gone. An empty frame
// list, no enabled frame, no enabled frame that loads, or settings that give no
// whole cells refuse with a message; nothing changes then, nor after a stop or a
// failure.
MosaicRunResult RunPhotoMosaic(ZOvUrize& work, std::span<const int32_t> enabled, const MosaicFrameLoader& load,
                               const MosaicRunSettings& settings, const MosaicRunHooks& hooks = {},
                               const MosaicTileStorage& storage = {});

// The colour a correction pulls toward, 0x00BBGGRR: each mean truncated toward zero.
uint32_t PackColour(double red, double green, double blue);

// The loader of frames kept as files: paths[i] read and decoded as LoadFile reads
// and decodes it (a refusal names the file and says why it was not read), on any
// thread: it lets no window events through.
MosaicFrameLoader LoadFramesFrom(std::vector<std::string> paths);

// A picture file, read where its decoder needs it, decoded into the current buffer of
// `into` as LoadFile decodes it, on any thread; false when they do not decode, with TooLargeMessage in
// `refusal` for a picture beyond the size limits, the out-of-memory message when the
// picture did not fit in memory (left empty otherwise).
bool DecodeFrame(std::unique_ptr<codec::ByteSource> file, ZOvUrize& into, std::string* refusal);

}  // namespace tools

namespace tools {

// The frames a folder gives, as the folder import adds them: every file whose name
// ends in ".jpg" in any case (hidden files left out), sorted by name with case
// ignored, as full paths. Empty when the folder cannot be read.
std::vector<std::string> FrameFilesIn(const std::string& folder);

}  // namespace tools
