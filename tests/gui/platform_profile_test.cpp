// The profile: sections and keys, defaults, and colours as 0x00BBGGRR integers, kept
// in a temporary location so that tests never touch the user's settings.
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>

#include "platform/Profile.h"

namespace {

struct Profile : ::testing::Test {
    Profile() {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
};

}  // namespace

TEST_F(Profile, LivesInTheGivenLocationUnderTheMakersKey) {
    WriteProfileInt("counter", "temp_file", 3);
    QSettings s(kProfileOrganization, kProfileApplication);
    EXPECT_TRUE(s.fileName().startsWith(dir.path())) << s.fileName().toStdString();
    EXPECT_TRUE(s.fileName().contains("Kestrane"));
    EXPECT_EQ(s.value("counter/temp_file").toInt(), 3);
}

TEST_F(Profile, RoundTripWithSectionsAndDefaults) {
    EXPECT_EQ(GetProfileInt("c_limit_distance", "c_limit_distance", 25), 25);
    EXPECT_EQ(GetProfileString("frame", "re_bar", "TRUE"), "TRUE");

    EXPECT_TRUE(WriteProfileInt("c_limit_distance", "c_limit_distance", 40));
    EXPECT_TRUE(WriteProfileInt("frame", "split_type", -13));
    EXPECT_TRUE(WriteProfileString("frame", "re_bar", "HIDE"));
    EXPECT_TRUE(WriteProfileString("view", "re_bar", QString::fromUtf8("表示")));

    EXPECT_EQ(GetProfileInt("c_limit_distance", "c_limit_distance", 25), 40);
    EXPECT_EQ(GetProfileInt("frame", "split_type", 12), -13);
    EXPECT_EQ(GetProfileString("frame", "re_bar", "TRUE"), "HIDE");
    // The same key in another section is another value.
    EXPECT_EQ(GetProfileString("view", "re_bar"), QString::fromUtf8("表示"));
    EXPECT_EQ(GetProfileInt("view", "split_type", 12), 12);
    // A value that is no integer reads as the default.
    EXPECT_EQ(GetProfileInt("frame", "re_bar", 7), 7);
}

TEST_F(Profile, ColoursAreBgrIntegersRedInTheLowByte) {
    EXPECT_EQ(SplitColorRef(0x0000FF), (RgbBytes{255, 0, 0}));
    EXPECT_EQ(SplitColorRef(0x00FF8040), (RgbBytes{0x40, 0x80, 0xFF}));
    EXPECT_EQ(MakeColorRef(0x12, 0x34, 0x56), 0x00563412u);
    EXPECT_EQ(MakeColorRef(SplitColorRef(0x00ABCDEF)), 0x00ABCDEFu);

    EXPECT_EQ(GetProfileColor("color", "back_color", 0xFFFFFF), (RgbBytes{255, 255, 255}));
    WriteProfileInt("color", "back_color", 0x0000FF);
    EXPECT_EQ(GetProfileColor("color", "back_color", 0xFFFFFF), (RgbBytes{255, 0, 0}));
    EXPECT_TRUE(WriteProfileColor("color", "point_base", RgbBytes{1, 2, 3}));
    EXPECT_EQ(GetProfileInt("color", "point_base", 0), 0x030201);
}

// What a hand-edited file may hold: a number is held to its reader's range, a colour
// keeps its low 24 bits, and anything that is no integer reads as the default.
TEST_F(Profile, NumbersReadWithinTheirRangeAndColoursAsTheirLow24Bits) {
    struct Case {
        QVariant stored;  // invalid: no value
        int number;       // read within 1..50, default 25
        uint32_t colour;  // default 0x123456
    } cases[] = {
        {QVariant(), 25, 0x123456},
        {7, 7, 7},
        {INT_MAX, 50, 0xFFFFFF},
        {INT_MIN, 1, 0},
        {-1, 1, 0xFFFFFF},
        {0, 1, 0},
        {0x1000000 + 0x00FF80, 50, 0x00FF80},
        {QStringLiteral("3000000000"), 50, 0xD05E00},
        {QStringLiteral("-99999999999999999999"), 25, 0x123456},
        {QStringLiteral(" 12 "), 12, 12},
        {QStringLiteral("12px"), 25, 0x123456},
        {QStringLiteral("25.5"), 25, 0x123456},
        {QString(), 25, 0x123456},
        {QStringList{"1", "2"}, 25, 0x123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toString().toStdString());
        QSettings s(kProfileOrganization, kProfileApplication);
        if (c.stored.isValid())
            s.setValue("color/value", c.stored);
        else
            s.remove("color/value");
        s.sync();
        EXPECT_EQ(GetProfileIntIn("color", "value", 25, 1, 50), c.number);
        EXPECT_EQ(GetProfileColorRef("color", "value", 0x123456), c.colour);
        EXPECT_EQ(GetProfileColor("color", "value", 0x123456), SplitColorRef(c.colour));
    }
}
