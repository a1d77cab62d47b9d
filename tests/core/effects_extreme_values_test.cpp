// Every catalogued member called with values no dialog gives: just outside each range,
// zero, -1, the int extremes and the numbers just past them, the doubles' extremes,
// the infinities and NaN, whatever the parameter's type, on pictures one pixel wide
// or high. The members are the image's interface and take any value; one they cannot
// mean makes them do nothing or is held to the largest value that means something.
// Either way the call returns at once, allocates no more than the picture asks for,
// writes only its own buffers inside the rows, and the sanitizer builds see no
// undefined arithmetic on the way.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "effects/Catalogue.h"
#include "effects_images.h"
#include "support/RecordingHost.h"

using namespace effects_test;
using effect::Entry;

namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1, 1}, {1, 300}, {300, 1}, {7, 5}};

// An int parameter too gets the numbers no int holds: effect_run reads every value
// with strtod, and the row converts it.
std::vector<double> OutsideValues(const effect::Param& p) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<double> v = {p.min - 1,     p.max + 1,      0,     -1,     double(INT_MAX), double(INT_MIN),
                             2147483648.0, -2147483649.0, 1e308, -1e308, inf,             -inf,
                             std::numeric_limits<double>::quiet_NaN()};
    if (p.type == effect::ParamType::Float || p.type == effect::ParamType::Double) {
        v.push_back(1e300);
        v.push_back(-1e300);
    }
    return v;
}

std::string Describe(const Entry& e, Size s, const std::vector<double>& p) {
    std::string d = std::string(e.name) + " " + std::to_string(s.w) + "x" + std::to_string(s.h) + " (";
    for (double v : p) {
        char text[32];
        std::snprintf(text, sizeof text, "%.10g ", v);
        d += text;
    }
    return d + ")";
}

// Rows by name, so that each member is a test of its own under a stable name.
class ExtremeValues : public ::testing::TestWithParam<std::string> {};

// Each value reaches the member as effect_run passes it: through `call` and, for a
// region member, through `inOutline` (the --outline form). The row's own formulas
// (its progress total, new size and refusal) take the same raw values.
TEST_P(ExtremeValues, ReturnAndKeepToTheirBuffers) {
    const Entry& e = *effect::FindEffect(GetParam());
    const std::vector<double> defaults = effect::Defaults(e);
    for (const Size s : kSizes)
        for (size_t i = 0; i < e.params.size(); ++i)
            for (double value : OutsideValues(e.params[i]))
                for (const bool outlined : {false, true}) {
                    if (outlined && !e.inOutline) continue;
                    std::vector<double> p = defaults;
                    p[i] = value;
                    const std::string what = Describe(e, s, p) + (outlined ? " in an outline" : "");
                    if (e.steps) e.steps(s.w, s.h, p);
                    if (e.refuses) e.refuses(s.w, s.h, p);
                    const auto newSize = e.newSize ? e.newSize(s.w, s.h, p) : std::nullopt;
                    RecordingHost host;
                    auto im = SeededImageWithCurrent(s.w, s.h, 11, 12);
                    im->overPixels = NewSeededBuffer(*im, 13);
                    im->maskPixels = NewSeededBuffer(*im, 14);
                    if (outlined)
                        e.inOutline(*im, effect::SampleOutline(s.w, s.h), p);
                    else
                        e.call(*im, p);
                    // A new picture has the size the row gives; the contract test checks
                    // the rest of it.
                    const std::pair<int, int> size = newSize.value_or(std::pair{s.w, s.h});
                    ASSERT_EQ(im->width, size.first) << what;
                    ASSERT_EQ(im->height, size.second) << what;
                    if (e.newSize) continue;
                    for (const uint8_t* b : {im->basePixels, im->currentPixels, im->overPixels, im->maskPixels})
                        if (b) {
                            EXPECT_TRUE(PaddingIs(b, *im, kPadding)) << what;
                        }
                }
}

std::string RowName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (const Entry& e : effect::Catalogue())
        if (!e.params.empty()) rows.push_back(e.name);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EveryMember, ExtremeValues, ::testing::ValuesIn(Rows()), RowName);

}  // namespace
