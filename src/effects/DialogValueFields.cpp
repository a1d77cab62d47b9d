/*
 * Gives the value structs that dialogs return a text form, field by field. Each struct has a
 * constexpr list of named fields, and each field carries a setter that parses text into one member
 * and a getter that prints that member back in a form the setter accepts. WithHeld dispatches on
 * the struct the DialogValues holds and FieldsOf supplies that struct's list; the public functions
 * then list, set, print or check fields by name, matching case-insensitively when setting. A set
 * parses into a copy and replaces the values only on success, so a refused text leaves them
 * untouched. Every parse failure is thrown as a ValueFieldError whose message quotes the text.
 */
#include "effects/DialogValueFields.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <type_traits>
#include <utility>
#include <variant>

#include "resources/Strings.h"

namespace {

// Folds ASCII letters only, so "radius" and "RADIUS" both match "Radius". Lengths are compared
// first, and a null b, meaning a field without an alias, never matches.
bool SameName(std::string_view a, const char* b) {
    if (!b || a.size() != std::string_view(b).size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Quotes are added so that an empty or space-padded text still shows in an error message.
std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A whole number, with an optional sign, in `base`; nothing else around it.
template <class T>
T ParseWhole(std::string_view text, int base, const char* what) {
    // from_chars refuses a leading '+', so it is stripped first, while a '-' is left for
    // from_chars to accept for signed types. Surrounding spaces are not skipped. "+" alone becomes
    // empty and is refused, "12x" is refused for its trailing character, and "99999999999" parsed
    // as an int is reported as out of range.
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    T v{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v, base);
    if (digits.empty() || error == std::errc::invalid_argument || end != digits.data() + digits.size())
        throw ValueFieldError(Quoted(text) + " is not " + what);
    if (error == std::errc::result_out_of_range) throw ValueFieldError(Quoted(text) + " is out of range");
    return v;
}

int ParseInt(std::string_view text) { return ParseWhole<int>(text, 10, "a whole number"); }

// A hex text needs "0x" plus at least one digit: "0x" on its own is taken as decimal and fails at
// the 'x'. Parsing into int64_t lets a too-large value be reported as no colour rather than
// overflowing. For example, "0xFF8000" is 16744448 and passes, whereas "-1" and "0x1000000"
// (16777216) are refused.
uint32_t ParseColour(std::string_view text) {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const int64_t v = hex ? ParseWhole<int64_t>(text.substr(2), 16, "a colour (0xBBGGRR or decimal)")
                          : ParseWhole<int64_t>(text, 10, "a colour (0xBBGGRR or decimal)");
    if (v < 0 || v > 0xFFFFFF) throw ValueFieldError(Quoted(text) + " is no colour 0x000000..0xFFFFFF");
    return uint32_t(v);
}

template <class T>
T ParseReal(std::string_view text) {
    // The same '+' stripping applies here. from_chars also accepts "inf" and "nan", and the
    // isfinite check refuses them together with overflowing texts such as "1e999".
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    T v{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (digits.empty() || error == std::errc::invalid_argument || end != digits.data() + digits.size())
        throw ValueFieldError(Quoted(text) + " is not a number");
    if (error == std::errc::result_out_of_range || !std::isfinite(v))
        throw ValueFieldError(Quoted(text) + " is out of range");
    return v;
}

// Only spaces are removed; tabs and other whitespace remain and make ParseInt fail.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The kernel is a fixed 11 by 11 grid, so 121 numbers in all.
constexpr size_t kKernelCells = 11 * 11;

// The text is split on commas, and each piece is trimmed and parsed. For the last piece comma is
// npos, and substr clamps the length so the rest of the text is taken. Empty pieces, as in "1,,2"
// or after a trailing comma, fail in ParseInt. The count is checked only after every piece has
// parsed, so a bad number is reported before a wrong count.
std::vector<int> ParseKernel(std::string_view text) {
    std::vector<int> cells;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        cells.push_back(ParseInt(Trimmed(text.substr(start, comma - start))));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (cells.size() != kKernelCells)
        throw ValueFieldError("the kernel takes " + std::to_string(kKernelCells) + " numbers (11 rows of 11), not " +
                              std::to_string(cells.size()));
    return cells;
}

// The output always has six upper-case hex digits, so 255 prints as "0x0000FF", which ParseColour
// reads back to the same value.
std::string ColourText(uint32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", unsigned(c));
    return text;
}

template <class T>
std::string RealText(T v) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, v);
    return error == std::errc() ? std::string(text, end) : std::string();
}

// Overload resolution on the member's type picks the parser; the set of types matches TypeOf's, so
// every field that can be listed can also be set.
struct Parse {
    std::string_view text;
    void operator()(int& v) const { v = ParseInt(text); }
    void operator()(uint32_t& v) const { v = ParseColour(text); }
    void operator()(float& v) const { v = ParseReal<float>(text); }
    void operator()(double& v) const { v = ParseReal<double>(text); }
    void operator()(std::string& v) const { v = std::string(text); }
    void operator()(std::vector<int>& v) const { v = ParseKernel(text); }
};

// Each overload writes a text that the matching Parse overload accepts; the kernel is joined with
// bare commas, which ParseKernel splits again.
struct Print {
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(uint32_t v) const { return ColourText(v); }
    std::string operator()(float v) const { return RealText(v); }
    std::string operator()(double v) const { return RealText(v); }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(const std::vector<int>& v) const {
        std::string s;
        for (int c : v) s += (s.empty() ? "" : ",") + std::to_string(c);
        return s;
    }
};

// set and get are function pointers rather than std::function, so a whole field list can be a
// constexpr array.
template <class S>
struct Field {
    const char* name;
    ValueFieldType type;
    void (*set)(S& values, std::string_view text);
    std::string (*get)(const S& values);
    // A second name that also matches: the values' own name where it differs from the
    // dialog member's.
    const char* alias = nullptr;
    // Marks a radio-group or list value, which IsNumberField excludes from range checks even when
    // it is an int.
    bool choice = false;
};

template <class M>
struct MemberOf;
// Splits a pointer to a data member into its struct and its member type, which F needs to type the
// field and its lambdas.
template <class S, class T>
struct MemberOf<T S::*> {
    using Struct = S;
    using Type = T;
};

// Colours are the only unsigned members.
template <class T>
constexpr ValueFieldType TypeOf() {
    // Any member type outside these six stops compilation at the static_assert, so every value
    // struct can only hold types that have a text form.
    if constexpr (std::is_same_v<T, int>)
        return ValueFieldType::Int;
    else if constexpr (std::is_same_v<T, uint32_t>)
        return ValueFieldType::Colour;
    else if constexpr (std::is_same_v<T, float>)
        return ValueFieldType::Float;
    else if constexpr (std::is_same_v<T, double>)
        return ValueFieldType::Double;
    else if constexpr (std::is_same_v<T, std::string>)
        return ValueFieldType::Text;
    else {
        static_assert(std::is_same_v<T, std::vector<int>>, "a values member of a type with no text form");
        return ValueFieldType::Kernel;
    }
}

// The field of member M under a name.
template <auto M>
constexpr Field<typename MemberOf<decltype(M)>::Struct> F(const char* name, const char* alias = nullptr) {
    using S = typename MemberOf<decltype(M)>::Struct;
    // Because the member pointer is a template argument, the lambdas capture nothing and convert
    // to the plain function pointers that Field stores.
    return {name, TypeOf<typename MemberOf<decltype(M)>::Type>(),
            [](S& values, std::string_view text) { Parse{text}(values.*M); },
            [](const S& values) { return Print{}(values.*M); }, alias};
}

// The field of member M that carries a radio group's or a list's choice.
template <auto M>
constexpr Field<typename MemberOf<decltype(M)>::Struct> C(const char* name) {
    // Works like F but marks the field as a choice; a choice field gets no alias.
    auto field = F<M>(name);
    field.choice = true;
    return field;
}

// A tag type, so FieldsFor is chosen by overload on the struct without having to construct one.
template <class S>
using Of = std::type_identity<S>;

// One list per struct of DialogValues.h, in its member order.
constexpr auto FieldsFor(Of<ColorAdjustValues>) {
    using V = ColorAdjustValues;
    // The order in each list sets the order in which ValueFieldsOf lists fields and
    // ValueFieldsText prints them, and the names are what SetValueField matches without regard to
    // case.
    return std::array{F<&V::value1>("Value1"), F<&V::value2>("Value2"), F<&V::value3>("Value3"),
                      F<&V::valueText>("ValueText")};
}
constexpr auto FieldsFor(Of<BlurValues>) { return std::array{F<&BlurValues::strength>("Strength")}; }
constexpr auto FieldsFor(Of<UnsharpMaskValues>) {
    using V = UnsharpMaskValues;
    return std::array{F<&V::value1>("Value1"), F<&V::value2>("Value2"), F<&V::factor>("Factor"),
                      F<&V::label1>("Label1"), F<&V::label2>("Label2")};
}
constexpr auto FieldsFor(Of<CustomFilterValues>) {
    using V = CustomFilterValues;
    // Kernel takes and prints 121 comma-separated whole numbers, 11 rows of 11.
    return std::array{F<&V::kernel>("Kernel"), F<&V::weight>("Weight")};
}
constexpr auto FieldsFor(Of<ContourValues>) {
    using V = ContourValues;
    return std::array{C<&V::direction>("Direction"), F<&V::sensitivity>("Sensitivity"), F<&V::strength>("Strength")};
}
constexpr auto FieldsFor(Of<ShakeValues>) { return std::array{C<&ShakeValues::direction>("Direction")}; }
constexpr auto FieldsFor(Of<HistogramValues>) {
    using V = HistogramValues;
    return std::array{F<&V::min>("Min"), F<&V::max>("Max"), C<&V::channel>("Channel")};
}
constexpr auto FieldsFor(Of<ToneValues>) { return std::array{F<&ToneValues::value>("Value")}; }
constexpr auto FieldsFor(Of<AddNoiseValues>) {
    using V = AddNoiseValues;
    return std::array{C<&V::noiseType>("NoiseType"), F<&V::roughness>("Roughness"), F<&V::size>("Size"),
                      F<&V::noiseColor>("NoiseColor")};
}
constexpr auto FieldsFor(Of<ShiftShakeValues>) {
    return std::array{F<&ShiftShakeValues::shiftX>("ShiftX"), F<&ShiftShakeValues::shiftY>("ShiftY")};
}
constexpr auto FieldsFor(Of<BrightMaxMinValues>) {
    return std::array{F<&BrightMaxMinValues::radius>("Radius"), C<&BrightMaxMinValues::shape>("Shape")};
}
constexpr auto FieldsFor(Of<BeadsValues>) {
    using V = BeadsValues;
    return std::array{F<&V::radius>("Radius"), F<&V::light>("Light"), F<&V::shade>("Shade"),
                      F<&V::squareness>("Squareness"), C<&V::type>("Type")};
}
constexpr auto FieldsFor(Of<CircleMosaicValues>) {
    return std::array{F<&CircleMosaicValues::radius>("Radius"), F<&CircleMosaicValues::squareness>("Squareness")};
}
constexpr auto FieldsFor(Of<TileMosaicValues>) {
    using V = TileMosaicValues;
    return std::array{F<&V::tileWidth>("TileWidth"), F<&V::tileLength>("TileLength"), F<&V::value3>("Value3"),
                      F<&V::value4>("Value4"),       F<&V::fraction>("Fraction"),     C<&V::feed>("Feed")};
}
constexpr auto FieldsFor(Of<CylinderValues>) {
    using V = CylinderValues;
    return std::array{F<&V::width>("Width"), F<&V::length>("Length"), F<&V::light>("Light"),
                      F<&V::shade>("Shade"), F<&V::feed>("Feed"),     C<&V::feedDirection>("FeedDirection"),
                      C<&V::roundness>("Roundness")};
}
constexpr auto FieldsFor(Of<CrystalValues>) {
    using V = CrystalValues;
    return std::array{F<&V::radius>("Radius"), F<&V::light>("Light"), F<&V::shade>("Shade"), C<&V::type>("Type")};
}
constexpr auto FieldsFor(Of<WeaveValues>) {
    using V = WeaveValues;
    return std::array{F<&V::radius>("Radius"), F<&V::light>("Light"), F<&V::shade>("Shade"), C<&V::type>("Type")};
}
constexpr auto FieldsFor(Of<PaintingValues>) {
    return std::array{F<&PaintingValues::radius>("Radius"), F<&PaintingValues::rank>("Rank")};
}
constexpr auto FieldsFor(Of<GlassValues>) {
    using V = GlassValues;
    return std::array{F<&V::width>("Width"), F<&V::length>("Length"), C<&V::shape>("Shape")};
}
constexpr auto FieldsFor(Of<LineGlowValues>) {
    using V = LineGlowValues;
    return std::array{F<&V::radius>("Radius"), F<&V::angle>("Angle"), F<&V::threshold>("Threshold")};
}
constexpr auto FieldsFor(Of<CrossGlowValues>) {
    using V = CrossGlowValues;
    return std::array{F<&V::radius>("Radius"), F<&V::angle1>("Angle1"), F<&V::angle2>("Angle2"),
                      F<&V::threshold>("Threshold")};
}
constexpr auto FieldsFor(Of<SnowGlowValues>) {
    using V = SnowGlowValues;
    return std::array{F<&V::radius>("Radius"), F<&V::angle1>("Angle1"), F<&V::angle2>("Angle2"),
                      F<&V::angle3>("Angle3"), F<&V::threshold>("Threshold")};
}
constexpr auto FieldsFor(Of<CloudValues>) {
    return std::array{F<&CloudValues::radius>("Radius"), F<&CloudValues::threshold>("Threshold")};
}
constexpr auto FieldsFor(Of<PyramidValues>) {
    using V = PyramidValues;
    return std::array{F<&V::blockWidth>("BlockWidth"), F<&V::blockLength>("BlockLength"), F<&V::centerX>("CenterX"),
                      F<&V::centerY>("CenterY")};
}
constexpr auto FieldsFor(Of<LightSourceValues>) {
    using V = LightSourceValues;
    return std::array{F<&V::lightX>("LightX"), F<&V::lightY>("LightY"), F<&V::size>("Size"), F<&V::spread>("Spread"),
                      F<&V::color>("Color")};
}
constexpr auto FieldsFor(Of<SprayValues>) {
    using V = SprayValues;
    return std::array{F<&V::value1>("Value1"), F<&V::value2>("Value2"), F<&V::color>("Color")};
}
constexpr auto FieldsFor(Of<MetalValues>) { return std::array{F<&MetalValues::gloss>("Gloss")}; }
constexpr auto FieldsFor(Of<SketchValues>) {
    using V = SketchValues;
    return std::array{C<&V::direction>("Direction"), F<&V::sensitivity>("Sensitivity"), F<&V::strength>("Strength"),
                      F<&V::vagueness>("Vagueness"), F<&V::density>("Density"),         F<&V::sharpness>("Sharpness")};
}
constexpr auto FieldsFor(Of<LiquidValues>) {
    return std::array{F<&LiquidValues::softness>("Softness"), F<&LiquidValues::gloss>("Gloss")};
}
constexpr auto FieldsFor(Of<BlindValues>) {
    using V = BlindValues;
    return std::array{F<&V::width>("Width"), F<&V::brightness>("Brightness"), F<&V::brightness2>("Brightness2")};
}
constexpr auto FieldsFor(Of<ButtonValues>) {
    using V = ButtonValues;
    return std::array{F<&V::height>("Height"), F<&V::leftRight>("LeftRight"), F<&V::topBottom>("TopBottom")};
}
constexpr auto FieldsFor(Of<WashiValues>) {
    using V = WashiValues;
    return std::array{F<&V::radius>("Radius"), F<&V::rank>("Rank"), F<&V::roughness>("Roughness")};
}
constexpr auto FieldsFor(Of<RandomPolygonValues>) { return std::array{F<&RandomPolygonValues::fineness>("Fineness")}; }
constexpr auto FieldsFor(Of<SphereValues>) {
    using V = SphereValues;
    return std::array{F<&V::interval>("Interval"), F<&V::radius>("Radius"),
                      F<&V::brightness>("Brightness"), F<&V::shade>("Shade"),
                      F<&V::lightPosition>("LightPosition"), F<&V::backColor>("BackColor")};
}
constexpr auto FieldsFor(Of<PolygonMosaicValues>) {
    return std::array{F<&PolygonMosaicValues::sideLength>("SideLength")};
}
constexpr auto FieldsFor(Of<TwoColorValues>) {
    using V = TwoColorValues;
    return std::array{F<&V::color1>("Color1"), F<&V::color2>("Color2"), C<&V::base>("Base"), F<&V::bias>("Bias")};
}
constexpr auto FieldsFor(Of<SingleHueFilterValues>) { return std::array{F<&SingleHueFilterValues::hue>("Hue")}; }
constexpr auto FieldsFor(Of<HueGradationValues>) {
    using V = HueGradationValues;
    return std::array{F<&V::baseHue>("BaseHue"), F<&V::interval>("Interval"), F<&V::sideLength>("SideLength")};
}
constexpr auto FieldsFor(Of<SprayMoveValues>) {
    using V = SprayMoveValues;
    return std::array{F<&V::radius>("Radius"), C<&V::direction>("Direction"), F<&V::centerX>("CenterX"),
                      F<&V::centerY>("CenterY")};
}
constexpr auto FieldsFor(Of<ResizeValues>) {
    using V = ResizeValues;
    return std::array{F<&V::width>("Width"), F<&V::height>("Height"), C<&V::interpolation>("Interpolation")};
}
constexpr auto FieldsFor(Of<PileValues>) {
    using V = PileValues;
    return std::array{F<&V::value1>("Value1"), F<&V::value2>("Value2"), F<&V::value3>("Value3"), C<&V::gloss>("Gloss")};
}
constexpr auto FieldsFor(Of<CleanReduceValues>) {
    using V = CleanReduceValues;
    return std::array{F<&V::width>("Width"), F<&V::height>("Height"), F<&V::ignoreColor>("IgnoreColor")};
}
constexpr auto FieldsFor(Of<RollValues>) {
    return std::array{F<&RollValues::shade>("Shade"), F<&RollValues::angle>("Angle")};
}
// The line-click sensitivity dialog's Distance is the factor here.
constexpr auto FieldsFor(Of<ReducedImageFactorValues>) {
    // Either "Distance" or "Factor" sets this field, but ValueFieldsText prints it as "Distance"
    // and ValueFieldText finds it only by "Distance".
    return std::array{F<&ReducedImageFactorValues::factor>("Distance", "Factor")};
}
constexpr auto FieldsFor(Of<ColourValues>) { return std::array{F<&ColourValues::color>("Color")}; }

// The list of S; none for a struct without one (and for std::monostate).
template <class S>
std::span<const Field<S>> FieldsOf() {
    // The requires-expression detects whether an overload exists, so a struct without a list,
    // std::monostate included, gets an empty span. The static constexpr array lives for the whole
    // program, so the returned span never dangles.
    if constexpr (requires { FieldsFor(Of<S>{}); }) {
        static constexpr auto fields = FieldsFor(Of<S>{});
        return fields;
    } else {
        return {};
    }
}

// The struct's name as the compiler spells the template argument ("BlurValues").
template <class S>
const char* NameOf() {
    // GCC: "... [with S = BlurValues]", clang: "... [S = BlurValues]".
    static const std::string name = [](std::string_view f) {
        // Takes the text after the last "S = " up to the first ';' or ']', so "[with S =
        // BlurValues]" gives "BlurValues". If no marker is found, the whole signature is returned.
        // The string is built once per S and kept static, so the returned pointer stays valid.
        const size_t at = f.rfind("S = ");
        if (at == std::string_view::npos) return std::string(f);
        const std::string_view rest = f.substr(at + 4);
        return std::string(rest.substr(0, rest.find_first_of(";]")));
    }(__PRETTY_FUNCTION__);
    return name.c_str();
}

// Calls visit with the struct the values hold.
template <class Visitor>
void WithHeld(const DialogValues& values, Visitor&& visit) {
    using Held = DialogValues::Held;
    // The fold runs over every alternative index; || stops at the first alternative for which
    // Holds is true, so visit runs at most once. The visitor has to compile for every alternative,
    // which is why callers single out std::monostate with if constexpr.
    [&]<size_t... I>(std::index_sequence<I...>) {
        (void)((values.Holds<std::variant_alternative_t<I, Held>>()
                    ? (visit(values.As<std::variant_alternative_t<I, Held>>()), true)
                    : false) ||
               ...);
    }(std::make_index_sequence<std::variant_size_v<Held>>{});
}

}  // namespace

// Stays "no values" when monostate is held.
const char* ValuesName(const DialogValues& values) {
    const char* name = "no values";
    WithHeld(values, [&]<class S>(const S&) {
        if constexpr (!std::is_same_v<S, std::monostate>) name = NameOf<S>();
    });
    return name;
}

// Gives name, type and choice flag for each field in list order; the result is empty for monostate
// or for a struct without a list.
std::vector<ValueField> ValueFieldsOf(const DialogValues& values) {
    std::vector<ValueField> fields;
    WithHeld(values, [&]<class S>(const S&) {
        for (const Field<S>& f : FieldsOf<S>()) fields.push_back({f.name, f.type, f.choice});
    });
    return fields;
}

namespace {

// Joins the names for error messages, giving "none" when there are no fields.
std::string FieldNames(const DialogValues& values) {
    std::string names;
    for (const ValueField& f : ValueFieldsOf(values)) names += (names.empty() ? "" : ", ") + std::string(f.name);
    return names.empty() ? std::string("none") : names;
}

}  // namespace

// The first field whose name or alias matches wins. held is a reference into values, so the copy
// is taken before values is reassigned, and the lambda returns at once afterwards. A parser error
// is rethrown with the field's own name in front. For example, "radius" with "12" on BeadsValues
// sets radius to 12, while an unknown name throws a list of the fields.
void SetValueField(DialogValues& values, std::string_view name, std::string_view text) {
    WithHeld(values, [&]<class S>(const S& held) {
        if constexpr (std::is_same_v<S, std::monostate>) {
            throw ValueFieldError("the command has no dialog values to set " + std::string(name) + " in");
        } else {
            for (const Field<S>& f : FieldsOf<S>()) {
                if (!SameName(name, f.name) && !SameName(name, f.alias)) continue;
                S changed = held;
                try {
                    f.set(changed, text);
                } catch (const ValueFieldError& e) {
                    throw ValueFieldError(std::string(f.name) + ": " + e.what());
                }
                values = DialogValues(std::move(changed));
                return;
            }
            throw ValueFieldError(std::string(NameOf<S>()) + " has no field " + Quoted(name) + "; its fields are " +
                                  FieldNames(values));
        }
    });
}

// The split is at the first '=', so the value may contain '=' itself. "=5" is refused for having
// no name, and "Radius=" passes empty text, which every parser refuses except that of a Text
// field, which becomes empty.
void SetValueField(DialogValues& values, std::string_view assignment) {
    const size_t eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0)
        throw ValueFieldError(Quoted(assignment) + " is not NAME=VALUE; the fields of " + ValuesName(values) + " are " +
                              FieldNames(values));
    SetValueField(values, assignment.substr(0, eq), assignment.substr(eq + 1));
}

// Pairs are separated by single spaces, so BlurValues with strength 5 gives "Strength=5"; the
// result is empty for monostate.
std::string ValueFieldsText(const DialogValues& values) {
    std::string text;
    WithHeld(values, [&]<class S>(const S& held) {
        for (const Field<S>& f : FieldsOf<S>()) {
            text += (text.empty() ? "" : " ") + std::string(f.name) + "=" + f.get(held);
        }
    });
    return text;
}

// Only the primary name is matched, the last match wins, and an empty string comes back when
// nothing matches.
std::string ValueFieldText(const DialogValues& values, std::string_view name) {
    std::string text;
    WithHeld(values, [&]<class S>(const S& held) {
        for (const Field<S>& f : FieldsOf<S>())
            if (SameName(name, f.name)) text = f.get(held);
    });
    return text;
}

// Choices are checked in the given order, and the first field whose held text equals none of the
// offered values produces the message. The comparison is on text, so offered values must be
// written the way Print writes them: a colour has to be offered as "0x0000FF", not "255". An empty
// result means every field holds an offered value.
std::string ChoiceRefusal(const DialogValues& values, const std::vector<FieldChoices>& choices) {
    for (const FieldChoices& c : choices) {
        const std::string held = ValueFieldText(values, c.field);
        bool offered = false;
        std::string list;
        for (const auto& [value, caption] : c.offered) {
            offered = offered || value == held;
            list += (list.empty() ? "" : kMsgChoiceSeparator) + value +
                    (caption.empty() ? "" : kMsgChoiceCaption + caption + kMsgChoiceCaptionEnd);
        }
        if (!offered) return c.field + kMsgChoiceTakes + list + kMsgChoiceAmong + held + kMsgChoiceNotOffered;
    }
    return {};
}

// Colour, Text and Kernel fields are never numbers here, and neither are choices.
bool IsNumberField(const ValueField& f) {
    return !f.choice &&
           (f.type == ValueFieldType::Int || f.type == ValueFieldType::Float || f.type == ValueFieldType::Double);
}

std::string RangeRefusal(const DialogValues& values, const std::vector<FieldRange>& ranges) {
    // The texts are the fields' own (whole numbers, or reals as short as they read
    // back), so that parsing them compares exactly what the field holds.
    const auto number = [](const std::string& text) { return std::strtod(text.c_str(), nullptr); };
    // Bounds are inclusive, and the first range refused ends the check: with low "0" and high
    // "100", a held "150" yields the message. strtod reads empty or non-numeric text as 0.
    for (const FieldRange& r : ranges) {
        const std::string held = ValueFieldText(values, r.field);
        const double v = number(held);
        if (v >= number(r.low) && v <= number(r.high)) continue;
        return r.field + kMsgRangeTakes + r.low + kMsgRangeTo + r.high + kMsgRangeUpTo + held + kMsgRangeRefused;
    }
    return {};
}
