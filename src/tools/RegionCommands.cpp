// The region tools' commands: mosaics, fills, inversion, spray and blurs inside the
// outline, each a row of the photo tools' table.
#include "image/ZOvUrize.h"
#include "resources/CommandIds.h"
#include "tools/PhotoToolTable.h"

namespace {

// The tile dialog's templates and modes, the spray and blur dialogs' (the region looks).
constexpr int kTileMosaicDialog = 150;
constexpr int kSprayDialog = 175;
constexpr int kBlurDialog = 137;

// Writes the tile width and length under section "mosaic". The normal and side-shifted mosaics
// write only these, and the other tile rows start from this list.
std::vector<ProfileSetting> TileSizes(const TileMosaicValues& v) {
    return {{"mosaic", "tile_width", v.tileWidth}, {"mosaic", "tile_length", v.tileLength}};
}

// The gapped mosaic's profile: value3 and value4 are stored under the zurashi keys, and the call
// passes the same two fields as the member's shift.
std::vector<ProfileSetting> TileGaps(const TileMosaicValues& v) {
    std::vector<ProfileSetting> s = TileSizes(v);
    s.push_back({"mosaic", "zurashi_width", v.value3});
    s.push_back({"mosaic", "zurashi_length", v.value4});
    return s;
}

// The chocolate and brick rows' profile: value3 under tile_depth and value4 under tile_noutan, the
// same fields BevelTiles hands the member as depth and shade.
std::vector<ProfileSetting> TileRelief(const TileMosaicValues& v) {
    std::vector<ProfileSetting> s = TileSizes(v);
    s.push_back({"mosaic", "tile_depth", v.value3});
    s.push_back({"mosaic", "tile_noutan", v.value4});
    return s;
}

std::vector<ProfileSetting> SprayDelta(const SprayValues& v) { return {{"spray", "delta", v.value1}}; }

std::vector<ProfileSetting> BlurStrength(const BlurValues& v) { return {{"bokashi", "gauss_ar", v.strength}}; }

// Every row is built here, so the struct's defaults hold for all of them: inOutline and
// addsHistory stay true and historyDetail stays empty. Each row therefore needs three outline
// points and adds a history row holding just its caption.
PhotoToolCommand Row(int id, const char* caption, int dialog, int mode, const char* effect, ProfileWrites profile,
                     PhotoToolCall call) {
    PhotoToolCommand c;
    c.id = id;
    c.caption = caption;
    c.dialog = dialog;
    c.mode = mode;
    c.effect = effect;
    c.profile = std::move(profile);
    c.call = std::move(call);
    return c;
}

// A row that asks the colour dialog, seeded from the profile colour of `key`.
PhotoToolCommand AskingColour(const char* key, PhotoToolCommand c) {
    // AskValues checks colourKey before the dialog number, so this row asks the colour dialog even
    // with dialog 0. Its call therefore takes ColourValues.
    c.colourKey = key;
    return c;
}

// The chocolate-bar (one phase) and brick (two) tiles: the shading lightens and darkens
// alike.
PhotoToolCall BevelTiles(int phases) {
    // phases is captured by value, so one factory serves both rows: BevelTiles(1) for chocolate
    // and BevelTiles(2) for brick.
    return [phases](PhotoToolTarget& t, const TileMosaicValues& v) {
        const short shade = static_cast<short>(v.value4);
        return t.image.RegionTileMosaic(t.region, t.box, v.tileWidth, v.tileLength, v.value3, shade, shade, phases);
    };
}

}  // namespace

std::vector<PhotoToolCommand> RegionToolRows() {
    // Listed in no id order. PhotoToolCommands merges these rows with the retouch rows and
    // stable-sorts them by id.
    return {
        Row(ID_REGION_MOSAIC, "ノーマルモザイク", kTileMosaicDialog, 1, "RegionMosaic", TileSizes,
            [](PhotoToolTarget& t, const TileMosaicValues& v) {
                // The lambda's parameter type chooses the struct ValuesReader reads through
                // DialogValues::As, so it must match the dialog's own struct.
                return t.image.RegionMosaic(t.region, t.box, v.tileWidth, v.tileLength);
            }),
        AskingColour("nuritubushi",
                     Row(ID_REGION_FILL_COLOR, "指定色で塗りつぶし", 0, 0, "RegionFillColor", {},
                         [](PhotoToolTarget& t, const ColourValues& v) {
                             return t.image.RegionFillColor(t.region, t.box, v.color);
                         })),
        Row(ID_REGION_INVERT, "反転", 0, 0, "RegionInvert", {},
            [](PhotoToolTarget& t, const DialogValues&) { return t.image.RegionInvert(t.region, t.box); }),
        Row(ID_REGION_FILL_AVERAGE, "最適色で塗りつぶし", 0, 0, "RegionFillAverage", {},
            [](PhotoToolTarget& t, const DialogValues&) { return t.image.RegionFillAverage(t.region, t.box); }),
        Row(ID_REGION_SHIFTED_MOSAIC, "横ずらしモザイク", kTileMosaicDialog, 2, "RegionShiftedMosaic", TileSizes,
            [](PhotoToolTarget& t, const TileMosaicValues& v) {
                // The same member as the gapped row with zero shift. The two rows differ only in
                // these arguments, their mode and their profile writes.
                return t.image.RegionShiftedMosaic(t.region, t.box, v.tileWidth, v.tileLength, 0, 0);
            }),
        Row(ID_REGION_GAPPED_MOSAIC, "見えそうで見えないモザイク", kTileMosaicDialog, 3, "RegionShiftedMosaic",
            TileGaps,
            [](PhotoToolTarget& t, const TileMosaicValues& v) {
                return t.image.RegionShiftedMosaic(t.region, t.box, v.tileWidth, v.tileLength, v.value3, v.value4);
            }),
        Row(ID_REGION_CHOCOLATE_MOSAIC, "板チョコモザイク", kTileMosaicDialog, 4, "RegionTileMosaic", TileRelief,
            BevelTiles(1)),
        Row(ID_REGION_BRICK_MOSAIC, "レンガモザイク", kTileMosaicDialog, 5, "RegionTileMosaic", TileRelief,
            BevelTiles(2)),
        Row(ID_REGION_SPRAY, "スプレー", kSprayDialog, 0, "RegionSpray", SprayDelta,
            [](PhotoToolTarget& t, const SprayValues& v) { return t.image.RegionSpray(t.region, t.box, v.value1); }),
        Row(ID_REGION_BLUR_HORIZONTAL, "水平ぼかし", kBlurDialog, 5, "RegionBlurHorizontal", BlurStrength,
            [](PhotoToolTarget& t, const BlurValues& v) {
                // The three blur rows share one dialog template and tell its looks apart by mode:
                // 5, 6 and 4. Each converts the integer strength to double for its member.
                return t.image.RegionBlurHorizontal(t.region, t.box, double(v.strength));
            }),
        Row(ID_REGION_BLUR_VERTICAL, "垂直ぼかし", kBlurDialog, 6, "RegionBlurVertical", BlurStrength,
            [](PhotoToolTarget& t, const BlurValues& v) {
                return t.image.RegionBlurVertical(t.region, t.box, double(v.strength));
            }),
        Row(ID_REGION_BLUR, "ぼかし", kBlurDialog, 4, "RegionBlur", BlurStrength,
            [](PhotoToolTarget& t, const BlurValues& v) { return t.image.RegionBlur(t.region, t.box, double(v.strength)); }),
    };
}
