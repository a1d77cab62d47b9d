// The editor's commands as one table. Each row is what a command leaves open in the
// one frame that runs them all (CommandFrame.h): its id, its place in the editor menu,
// its caption, its form, its dialog and mode, the effect it calls with the dialog's
// values, its progress total and how the left pane is brought up to date. The table
// is plain data on the core library, so effect_run can list it and tests walk it
// without a display.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class ZOvUrize;

// The variants of the frame.
enum class CommandForm {
    Guarded,          // image test, dialog, the whole frame
    Open,             // the same without the image test (the enabling rule guards it)
    ActualSize,       // guarded, then back to 1:1 when the left pane shows the photo reduced
    ColourKeyed,      // the colour dialog from a profile colour instead of a parameter dialog
    ActualSizeColourKeyed,
    Scratch,          // the base rows kept in the scratch file around the effect
    ScratchReduced,   // as Scratch, without status texts or a history row
    Direct,           // acts on the layers: no state, no history row
    Empty,            // does nothing
};

// How the left pane is brought up to date after the effect.
enum class Repaint {
    ImageRect,     // the current pixels shown, the image's rectangle repainted
    SizeChanging,  // the scale and scroll sizes recomputed for a new width and height
    None,
};

// The template of the document's own dialog (CTavrelDoc::FillDlg). A row naming it
// runs that one object, which keeps its values between runs, instead of a new dialog
// from the factory; its colour comes back in DialogValues::colour.
inline constexpr int kDocumentFillDialog = 132;
// The line-click sensitivity dialog (199), borrowed for the reduced-image factor with a
// profile value of its own; the factor comes back in DialogValues::value1.
inline constexpr int kReducedImageFactorDialog = 199;

// The layers around the effect.
enum class Pipeline {
    Base,  // base := copy of current before, released after (the default)
    None,  // the effect call handles the layers itself
};

// What a dialog gives a command after OK. Each dialog fills the members it has:
// the colour adjustment dialog its sliders 1066, 1067, 1068 in value1..value3; the
// tone dialog its slider in value1; the histogram dialog its minimum and maximum in
// value1 and value2 and its channel; the colour dialog its colour; the two-colour
// dialog its two colours, its base and its bias; the hue gradation dialog its base
// hue, interval and side in value1..value3; the single-hue dialog its hue in value1;
// the blur dialog its strength in value1; the two-slider sharpen and soften dialog its
// sliders 1066 and 1067 in value1 and value2; the custom filter its grid and its weight
// in value1; the shake dialog its direction in value1, the shift shake its offsets in
// value1 and value2; the add-noise dialog its type, roughness and size in
// value1..value3 and its colour; the maximum and minimum dialog and the painting
// dialog their radius in value1 and shape or rank in value2. The mosaic dialogs give
// their sliders in value1.. in template order and their radio groups in option and
// option2: the tile dialog width, length, Value3, Value4, fraction and feed; the beads
// radius, light, shade, squareness and type; the circles radius and squareness; the
// cylinders width, length, light, shade, feed, feed direction and roundness; the
// crystals and the weave radius, light, shade and type. The glass dialog its width and
// length in value1 and value2 and its shape in option; the pyramid dialog its block
// width, block length, apex column and apex row in value1..value4; the polygon dialog
// its side in value1; the random polygon dialog its fineness in value1; the sphere
// dialog its interval, radius, shade and brightness in value1..value4, its light
// position in option and its background in colour. The spray dialog its sliders 1066
// and 1067 in value1 and value2 and its drawing colour in colour; the pile dialog its
// sliders 1066, 1067 and 1068 in value1..value3 and its gloss in option.
// The metal dialog its gloss in value1; the liquid dialog its softness (or weight) and
// gloss in value1 and value2; the blind dialog its width and two brightnesses and the
// button dialog its band height and left-right and top-bottom amounts in value1..value3.
// The light-source dialog its light column and row, spread and size (the frame width
// in its frame mode) in value1..value4 and its colour; the moving spray its radius,
// centre column and centre row in value1..value3 and its direction in option; the
// Japanese paper dialog its radius, rank and roughness in value1..value3. The roll
// dialog its shade and angle in value1 and value2; the resize dialogs their width and
// height in value1 and value2, the resize its interpolation in option and the clean
// reduction its ignored colour in colour; the reduced-image factor dialog its factor
// in value1.
struct DialogValues {
    int value1 = 0;
    int value2 = 0;
    int value3 = 0;
    int value4 = 0;
    int value5 = 0;
    int option = 0;   // a radio group's index
    int option2 = 0;  // a second radio group's index
    int channel = 0;
    uint32_t colour = 0xFFFFFF;   // 0x00BBGGRR; the two-colour dialog's first colour
    uint32_t colour2 = 0xFFFFFF;  // the two-colour dialog's second colour
    int base = 0;                 // 0 白ベース, 1 黒ベース
    double bias = 0.0;            // the two-colour dialog's slider x 0.01
    std::vector<int> kernel{};    // the custom filter dialog's 11 x 11 grid, top row first
};

using EffectCall = std::function<void(ZOvUrize&, const DialogValues&)>;
// A progress total that depends on more than the height: the photo as the command
// starts and the dialog's values.
using ProgressTotal = std::function<int64_t(const ZOvUrize&, const DialogValues&)>;

struct EditorCommand {
    int id = 0;
    // Below the editor menu's popup "dummy", one level per '|' ("色補正|反転"); empty
    // for a command without a menu item.
    std::string menuPath{};
    // The status text while the effect runs and the history row it leaves; the
    // reduced scratch, direct and empty forms have none.
    std::string caption{};
    CommandForm form = CommandForm::Guarded;
    int dialog = 0;  // parameter dialog template, 0 for none
    int mode = 0;    // the dialog's mode member
    std::string colourKey{};  // profile key in section "color" of the colour-keyed forms
    std::string effect{};     // the catalogue name of the member called
    EffectCall call{};
    // Progress total in rows of the photo: total = progressRows x height (0: no range).
    int progressRows = 2;
    // When set, the total instead (the number of passes chosen in the dialog, the width).
    ProgressTotal progressTotal{};
    Repaint repaint = Repaint::ImageRect;
    Pipeline pipeline = Pipeline::Base;
    // An id whose menu item is enabled with a photo but which has no handler.
    bool updateOnly = false;
    // The dialog runs after the wait cursor has begun and the main window is
    // disabled, as the colour-keyed forms run their colour dialog.
    bool dialogInsideLock = false;
    // After the dialog: the message when the photo's size rules the values out (the
    // command then shows it and changes nothing), nullptr when the effect can run.
    std::function<const char*(const ZOvUrize&, const DialogValues&)> refusal{};
};

// Every editor command, in id order within each family's table.
const std::vector<EditorCommand>& EditorCommands();
// The row of an id, or nullptr.
const EditorCommand* FindEditorCommand(int id);

// The form's name as the tables write it ("guarded", "scratch, reduced", ...).
const char* FormName(CommandForm form);
