// The photo mosaic's settings as one value: what the settings dialog edits and the
// mosaic run reads. The document keeps them for as long as the program runs; they are
// not kept in the profile. The helpers below are the sums the dialog and the run
// share, in 64-bit arithmetic wherever two sizes are multiplied.
#pragma once

#include <cstdint>
#include <string_view>

// How the run chooses a cell's frame.
enum MosaicTileChoice : int32_t {
    kTileChoiceBestMatch = 0,   // the frame whose tile mean is nearest the cell's
    kTileChoiceWholeList = 1,   // the enabled frames spread evenly over the cells (never offered)
    kTileChoiceListRepeat = 2,  // the enabled frames in list order, again from the top
};

struct MosaicSettings {
    // Ranges the dialog holds its values to.
    static constexpr int32_t kMinMosaicSide = 500;
    static constexpr int32_t kMaxMosaicSide = 10000;
    static constexpr int32_t kMinCellSide = 10;
    static constexpr int32_t kMaxCellSide = 500;
    static constexpr int32_t kMinStrength = 0;
    static constexpr int32_t kMaxStrength = 100;
    static constexpr int32_t kMinCandidates = 1;
    static constexpr int32_t kMaxCandidates = 100;
    static constexpr int32_t kMinWeight = 0;
    static constexpr int32_t kMaxWeight = 100;

    // Size of the finished mosaic and of one cell, in pixels (0: not chosen yet); after
    // RoundToWholeCells MosaicWidth = MosaicCols x CellWidth and MosaicHeight =
    // MosaicRows x CellHeight exactly.
    int32_t MosaicWidth = 0;
    int32_t MosaicHeight = 0;
    int32_t CellWidth = 0;
    int32_t CellHeight = 0;
    int32_t MosaicCols = 0;
    int32_t MosaicRows = 0;
    // 0 or 1.
    int32_t KeepMosaicAspect = 1;
    int32_t KeepCellAspect = 1;
    int32_t CorrectTiles = 0;
    int32_t CorrectBackground = 1;
    int32_t TileChoice = kTileChoiceBestMatch;
    // 0..100 each; CandidateCount 1..100, but never more than the frames (0 with none).
    int32_t TileCorrectStrength = 100;
    int32_t BackgroundCorrectStrength = 100;
    int32_t CandidateCount = 20;
    int32_t RedWeight = 50;
    int32_t GreenWeight = 50;
    int32_t BlueWeight = 50;

    bool operator==(const MosaicSettings&) const = default;
};

// Why the settings dialog refuses these sizes on OK, in its words, checking them in
// its order (the mosaic's width and height, then the cell's); nullptr when it takes
// them. A run whose sizes come from elsewhere (mosaic_run) refuses the same.
const char* MosaicSizeRefusal(int64_t mosaicWidth, int64_t mosaicHeight, int64_t cellWidth, int64_t cellHeight);

// Whole cells along a side: side / cell, truncating; 0 for a cell side below 1.
int32_t WholeCells(int32_t side, int32_t cell);
// Rounds the mosaic down to whole cells: MosaicCols and MosaicRows from the sizes, then
// the sizes from the cells.
void RoundToWholeCells(MosaicSettings& s);
// The candidate count the run may use: `count`, lowered to the number of frames.
int32_t ClampCandidateCount(int32_t count, int64_t frameCount);
// Cells of a mosaic of width x height with cells of cellWidth x cellHeight: whole cells
// down times whole cells across, in 64 bits; 0 when a cell side is 0.
int64_t MosaicCellCount(int64_t width, int64_t height, int64_t cellWidth, int64_t cellHeight);
// The partner side that keeps an aspect ratio: value x partnerOfBase / base, truncating,
// in 64 bits; 0 when base is 0.
int64_t AspectLinkedSide(int64_t value, int64_t base, int64_t partnerOfBase);
// A size typed into an edit, read as the C library's atoi reads it from the first nine
// characters: blanks, an optional sign, then the leading digits; 0 when there are none.
int64_t LeadingInteger(std::u16string_view text);
