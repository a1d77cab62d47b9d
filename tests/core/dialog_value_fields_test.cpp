// The dialog values by field name, as effect_run --command sets them: every struct
// DialogValues can hold lists each of its members once under its own name, and a
// value given as text reaches that member alone, or is refused with a message that
// says why and leaves the values as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "effects/DialogValueFields.h"

namespace {

// Converts to any member type; only ever named in unevaluated braces.
struct AnyMember {
    template <class T>
    operator T() const;
};

// How many members the aggregate S has: the longest brace list it takes.
template <class S, class... A>
constexpr size_t MemberCount() {
    if constexpr (requires { S{A{}..., AnyMember{}}; })
        return MemberCount<S, A..., AnyMember>();
    else
        return sizeof...(A);
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// A value of the field's type that no struct starts with, different for each field.
std::string DistinctValue(ValueFieldType type, int i) {
    switch (type) {
    case ValueFieldType::Int: return std::to_string(1000 + i);
    case ValueFieldType::Colour: return "0x0102" + std::to_string(10 + i);
    case ValueFieldType::Float:
    case ValueFieldType::Double: return std::to_string(i) + ".5";
    case ValueFieldType::Text: return "text" + std::to_string(i);
    case ValueFieldType::Kernel: {
        std::string cells;
        for (int k = 0; k < 121; ++k) cells += (k ? "," : "") + std::to_string(k == 60 ? i : -k);
        return cells;
    }
    }
    return "";
}

// "Name=value" items of ValueFieldsText, in order.
std::vector<std::string> Items(const DialogValues& values) {
    std::vector<std::string> items;
    const std::string text = ValueFieldsText(values);
    // The kernel's commas and the texts here carry no spaces.
    for (size_t start = 0; start < text.size();) {
        const size_t space = text.find(' ', start);
        items.push_back(text.substr(start, space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    return items;
}

template <class S>
void ExpectFieldsOfEveryMember() {
    SCOPED_TRACE(typeid(S).name());
    const DialogValues start{S{}};
    const std::vector<ValueField> fields = ValueFieldsOf(start);
    ASSERT_EQ(fields.size(), MemberCount<S>()) << ValuesName(start) << ": a member without a field, or one too many";
    std::set<std::string> names;
    for (const ValueField& f : fields) EXPECT_TRUE(names.insert(Lower(f.name)).second) << f.name << " twice";
    EXPECT_EQ(Items(start).size(), fields.size());
    // Each field set alone changes its own item and no other.
    for (size_t i = 0; i < fields.size(); ++i) {
        DialogValues values = start;
        const std::string value = DistinctValue(fields[i].type, int(i));
        SetValueField(values, fields[i].name, value);
        const std::vector<std::string> before = Items(start), after = Items(values);
        ASSERT_EQ(after.size(), before.size());
        for (size_t k = 0; k < after.size(); ++k) {
            if (k == i)
                EXPECT_EQ(after[k], std::string(fields[i].name) + "=" + value);
            else
                EXPECT_EQ(after[k], before[k]) << "setting " << fields[i].name << " changed another member";
        }
    }
}

template <size_t... I>
void ExpectFieldsOfEveryStruct(std::index_sequence<I...>) {
    (
        [] {
            using S = std::variant_alternative_t<I, DialogValues::Held>;
            if constexpr (std::is_same_v<S, std::monostate>)
                EXPECT_TRUE(ValueFieldsOf(DialogValues{}).empty());
            else
                ExpectFieldsOfEveryMember<S>();
        }(),
        ...);
}

}  // namespace

// A struct added to DialogValues::Held without a list, or a member added without a
// field, fails here.
TEST(DialogValueFields, EveryStructListsEachMemberOnce) {
    ExpectFieldsOfEveryStruct(std::make_index_sequence<std::variant_size_v<DialogValues::Held>>{});
}

namespace {

std::string Kernel(int cells, const char* gap = ",") {
    std::string s;
    for (int k = 0; k < cells; ++k) s += (k ? gap : "") + std::to_string(k % 7 - 3);
    return s;
}

struct SetCase {
    const char* what;
    DialogValues values;
    std::string assignment;
    // The item ValueFieldsText shows after, or empty when refused.
    std::string item;
    // Part of the refusal's message.
    std::string refusal;
};

std::vector<SetCase> SetCases() {
    return {
        {"any case", BlurValues{}, "sTRENGTH=7", "Strength=7", ""},
        {"a sign", BlurValues{}, "Strength=+7", "Strength=7", ""},
        {"negative", ShakeValues{}, "Direction=-1", "Direction=-1", ""},
        {"the value may hold '='", ColorAdjustValues{}, "ValueText=a=b", "ValueText=a=b", ""},
        {"UTF-8 text", UnsharpMaskValues{}, "Label1=強さ", "Label1=強さ", ""},
        {"hex colour", SprayValues{}, "Color=0x00FF00", "Color=0x00FF00", ""},
        {"decimal colour", SprayValues{}, "color=65280", "Color=0x00FF00", ""},
        {"upper-case X", TwoColorValues{}, "Color2=0XabCDef", "Color2=0xABCDEF", ""},
        {"float", UnsharpMaskValues{}, "Factor=0.3", "Factor=0.3", ""},
        {"double", TwoColorValues{}, "Bias=-0.25", "Bias=-0.25", ""},
        {"the values' own name", ReducedImageFactorValues{}, "factor=4", "Distance=4", ""},
        {"the dialog member's name", ReducedImageFactorValues{}, "Distance=4", "Distance=4", ""},
        {"121 cells", CustomFilterValues{}, "Kernel=" + Kernel(121), "Kernel=" + Kernel(121), ""},
        {"cells with blanks", CustomFilterValues{}, "Kernel=" + Kernel(121, " , "), "Kernel=" + Kernel(121), ""},

        {"unknown name", BlurValues{}, "Radius=3", "", "BlurValues has no field \"Radius\"; its fields are Strength"},
        {"unknown name lists all", ResizeValues{}, "Size=3", "", "its fields are Width, Height, Interpolation"},
        {"no values", DialogValues{}, "Strength=1", "", "no dialog values"},
        {"no '='", BlurValues{}, "Strength", "", "is not NAME=VALUE; the fields of BlurValues are Strength"},
        {"no name", BlurValues{}, "=3", "", "is not NAME=VALUE"},
        {"empty value", BlurValues{}, "Strength=", "", "Strength: \"\" is not a whole number"},
        {"a fraction for an int", BlurValues{}, "Strength=7.5", "", "is not a whole number"},
        {"trailing text", BlurValues{}, "Strength=7px", "", "is not a whole number"},
        {"beyond int", BlurValues{}, "Strength=2147483648", "", "out of range"},
        {"colour beyond 24 bits", SprayValues{}, "Color=0x1000000", "", "0x000000..0xFFFFFF"},
        {"negative colour", SprayValues{}, "Color=-1", "", "0x000000..0xFFFFFF"},
        {"bare 0x", SprayValues{}, "Color=0x", "", "is not a colour"},
        {"hex digits without 0x", SprayValues{}, "Color=FF", "", "is not a colour"},
        {"beyond float", UnsharpMaskValues{}, "Factor=1e39", "", "out of range"},
        {"not a number", TwoColorValues{}, "Bias=nan", "", "out of range"},
        {"infinite", TwoColorValues{}, "Bias=inf", "", "out of range"},
        {"120 cells", CustomFilterValues{}, "Kernel=" + Kernel(120), "", "121 numbers (11 rows of 11), not 120"},
        {"an empty cell", CustomFilterValues{}, "Kernel=1,,2", "", "\"\" is not a whole number"},
    };
}

}  // namespace

TEST(DialogValueFields, TextReachesItsFieldOrIsRefused) {
    for (const SetCase& c : SetCases()) {
        SCOPED_TRACE(c.what);
        DialogValues values = c.values;
        const std::string before = ValueFieldsText(values);
        if (c.refusal.empty()) {
            SetValueField(values, c.assignment);
            const std::vector<std::string> items = Items(values);
            EXPECT_NE(std::find(items.begin(), items.end(), c.item), items.end()) << ValueFieldsText(values);
        } else {
            try {
                SetValueField(values, c.assignment);
                ADD_FAILURE() << "accepted " << c.assignment;
            } catch (const ValueFieldError& e) {
                EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
            }
            EXPECT_EQ(ValueFieldsText(values), before);
        }
    }
}

// What is set is what the command reads.
TEST(DialogValueFields, TheCommandReadsTheValuesSet) {
    DialogValues values = CustomFilterValues{};
    SetValueField(values, "Weight", "9");
    SetValueField(values, "kernel", Kernel(121));
    const CustomFilterValues& v = values.As<CustomFilterValues>();
    EXPECT_EQ(v.weight, 9);
    ASSERT_EQ(v.kernel.size(), 121u);
    EXPECT_EQ(v.kernel.front(), -3);
    EXPECT_EQ(v.kernel[120], 120 % 7 - 3);

    values = SphereValues{};
    SetValueField(values, "BackColor=0x123456");
    EXPECT_EQ(values.As<SphereValues>().backColor, 0x123456u);
    EXPECT_EQ(ValuesName(values), std::string("SphereValues"));
    EXPECT_EQ(ValuesName(DialogValues{}), std::string("no values"));
}

// A number outside the range its dialog gives it is refused naming the field, the range
// and the number; the first field out is named, the ends themselves pass, a real field
// is compared as it is held (one float step past 0.5 is out), and a field without a
// range is not looked at.
TEST(DialogValueFields, ANumberOutsideItsRangeIsRefusedNamingTheRange) {
    const std::vector<FieldRange> liquid = {{"Softness", "1", "5"}, {"Gloss", "10", "70"}};
    const std::vector<FieldRange> factor = {{"Factor", "0.1", "0.5"}};
    const std::string softness = "Softness には 1 から 5 までの値を指定してください。";
    struct Case {
        DialogValues values;
        const std::vector<FieldRange>* ranges;
        std::string refusal;
    };
    const std::vector<FieldRange> none;
    const float pastHalf = std::nextafter(0.5f, 1.0f);
    const std::string pastHalfText = ValueFieldText(UnsharpMaskValues{0, 0, pastHalf}, "Factor");
    const Case cases[] = {
        {LiquidValues{1, 10}, &liquid, ""},
        {LiquidValues{5, 70}, &liquid, ""},
        {LiquidValues{0, 10}, &liquid, softness + "0 は指定できません。"},
        {LiquidValues{6, 70}, &liquid, softness + "6 は指定できません。"},
        {LiquidValues{2147483647, 9}, &liquid, softness + "2147483647 は指定できません。"},
        {LiquidValues{3, -2147483647 - 1},
         &liquid,
         "Gloss には 10 から 70 までの値を指定してください。-2147483648 は指定できません。"},
        {LiquidValues{2147483647, 9}, &none, ""},
        {UnsharpMaskValues{1, 5, 0.5f, "", ""}, &factor, ""},
        {UnsharpMaskValues{1, 1, 0.1f, "", ""}, &factor, ""},
        {UnsharpMaskValues{1, 5, pastHalf, "", ""},
         &factor,
         "Factor には 0.1 から 0.5 までの値を指定してください。" + pastHalfText + " は指定できません。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ValueFieldsText(c.values));
        EXPECT_EQ(RangeRefusal(c.values, *c.ranges), c.refusal);
    }
}
