// The dialog values as the command rows read them: a row's function gets the struct of
// its own dialog, and reading another dialog's struct (or values no dialog gave) throws
// instead of passing on zeros, which is what lets the test running every command catch
// a row wired to the wrong dialog.
#include <gtest/gtest.h>

#include <stdexcept>

#include "commands/CommandTable.h"
#include "image/ZOvUrize.h"

namespace {

struct Case {
    const char* what;
    DialogValues values;
    bool readsAsBlur;
};

const Case kCases[] = {
    {"the row's own dialog", BlurValues{4}, true},
    {"another dialog", ToneValues{4}, false},
    {"no dialog", DialogValues{}, false},
};

}  // namespace

TEST(CommandValues, ARowReadsOnlyItsOwnDialogsValues) {
    ZOvUrize im;
    int strengthSeen = -1;
    const EffectCall typed = [&](ZOvUrize&, const BlurValues& v) { strengthSeen = v.strength; };
    const ProgressTotal total = [](const ZOvUrize&, const BlurValues& v) { return int64_t{v.strength} * 10; };
    const Refusal refusal = [](const ZOvUrize&, const BlurValues& v) { return v.strength > 3 ? "big" : nullptr; };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        strengthSeen = -1;
        if (c.readsAsBlur) {
            EXPECT_EQ(c.values.As<BlurValues>().strength, 4);
            typed(im, c.values);
            EXPECT_EQ(strengthSeen, 4);
            EXPECT_EQ(total(im, c.values), 40);
            EXPECT_STREQ(refusal(im, c.values), "big");
        } else {
            EXPECT_THROW(c.values.As<BlurValues>(), std::logic_error);
            EXPECT_THROW(typed(im, c.values), std::logic_error);
            EXPECT_EQ(strengthSeen, -1);
            EXPECT_THROW(total(im, c.values), std::logic_error);
            EXPECT_THROW(refusal(im, c.values), std::logic_error);
        }
    }
}

// A function that takes DialogValues itself gets them whatever they hold.
TEST(CommandValues, AnUntypedFunctionSeesTheValuesAsTheyAre) {
    ZOvUrize im;
    bool empty = false;
    const EffectCall untyped = [&](ZOvUrize&, const DialogValues& v) { empty = v.Empty(); };
    untyped(im, DialogValues{});
    EXPECT_TRUE(empty);
    untyped(im, ToneValues{1});
    EXPECT_FALSE(empty);
    EXPECT_FALSE(EffectCall{});
    EXPECT_TRUE(untyped);
}
