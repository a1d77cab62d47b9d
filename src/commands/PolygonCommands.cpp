// Polygon cells: glass, pyramids, regular and random polygons, hex-lattice patterns.
// The pyramid's block sliders count in fours; the random polygons take their rows from
// the photo's proportions; the patterns pass Radius / Interval as the size ratio, and
// the two honeycombs Radius as the spacing with the ratio 1.1 and the light at the
// centre. The background goes over as three bytes, red first.
#include "commands/FamilyTables.h"
#include "image/ZOvUrize.h"

namespace {

// Template ids named by the rows' dialog fields; the sphere dialog serves seven rows and the
// polygon-mosaic dialog three.
constexpr int kGlassDlg = 156;
constexpr int kPyramidDlg = 161;
constexpr int kRandomPolygonDlg = 182;
constexpr int kSphereDlg = 185;
constexpr int kPolygonMosaicDlg = 186;

// The random polygons' rows: as many as keep the cells about square.
int64_t RandomRows(const ZOvUrize& im, int fineness) {
    // The product is formed in 64 bits before the integer division, and a zero width gives 0 rows
    // instead of a division. Example: fineness 20 on a 400 x 300 photo gives 20 * 300 / 400 = 15
    // rows.
    return im.width > 0 ? int64_t(fineness) * im.height / im.width : 0;
}

// Both sides are converted to double first, so radius 12 over interval 16 gives 0.75 and not the
// integer 0.
double Ratio(const SphereValues& v) { return double(v.radius) / double(v.interval); }

// The background colour's bytes (0x00BBGGRR).
struct Background {
    uint8_t r, g, b;
};
// Red is the low byte and the top byte is dropped: 0x00336699 gives r 0x99, g 0x66, b 0x33.
Background SplitColour(uint32_t colour) {
    return {uint8_t(colour & 0xFF), uint8_t((colour >> 8) & 0xFF), uint8_t((colour >> 16) & 0xFF)};
}

}  // namespace

std::vector<EditorCommand> PolygonCommands() {
    using F = CommandForm;
    using Sphere = SphereValues;
    // One pass over the photo's rows plus fineness steps for each random row. For the 400 x 300
    // example with fineness 20, that is 300 + 20 * 15 = 600.
    const auto randomTotal = [](const ZOvUrize& im, const RandomPolygonValues& v) {
        return int64_t(im.height) + int64_t(v.fineness) * RandomRows(im, v.fineness);
    };
    // The sphere dialog's modes do not follow row order: the raised rounds use 3 and the patterned
    // spheres 2, while the patterned discs and the two honeycombs use 4, 5 and 6.
    return {
        {.id = 32940, .menuPath = "フィルタ|モザイク|ランダムな三角形", .caption = "ランダムな三角形",
         .form = F::Guarded, .dialog = kRandomPolygonDlg, .mode = 0, .effect = "MosaicRandomTriangles",
         .call =
             [](ZOvUrize& im, const RandomPolygonValues& v) {
                 // The row count is narrowed to int for the member; it comes from the same
                 // RandomRows as the progress total, so the two agree.
                 im.MosaicRandomTriangles(v.fineness, int(RandomRows(im, v.fineness)));
             },
         .progressTotal = randomTotal},
        {.id = 32941, .menuPath = "フィルタ|モザイク|ランダムな四角形", .caption = "ランダムな四角形",
         .form = F::Guarded, .dialog = kRandomPolygonDlg, .mode = 1, .effect = "MosaicRandomRects",
         .call =
             [](ZOvUrize& im, const RandomPolygonValues& v) {
                 // The same split as the triangles; only the member differs.
                 im.MosaicRandomRects(v.fineness, int(RandomRows(im, v.fineness)));
             },
         .progressTotal = randomTotal},
        {.id = 32957, .menuPath = "フィルタ|モザイク|正三角形", .caption = "正三角形", .form = F::Open,
         .dialog = kPolygonMosaicDlg, .mode = 0, .effect = "MosaicTriangles",
         .call = [](ZOvUrize& im, const PolygonMosaicValues& v) { im.MosaicTriangles(v.sideLength); }},
        {.id = 32958, .menuPath = "フィルタ|モザイク|ひし形", .caption = "ひし形", .form = F::Open,
         .dialog = kPolygonMosaicDlg, .mode = 1, .effect = "MosaicDiamonds",
         .call = [](ZOvUrize& im, const PolygonMosaicValues& v) { im.MosaicDiamonds(v.sideLength); }},
        {.id = 32959, .menuPath = "フィルタ|モザイク|正六角形", .caption = "正六角形", .form = F::Open,
         .dialog = kPolygonMosaicDlg, .mode = 2, .effect = "MosaicHexagons",
         .call = [](ZOvUrize& im, const PolygonMosaicValues& v) { im.MosaicHexagons(v.sideLength); }},
        {.id = 32867, .menuPath = "フィルタ|ガラス|ガラス効果", .caption = "ガラス効果", .form = F::Open,
         .dialog = kGlassDlg, .effect = "GlassTriangles", .otherEffects = {"GlassDiamonds", "GlassHexagons"},
         .call =
             [](ZOvUrize& im, const GlassValues& v) {
                 // A shape outside 0..2 calls no member.
                 if (v.shape == 0)
                     im.GlassTriangles(v.width, v.length);
                 else if (v.shape == 1)
                     im.GlassDiamonds(v.width, v.length);
                 else if (v.shape == 2)
                     im.GlassHexagons(v.width, v.length);
             }},
        {.id = 32872, .menuPath = "フィルタ|ガラス|四角錘", .caption = "四角錘", .form = F::Open,
         .dialog = kPyramidDlg, .effect = "GlassPyramids",
         .call =
             [](ZOvUrize& im, const PyramidValues& v) {
                 // Only the block sizes are scaled; the centre goes over as the dialog gives it.
                 im.GlassPyramids(Scaled(v.blockWidth, 4), Scaled(v.blockLength, 4), v.centerX, v.centerY);
             }},
        {.id = 32960, .menuPath = "フィルタ|パターン|円板", .caption = "円板", .form = F::Open, .dialog = kSphereDlg,
         .mode = 0, .effect = "TileDiscs",
         .call =
             [](ZOvUrize& im, const Sphere& v) {
                 // The discs take the interval, the ratio and the background, but no shade,
                 // brightness or light position.
                 const Background c = SplitColour(v.backColor);
                 im.TileDiscs(v.interval, Ratio(v), c.r, c.g, c.b);
             }},
        {.id = 32961, .menuPath = "フィルタ|パターン|球", .caption = "球", .form = F::Open, .dialog = kSphereDlg,
         .mode = 1, .effect = "TileSpheres",
         .call =
             [](ZOvUrize& im, const Sphere& v) {
                 const Background c = SplitColour(v.backColor);
                 // The spheres add the dialog's shade, brightness and light position to what the
                 // discs take.
                 im.TileSpheres(v.interval, v.shade, v.brightness, Ratio(v), c.r, c.g, c.b, v.lightPosition);
             }},
        {.id = 32962, .menuPath = "フィルタ|パターン|丸く盛上げる", .caption = "丸く盛上げる", .form = F::Open,
         .dialog = kSphereDlg, .mode = 3, .effect = "TileRaisedRounds",
         .call =
             [](ZOvUrize& im, const Sphere& v) { im.TileRaisedRounds(v.interval, v.shade, v.brightness, Ratio(v)); }},
        {.id = 32963, .menuPath = "フィルタ|パターン|柄入りの球", .caption = "柄入りの球", .form = F::Open,
         .dialog = kSphereDlg, .mode = 2, .effect = "TilePatternedSpheres",
         .call =
             [](ZOvUrize& im, const Sphere& v) {
                 const Background c = SplitColour(v.backColor);
                 // The same arguments as the plain spheres; only the member differs.
                 im.TilePatternedSpheres(v.interval, v.shade, v.brightness, Ratio(v), c.r, c.g, c.b, v.lightPosition);
             }},
        {.id = 32964, .menuPath = "フィルタ|パターン|柄入りの円板", .caption = "柄入りの円板", .form = F::Open,
         .dialog = kSphereDlg, .mode = 4, .effect = "TilePatternedDiscs",
         .call =
             [](ZOvUrize& im, const Sphere& v) {
                 const Background c = SplitColour(v.backColor);
                 // The same arguments as the plain discs.
                 im.TilePatternedDiscs(v.interval, Ratio(v), c.r, c.g, c.b);
             }},
        {.id = 32965, .menuPath = "フィルタ|パターン|蜂の巣", .caption = "蜂の巣", .form = F::Open,
         .dialog = kSphereDlg, .mode = 5, .effect = "TileSpheres",
         .call =
             [](ZOvUrize& im, const Sphere& v) {
                 const Background c = SplitColour(v.backColor);
                 // The honeycomb reuses TileSpheres with Radius in the interval's place and a
                 // fixed ratio and light position instead of the dialog's. The dialog's Interval
                 // and light position are not read.
                 im.TileSpheres(v.radius, v.shade, v.brightness, 1.1, c.r, c.g, c.b, 0);
             }},
        {.id = 32966, .menuPath = "フィルタ|パターン|柄入りの蜂の巣", .caption = "柄入りの蜂の巣", .form = F::Open,
         .dialog = kSphereDlg, .mode = 6, .effect = "TilePatternedSpheres",
         .call =
             [](ZOvUrize& im, const Sphere& v) {
                 const Background c = SplitColour(v.backColor);
                 // The same substitution as the plain honeycomb, applied to TilePatternedSpheres.
                 im.TilePatternedSpheres(v.radius, v.shade, v.brightness, 1.1, c.r, c.g, c.b, 0);
             }},
    };
}
