// What each parameter dialog gives its command after OK: one plain struct per dialog,
// named after it, whose members carry the dialog's own value members (CBlurDlg::Strength
// is BlurValues::strength), and DialogValues, which holds whichever struct the dialog
// gave. The dialog classes fill their struct (Values() beside each class), the dialog
// factory's row reads it, and the command table's rows read it by name; no Qt here, so
// the table stays on the core library. Colours are 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

// CColorAdjustDlg (136): sliders 1066, 1067, 1068, whose meaning the mode gives (red,
// green, blue; hue, saturation, brightness; the gamma's tenths; ...), and the decimal
// text of the visible slider that changed last (CColorAdjustDlg::ValueText, UTF-8).
struct ColorAdjustValues {
    int value1 = 0, value2 = 0, value3 = 0;
    std::string valueText{};
};
// CBlurDlg (137).
struct BlurValues {
    int strength = 0;
};
// CUnsharpMaskDlg (138): sliders 1066 and 1067 (the flowing blur's angle and strength;
// the retouch tools' effect and strength), the strength factor 0.1 x value2 in single
// precision (CUnsharpMaskDlg::Factor), and the texts the dialog shows beside the two
// sliders (Label1, Label2, UTF-8; the flowing blur leaves label1 empty).
struct UnsharpMaskValues {
    int value1 = 0, value2 = 0;
    float factor = 0.0f;
    std::string label1{}, label2{};
};
// CCustomFilterDlg (139): the 11 x 11 grid, top row first, and its weight.
struct CustomFilterValues {
    std::vector<int> kernel{};
    int weight = 1;
};
// CContourDlg (162): the direction button checked (-1 none), sliders 1066 and 1067.
struct ContourValues {
    int direction = -1, sensitivity = 0, strength = 0;
};
// CShakeDlg (140).
struct ShakeValues {
    int direction = -1;
};
// CHistogramDlg (141): the input range and the channel (0 RGB, 1 R, 2 G, 3 B).
struct HistogramValues {
    int min = 0, max = 0, channel = -1;
};
// CToneDlg (143).
struct ToneValues {
    int value = 0;
};
// CAddNoiseDlg (144): 0 even, 1 random; the grid step or divisor; the block side.
struct AddNoiseValues {
    int noiseType = -1, roughness = 0, size = 0;
    uint32_t noiseColor = 0;
};
// CShiftShakeDlg (146).
struct ShiftShakeValues {
    int shiftX = 0, shiftY = 0;
};
// CBrightMaxMinDlg (147).
struct BrightMaxMinValues {
    int radius = 0, shape = -1;
};
// CBeadsDlg (148): the shade in tenths; type 0 single, 1 double.
struct BeadsValues {
    int radius = 0, light = 0, shade = 0, squareness = 0, type = -1;
};
// CCircleMosaicDlg (149).
struct CircleMosaicValues {
    int radius = 0, squareness = 0;
};
// CTileMosaicDlg (150): Value3 and Value4 by mode (bevel and light for the chocolate
// bar); feed 0 horizontal, 1 vertical.
struct TileMosaicValues {
    int tileWidth = 0, tileLength = 0, value3 = 0, value4 = 0, fraction = 0, feed = -1;
};
// CCylinderDlg (151): the shade in tenths; feed direction 0 horizontal, 1 vertical;
// roundness 0 along, 1 across.
struct CylinderValues {
    int width = 0, length = 0, light = 0, shade = 0, feed = 0, feedDirection = -1, roundness = -1;
};
// CCrystalDlg (152): the shade in tenths; type 0 up, 1 down.
struct CrystalValues {
    int radius = 0, light = 0, shade = 0, type = -1;
};
// CWeaveDlg (154): the type button 0..11.
struct WeaveValues {
    int radius = 0, light = 0, shade = 0, type = -1;
};
// CPaintingDlg (155).
struct PaintingValues {
    int radius = 0, rank = 0;
};
// CGlassDlg (156): shape 0 triangles, 1 diamonds, 2 hexagons.
struct GlassValues {
    int width = 0, length = 0, shape = -1;
};
// The glow dialogs (157 to 160): the radius, angles in whole degrees, the threshold.
struct LineGlowValues {
    int radius = 0, angle = 0, threshold = 0;
};
struct CrossGlowValues {
    int radius = 0, angle1 = 0, angle2 = 0, threshold = 0;
};
struct SnowGlowValues {
    int radius = 0, angle1 = 0, angle2 = 0, angle3 = 0, threshold = 0;
};
struct CloudValues {
    int radius = 0, threshold = 0;
};
// CPyramidDlg (161): block sizes in fours of pixels, the apex from the block's corner.
struct PyramidValues {
    int blockWidth = 0, blockLength = 0, centerX = 0, centerY = 0;
};
// CLightSourceDlg (174): the light's column and row, its size (the frame's width in the
// frame mode), its spread and colour.
struct LightSourceValues {
    int lightX = 0, lightY = 0, size = 0, spread = 0;
    uint32_t color = 0xFFFFFF;
};
// CSprayDlg (175): sliders 1066 and 1067, whose meaning the mode gives, and the drawing
// colour.
struct SprayValues {
    int value1 = 0, value2 = 0;
    uint32_t color = 0xFFFFFF;
};
// CMetalDlg (176).
struct MetalValues {
    int gloss = 0;
};
// CSketchDlg (178): the direction button checked (0..8 row by row from the top left,
// -1 none), sliders 1066 to 1070; what the last three mean depends on the mode
// (smoothing passes, pen pressure or spray size; brightness or density; sharpness).
struct SketchValues {
    int direction = -1, sensitivity = 0, strength = 0, vagueness = 0, density = 0, sharpness = 0;
};
// CLiquidDlg (177): the smoothing passes (the illustration's weight) and the gloss.
struct LiquidValues {
    int softness = 0, gloss = 0;
};
// CBlindDlg (179).
struct BlindValues {
    int width = 0, brightness = 0, brightness2 = 0;
};
// CButtonDlg (180).
struct ButtonValues {
    int height = 0, leftRight = 0, topBottom = 0;
};
// CWashiDlg (181).
struct WashiValues {
    int radius = 0, rank = 0, roughness = 0;
};
// CRandomPolygonDlg (182).
struct RandomPolygonValues {
    int fineness = 0;
};
// CSphereDlg (185): the light position 0 centre .. 6 lower left; the background colour.
struct SphereValues {
    int interval = 0, radius = 0, brightness = 0, shade = 0, lightPosition = 0;
    uint32_t backColor = 0;
};
// CPolygonMosaicDlg (186).
struct PolygonMosaicValues {
    int sideLength = 0;
};
// CTwoColorDlg (187): the two colours (as their byte copies give them), the base
// (0 white, 1 black) and the bias (the slider x 0.01).
struct TwoColorValues {
    uint32_t color1 = 0, color2 = 0;
    int base = -1;
    double bias = 0.0;
};
// CSingleHueFilterDlg (188).
struct SingleHueFilterValues {
    int hue = 0;
};
// CHueGradationDlg (190).
struct HueGradationValues {
    int baseHue = 0, interval = 0, sideLength = 0;
};
// CSprayMoveDlg (191): direction 0 right to left .. 5 from the point (centerX, centerY).
struct SprayMoveValues {
    int radius = 0, direction = 0, centerX = 0, centerY = 0;
};
// CResizeDlg (193): the new size; interpolation 0 nearest, 1 bilinear.
struct ResizeValues {
    int width = 0, height = 0, interpolation = -1;
};
// CPileDlg (195): the run length, shade x 10 (the random tiles' band thickness), the
// random tiles' shade x 10; gloss 0 with, 1 without.
struct PileValues {
    int value1 = 0, value2 = 0, value3 = 0, gloss = -1;
};
// CCleanReduceDlg (196): the new size and the colour the averages leave out.
struct CleanReduceValues {
    int width = 0, height = 0;
    uint32_t ignoreColor = 0xFFFFFF;
};
// CRollDlg (198).
struct RollValues {
    int shade = 0, angle = 0;
};
// The reduced-image factor, asked with the line-click sensitivity dialog (199).
struct ReducedImageFactorValues {
    int factor = 0;
};
// A colour: the document's fill dialog (132), or the colour dialog of the colour-keyed
// commands.
struct ColourValues {
    uint32_t color = 0xFFFFFF;
};

// The values one dialog gave, or none (a command without a dialog). A command reads
// them as the struct of its own dialog; asked for another dialog's struct, As throws
// std::logic_error, a fault of the command table that the test running every command
// finds.
class DialogValues {
public:
    using Held = std::variant<std::monostate, ColorAdjustValues, BlurValues, UnsharpMaskValues, CustomFilterValues,
                              ShakeValues, HistogramValues, ToneValues, AddNoiseValues, ShiftShakeValues,
                              BrightMaxMinValues, BeadsValues, CircleMosaicValues, TileMosaicValues, CylinderValues,
                              CrystalValues, WeaveValues, PaintingValues, GlassValues, LineGlowValues, CrossGlowValues,
                              SnowGlowValues, CloudValues, PyramidValues, LightSourceValues, SprayValues, MetalValues,
                              LiquidValues, SketchValues, ContourValues, BlindValues, ButtonValues, WashiValues,
                              RandomPolygonValues, SphereValues, PolygonMosaicValues, TwoColorValues,
                              SingleHueFilterValues, HueGradationValues, SprayMoveValues, ResizeValues, PileValues,
                              CleanReduceValues, RollValues, ReducedImageFactorValues, ColourValues>;

    DialogValues() = default;
    template <class Values>
        requires(!std::is_same_v<std::remove_cvref_t<Values>, DialogValues>)
    DialogValues(Values values) : held_(std::move(values)) {}

    template <class Values>
    bool Holds() const {
        return std::holds_alternative<Values>(held_);
    }
    bool Empty() const { return Holds<std::monostate>(); }

    template <class Values>
    const Values& As() const {
        if (const Values* v = std::get_if<Values>(&held_)) return *v;
        throw std::logic_error(std::string("dialog values read as ") + typeid(Values).name() + " but they are " +
                               std::visit([](const auto& v) { return typeid(v).name(); }, held_));
    }

private:
    Held held_;
};
