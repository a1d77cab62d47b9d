// Every parameter dialog of the factory in every mode of its table, against what each
// dialog must show: caption, slider ranges and start positions, labels, echo texts,
// hidden rows and checked radios. The expectations below are written from the dialogs'
// own descriptions, not taken from the tables under test; a mode the tables add
// without an expectation here fails, and so does an expectation without its mode.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "effects/DialogFactory.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

struct SliderShown {
    int slider, low, high, start;
    bool visible;
    int label;
    const char* labelText;  // checked when visible
    int edit;
    const char* startEcho;  // the edit at the start position
    const char* highEcho;   // the edit with the slider at its maximum
};

struct ModeShown {
    int templateId;
    int mode;
    bool registered;  // false: a mode value the dialog leaves as its template has it
    const char* caption;
    std::vector<SliderShown> sliders;
    std::vector<std::pair<int, bool>> radios = {};
};

const ModeShown kShown[] = {
    // Colour adjustment (template 136).
    {136, 1, true, "カラーバランス",
     {{1066, -255, 255, 0, true, 1069, "シアン～赤", 1055, "0", "255"},
      {1067, -255, 255, 0, true, 1070, "マゼンダ～緑", 1056, "0", "255"},
      {1068, -255, 255, 0, true, 1071, "黄色～青", 1057, "0", "255"}}},
    {136, 2, true, "シアン・マゼンダ・イエロー　カラー調整",
     {{1066, -100, 100, 0, true, 1069, "   C", 1055, "0", "100"},
      {1067, -100, 100, 0, true, 1070, "   M", 1056, "0", "100"},
      {1068, -100, 100, 0, true, 1071, "   Y", 1057, "0", "100"}}},
    {136, 3, true, "色相・彩度・輝度",
     {{1066, -180, 180, 0, true, 1069, "色相", 1055, "0", "180"},
      {1067, -255, 255, 0, true, 1070, "彩度", 1056, "0", "255"},
      {1068, -255, 255, 0, true, 1071, "輝度", 1057, "0", "255"}}},
    {136, 4, true, "平均色調整",
     {{1066, 0, 255, 128, true, 1069, "   R", 1055, "128", "255"},
      {1067, 0, 255, 128, true, 1070, "   G", 1056, "128", "255"},
      {1068, 0, 255, 128, true, 1071, "   B", 1057, "128", "255"}}},
    {136, 5, true, "ガンマ補正",
     {{1066, 5, 50, 10, true, 1069, "   R", 1055, "1.0", "5.0"},
      {1067, 5, 50, 10, true, 1070, "   G", 1056, "1.0", "5.0"},
      {1068, 5, 50, 10, true, 1071, "   B", 1057, "1.0", "5.0"}}},
    {136, 6, true, "明るさ",
     {{1066, -180, 180, 0, false, 1069, "", 1055, "0", "180"},
      {1067, -255, 255, 0, false, 1070, "", 1056, "0", "255"},
      {1068, -50, 50, 0, true, 1071, "効果", 1057, "0", "50"}}},
    {136, 7, true, "鮮やかさ",
     {{1066, -180, 180, 0, false, 1069, "", 1055, "0", "180"},
      {1067, -25, 25, 0, true, 1070, "効果", 1056, "0", "25"},
      {1068, -25, 25, 0, false, 1071, "", 1057, "0", "25"}}},
    {136, 0, false, "ﾀﾞｲｱﾛｸﾞ",
     {{1066, 0, 100, 0, true, 1069, "", 1055, "0", "100"},
      {1067, 0, 100, 0, true, 1070, "", 1056, "0", "100"},
      {1068, 0, 100, 0, true, 1071, "", 1057, "0", "100"}}},
    {136, 8, false, "ﾀﾞｲｱﾛｸﾞ", {{1066, 0, 100, 0, true, 1069, "", 1055, "0", "100"}}},
    // Histogram stretch (template 141): one form, whatever the mode.
    {141, 0, true, "ヒストグラム補正",
     {{1066, 0, 255, 0, true, 1185, "最小値", 1055, "0", "255"},
      {1067, 0, 255, 255, true, 1184, "最大値", 1056, "255", "255"}},
     {{1059, true}, {1060, false}, {1061, false}, {1062, false}}},
    // Tone (template 143).
    {143, 1, true, "コントラスト", {{1066, -100, 100, 0, true, 1190, "", 1055, "0", "100"}}},
    {143, 2, true, "明るさ", {{1066, -100, 100, 0, true, 1190, "", 1055, "0", "100"}}},
    {143, 3, true, "ポスタリゼーション", {{1066, 2, 10, 4, true, 1190, "階調数", 1055, "4", "10"}}},
    {143, 4, true, "二階調", {{1066, 0, 255, 128, true, 1190, "閾値", 1055, "128", "255"}}},
    {143, 0, false, "W", {{1066, 0, 100, 0, true, 1190, "", 1055, "0", "100"}}},
    {143, 5, false, "W", {{1066, 0, 100, 0, true, 1190, "", 1055, "0", "100"}}},
};

const ModeShown* Expected(int templateId, int mode) {
    for (const ModeShown& m : kShown)
        if (m.templateId == templateId && m.mode == mode) return &m;
    return nullptr;
}

std::unique_ptr<ZOvUrize> Photo() {
    auto im = std::make_unique<ZOvUrize>(64, 48, 0, 0, 0);
    ReleaseBuffer(im->basePixels);
    im->basePixels = nullptr;
    im->currentPixels = new uint8_t[im->BufferSize()]();
    for (size_t i = 0; i < im->BufferSize(); ++i) im->currentPixels[i] = static_cast<uint8_t>(i * 7);
    return im;
}

// Opens the dialog through the factory in `expected`'s mode and compares what it shows.
void ExpectShows(const ModeShown& expected, ZOvUrize* photo) {
    SCOPED_TRACE("template " + std::to_string(expected.templateId) + " mode " + std::to_string(expected.mode));
    std::unique_ptr<ParameterDialog> dlg = CreateParameterDialog(expected.templateId, photo);
    ASSERT_NE(dlg, nullptr);
    dlg->Mode = expected.mode;
    dlg->EnsureInitialized();
    EXPECT_EQ(dlg->TemplateId(), expected.templateId);
    EXPECT_STREQ(dlg->metaObject()->className(), FindParameterDialog(expected.templateId)->className);
    EXPECT_EQ(dlg->windowTitle(), U(expected.caption));
    EXPECT_EQ(dlg->AppliedMode() != nullptr, expected.registered);
    EXPECT_EQ(dlg->PreviewX, 0);
    EXPECT_EQ(dlg->PreviewY, 0);
    for (const SliderShown& s : expected.sliders) {
        SCOPED_TRACE("slider " + std::to_string(s.slider));
        auto* slider = dlg->control<QSlider>(s.slider);
        auto* label = dlg->control<QLabel>(s.label);
        auto* edit = dlg->control<QLineEdit>(s.edit);
        ASSERT_TRUE(slider && label && edit);
        EXPECT_EQ(slider->minimum(), s.low);
        EXPECT_EQ(slider->maximum(), s.high);
        EXPECT_EQ(slider->value(), s.start);
        for (QWidget* w : {static_cast<QWidget*>(slider), static_cast<QWidget*>(label), static_cast<QWidget*>(edit)})
            EXPECT_EQ(!w->isHidden(), s.visible) << w->objectName().toStdString();
        if (s.visible) {
            EXPECT_EQ(label->text(), U(s.labelText));
        }
        EXPECT_EQ(edit->text(), U(s.startEcho));
        slider->setValue(s.high);
        EXPECT_EQ(edit->text(), U(s.highEcho));
    }
    for (const auto& [id, checked] : expected.radios) {
        auto* radio = dlg->control<QRadioButton>(id);
        ASSERT_NE(radio, nullptr) << id;
        EXPECT_EQ(radio->isChecked(), checked) << id;
    }
}

TEST(DialogModes, EveryRegisteredModeShowsWhatItsDialogDescribes) {
    auto photo = Photo();
    ASSERT_FALSE(ParameterDialogs().empty());
    for (const ParameterDialogEntry& entry : ParameterDialogs()) {
        EXPECT_EQ(entry.dialogTemplate().id, entry.templateId);
        const DialogModes& modes = entry.table().modes;
        ASSERT_FALSE(modes.modes.empty()) << entry.templateId;
        for (const ModeRow& row : modes.modes) {
            const ModeShown* expected = Expected(entry.templateId, row.mode);
            ASSERT_NE(expected, nullptr) << "template " << entry.templateId << " mode " << row.mode
                                         << " has no expectation";
            EXPECT_TRUE(expected->registered);
            ExpectShows(*expected, photo.get());
        }
    }
}

TEST(DialogModes, EveryDescribedModeIsRegisteredAndOthersKeepTheTemplate) {
    auto photo = Photo();
    for (const ModeShown& expected : kShown) {
        const ParameterDialogEntry* entry = FindParameterDialog(expected.templateId);
        ASSERT_NE(entry, nullptr) << expected.templateId;
        const DialogModes& modes = entry->table().modes;
        const bool listed = std::any_of(modes.modes.begin(), modes.modes.end(),
                                        [&](const ModeRow& r) { return r.mode == expected.mode; });
        EXPECT_EQ(listed || modes.single, expected.registered)
            << "template " << expected.templateId << " mode " << expected.mode;
        ExpectShows(expected, photo.get());
    }
    EXPECT_EQ(CreateParameterDialog(1), nullptr);
    EXPECT_EQ(FindParameterDialog(1), nullptr);
}

}  // namespace
