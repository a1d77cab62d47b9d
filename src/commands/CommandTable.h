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
#include <type_traits>
#include <utility>
#include <vector>

#include "effects/DialogValues.h"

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
// from the factory; its colour comes back as ColourValues.
inline constexpr int kDocumentFillDialog = 132;
// The line-click sensitivity dialog (199), borrowed for the reduced-image factor with a
// profile value of its own; the factor comes back as ReducedImageFactorValues.
inline constexpr int kReducedImageFactorDialog = 199;

// The layers around the effect.
enum class Pipeline {
    Base,  // base := copy of current before, released after (the default)
    None,  // the effect call handles the layers itself
};

namespace command_detail {

// The values type a row's function takes as its last parameter (the second after the
// photo, or the only one).
template <class... A>
struct LastOf;
template <class V>
struct LastOf<V> {
    using type = std::remove_cvref_t<V>;
};
template <class First, class... Rest>
    requires(sizeof...(Rest) > 0)
struct LastOf<First, Rest...> : LastOf<Rest...> {};

template <class F>
struct ValuesParameter : ValuesParameter<decltype(&F::operator())> {};
template <class R, class... A>
struct ValuesParameter<R (*)(A...)> : LastOf<A...> {};
template <class C, class R, class... A>
struct ValuesParameter<R (C::*)(A...) const> : LastOf<A...> {};
template <class C, class R, class... A>
struct ValuesParameter<R (C::*)(A...)> : LastOf<A...> {};

}  // namespace command_detail

// A function of the photo and the values of its row's dialog. A row writes it with its
// dialog's struct as the second parameter ([](ZOvUrize& im, const BlurValues& v) ...)
// and gets the values through DialogValues::As, which refuses another dialog's; a
// function that reads no values takes DialogValues itself.
template <class Image, class Result>
class ValuesFunction {
public:
    ValuesFunction() = default;
    template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, ValuesFunction>)
    ValuesFunction(F f) {
        using Values = typename command_detail::ValuesParameter<F>::type;
        if constexpr (std::is_same_v<Values, DialogValues>)
            f_ = std::move(f);
        else
            f_ = [f = std::move(f)](Image& im, const DialogValues& v) -> Result { return f(im, v.As<Values>()); };
    }
    Result operator()(Image& im, const DialogValues& v) const { return f_(im, v); }
    explicit operator bool() const { return bool(f_); }

private:
    std::function<Result(Image&, const DialogValues&)> f_;
};

using EffectCall = ValuesFunction<ZOvUrize, void>;
// A progress total that depends on more than the height: the photo as the command
// starts and the dialog's values.
using ProgressTotal = ValuesFunction<const ZOvUrize, int64_t>;
// The refusal of values that cannot run: its message, or nullptr.
using Refusal = ValuesFunction<const ZOvUrize, const char*>;

struct EditorCommand {
    int id = 0;
    // Below the editor menu's popup "dummy", one level per '|' ("色補正|反転"); empty
    // for a command without a menu item.
    std::string menuPath{};
    // The status text while the effect runs and the history row it leaves; the
    // reduced scratch, direct and empty forms have none.
    std::string caption{};
    CommandForm form = CommandForm::Guarded;
    // The dialog's template, 0 for none; the call reads the struct it gives
    // (effects/DialogValues.h).
    int dialog = 0;
    int mode = 0;  // the dialog's mode member
    // Profile key in section "color" of the colour-keyed forms; the colour chosen
    // reaches the call as ColourValues.
    std::string colourKey{};
    std::string effect{};     // the catalogue name of the member called
    // The other members the call may run, by the dialog's choice (a direction, a base,
    // a shape) or one after the other, by their catalogue names.
    std::vector<std::string> otherEffects{};
    EffectCall call{};
    // Progress total in rows of the photo: total = progressRows x height (0: the form's
    // own, 10 rows for the scratch forms and 2 for the others).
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
    // After the dialog: the message when the values cannot run (the command then
    // shows it and changes nothing), nullptr when the effect can run. It refuses what
    // the photo's size rules out, and what the dialog itself refuses on OK, with the
    // dialog's message, for values that come from elsewhere (effect_run).
    Refusal refusal{};
    // A separator in the menu before this row's item.
    bool separatorBefore = false;
    // No enabling rule: a second id of a command, reached only by its id, which the
    // routing enables whenever it is handled.
    bool noUpdateRule = false;
    // The string-table entry, "status-bar prompt\ntooltip"; empty for none.
    std::string prompt{};
    // The photo pane's display mode after a direct row (1 base, 2 over layer, 3 mask,
    // 4 current buffer); 0 leaves it as it is.
    int displayMode = 0;
    // The handler is installed by the window side, as it asks for files or keeps a
    // window open: the row gives the id, the menu item, the prompt and the members it
    // runs, and RegisterEditorCommands leaves the id to that handler (the document's
    // enabling rule, if any, stays).
    bool windowHandler = false;
    // A direct row's test of the layers it reads (the over layer): without
    // them the row does nothing at all, its display mode included. Null: the photo is
    // all it needs.
    bool (*needsLayers)(const ZOvUrize& photo) = nullptr;

    // Every member the call may run: effect, then otherEffects.
    std::vector<std::string> Members() const;
};

// Every editor command, in id order within each family's table.
const std::vector<EditorCommand>& EditorCommands();
// The row of an id, or nullptr.
const EditorCommand* FindEditorCommand(int id);

// The form's name as the tables write it ("guarded", "scratch, reduced", ...).
const char* FormName(CommandForm form);
