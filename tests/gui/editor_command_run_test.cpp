// effect_run --command against the frame. The tool takes a row's start values
// (CommandStartValues), sets fields by name, checks the refusal and runs the frame's
// steps (RunCommandSteps) on a picture; here those functions run every row of the
// table on a small photo and must give what the frame gives with its dialog answered
// OK at once: the same bytes and size, the same status texts and progress ranges, and
// a history row exactly when the frame adds one. Then the built tool itself on rows of
// different forms: its output file, what it prints, and its refusals.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "commands/CommandSteps.h"
#include "editor_fixture.h"
#include "effects/Catalogue.h"
#include "effects/DialogFactory.h"
#include "effects/DialogValueFields.h"
#include "effects/geometry/SizeLimits.h"
#include "hair/PointSet.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "support/SpecialFiles.h"
#include "tools/PhotoToolFrame.h"
#include "tools/PhotoToolTable.h"

using namespace editor_test;

namespace {

// What the steps set on the progress host, as the frame's recorder keeps it.
class StepsRecorder : public ProgressHost {
public:
    void SetProgressRange(int, int high) override { ranges.push_back(high); }
    void SetStatusText(const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
    std::vector<int> ranges;
};

constexpr int kW = 40, kH = 30;

// A direct row that names the layer the photo pane shows after it.
bool IsLayerRow(const EditorCommand& c) { return c.form == CommandForm::Direct && c.displayMode != 0; }

// The size dialogs open at the picture's size with OK disabled: both sides take half
// of it, typed into the edits for the frame and given by name to the tool.
const std::map<int, std::vector<std::string>> kPairs = {
    {33006, {"Width=20", "Height=15"}},
    {33007, {"Width=20", "Height=15"}},
};
void TypeHalfSize(TemplateDialog& d) {
    for (const auto& [id, side] : {std::pair{1218, kW / 2}, std::pair{1219, kH / 2}})
        if (auto* edit = d.control<QLineEdit>(id)) edit->setText(QString::number(side));
}

}  // namespace

class CommandRunTest : public EditorCommandTest {
protected:
    void SetUp() override {
        EditorCommandTest::SetUp();
        // The colour dialog answered with the colour it opens at, as OK at once.
        setColorDialogHook([](RgbBytes start) -> std::optional<RgbBytes> { return start; });
        // Profile values other than the defaults, so that reading them shows.
        WriteProfileInt("reduced_image", "factor", 3);
        WriteProfileInt("color", "NewSolid", 0x204060);
        int n = 0;
        for (const EditorCommand& c : EditorCommands())
            if (!c.colourKey.empty()) WriteProfileColor("color", QString::fromStdString(c.colourKey), {uint8_t(20 * ++n), 90, 200});
    }

    struct ToolRun {
        bool refused = false;
        Bytes pixels;
        int width = 0, height = 0;
        std::vector<std::string> texts;
        std::vector<int> ranges;
    };
    // What effect_run --command ID does on a fresh Patterned(w, h).
    ToolRun RunAsTheTool(const EditorCommand& c, const std::vector<std::string>& pairs) {
        std::unique_ptr<ZOvUrize> picture(Patterned(kW, kH));
        if (IsLayerRow(c)) PrepareLayers(*picture);
        DialogValues values = CommandStartValues(c, picture.get());
        for (const std::string& p : pairs) SetValueField(values, p);
        ToolRun run;
        if (c.refusal && c.refusal(*picture, values)) {
            run.refused = true;
            return run;
        }
        StepsRecorder steps;
        setProgressHost(&steps);
        RunCommandSteps(*picture, c, values, (env.dir.path() + "/scratch").toStdString());
        host.Install();
        if (const std::string after = StatusAfterSteps(c); !after.empty()) steps.texts.push_back(after);
        if (IsLayerRow(c)) ShowLayer(*picture, c.displayMode);
        run.pixels = Of(*picture, picture->currentPixels);
        run.width = picture->width;
        run.height = picture->height;
        run.texts = steps.texts;
        run.ranges = steps.ranges;
        return run;
    }
};

// A layer row runs on the layers of compositing mode, in compositing mode, and the
// layer its display mode names is compared.
TEST_F(CommandRunTest, EveryRowGivesWhatTheFrameGivesWithItsDialogConfirmedAtOnce) {
    for (const EditorCommand& c : EditorCommands()) {
        if (c.updateOnly) continue;  // no handler: the frame never runs it, the tool refuses it
        if (c.windowHandler) continue;  // the window side runs it, the tool refuses it
        SCOPED_TRACE(std::to_string(c.id) + " " + FormName(c.form));
        const auto pairs = kPairs.contains(c.id) ? kPairs.at(c.id) : std::vector<std::string>{};
        prepare = pairs.empty() ? std::function<void(TemplateDialog&)>() : TypeHalfSize;
        SetPhoto(kW, kH);
        if (IsLayerRow(c)) {
            PrepareLayers(Photo());
            doc->CompositeMode = 1;
        }
        env.messages.clear();
        const int rowsBefore = frame->GetHistoryItemCount();
        ASSERT_TRUE(Run(c.id));
        doc->CompositeMode = 0;
        if (IsLayerRow(c)) ShowLayer(Photo(), c.displayMode);
        EXPECT_EQ(unconfirmable, 0);
        const bool frameRefused = c.refusal && doc->LastState == -1 && !env.messages.empty();

        const ToolRun tool = RunAsTheTool(c, pairs);
        EXPECT_EQ(tool.refused, frameRefused);
        if (frameRefused) continue;
        EXPECT_EQ(tool.width, Photo().width);
        EXPECT_EQ(tool.height, Photo().height);
        EXPECT_EQ(tool.pixels, Current());
        EXPECT_EQ(tool.texts, recorder->texts);
        EXPECT_EQ(tool.ranges, recorder->ranges);
        const bool rowAdded = frame->GetHistoryItemCount() == rowsBefore + 1;
        EXPECT_EQ(AddsHistoryRow(c), rowAdded);
        if (rowAdded) {
            EXPECT_EQ(frame->GetHistoryItemText(0).toStdString(), c.caption);
        }
    }
    prepare = nullptr;
}

// A field set by name reaches the member the dialog's control sets: the frame with
// the slider moved and the tool with the field given agree, and differ from the start.
TEST_F(CommandRunTest, AFieldSetByNameActsAsTheDialogsControl) {
    struct Case {
        int id;
        int slider;
        int position;
        std::string pair;
    };
    for (const Case& k : {Case{32835, 1066, 40, "value=40"}, Case{32818, 1066, 5, "Strength=5"}}) {
        const EditorCommand* c = FindEditorCommand(k.id);
        ASSERT_NE(c, nullptr);
        SCOPED_TRACE(k.id);
        SetPhoto(kW, kH);
        ASSERT_TRUE(Run(k.id));
        const Bytes atStart = Current();
        sliders = {{k.slider, k.position}};
        SetPhoto(kW, kH);
        ASSERT_TRUE(Run(k.id));
        sliders.clear();
        EXPECT_NE(Current(), atStart);
        EXPECT_EQ(RunAsTheTool(*c, {k.pair}).pixels, Current());
    }
}

// The start values a row reads: its dialog's on the picture (the size dialog at the
// picture's size), the profile's colour, factor and fill colour, none for the forms
// that read none.
TEST_F(CommandRunTest, StartValuesAreThoseOfTheDialogAsItOpens) {
    std::unique_ptr<ZOvUrize> picture(Patterned(kW, kH));
    const auto start = [&](int id) { return ValueFieldsText(CommandStartValues(*FindEditorCommand(id), picture.get())); };
    EXPECT_EQ(start(33006), "Width=40 Height=30 Interpolation=1");
    EXPECT_EQ(start(33056), "Distance=3");
    EXPECT_EQ(start(32807), "Color=0x204060");
    const EditorCommand* keyed = nullptr;
    for (const EditorCommand& c : EditorCommands())
        if (c.form == CommandForm::ColourKeyed) keyed = &c;
    ASSERT_NE(keyed, nullptr);
    const RgbBytes stored = ProfileColour(keyed->colourKey);
    EXPECT_EQ(start(keyed->id), ValueFieldsText(ColourValues{MakeColorRef(stored)}));
    EXPECT_EQ(CommandStartValues(*FindEditorCommand(32843), picture.get()).Empty(), true);  // direct, with a dialog
    EXPECT_EQ(CommandStartValues(*FindEditorCommand(32833), picture.get()).Empty(), true);  // no dialog
}

// Values given by name far past their sliders: the rows that scale or offset them keep
// to defined arithmetic (the sanitizer builds stop at any overflow), and a progress
// total is held within an int. The molten metal's passes are counted, not run.
TEST_F(CommandRunTest, ValuesFarPastTheirSlidersStayDefined) {
    const std::vector<std::pair<int, std::vector<std::string>>> runs = {
        {32986, {"Interval=2147483647"}}, {32988, {"Interval=2147483647"}},
        {32872, {"BlockWidth=2147483647", "BlockLength=-2147483648"}},
        {32822, {"Strength=2147483647"}},  {32823, {"Value2=2147483647"}},
    };
    for (const auto& [id, pairs] : runs) {
        SCOPED_TRACE(id);
        const ToolRun run = RunAsTheTool(*FindEditorCommand(id), pairs);
        EXPECT_EQ(run.width, kW);
        for (const int range : run.ranges) EXPECT_GE(range, 0);
    }
    std::unique_ptr<ZOvUrize> picture(Patterned(kW, kH));
    const EditorCommand& molten = *FindEditorCommand(32917);
    DialogValues values = CommandStartValues(molten, picture.get());
    SetValueField(values, "Softness=2147483647");
    EXPECT_EQ(ProgressTotalOf(molten, *picture, values), INT32_MAX);

    const PhotoToolCommand& noise = *FindPhotoToolCommand(ID_RETOUCH_NOISE_REMOVAL);
    std::unique_ptr<ZOvUrize> work(Patterned(kW, kH));
    work->CopyToBase();
    DialogValues tool = PhotoToolStartValues(noise, work.get());
    SetValueField(tool, "Value2=-2147483648");
    setProgressHost(nullptr);
    EXPECT_TRUE(RunPhotoToolSteps(*work, noise, tool, {}));
    host.Install();
}

// Every choice field of every row's dialog takes the values its dialog offers in the
// row's mode, the one it opens with among them, and no other.
TEST_F(CommandRunTest, EveryChoiceItsDialogOffersIsTakenAndNoOther) {
    std::unique_ptr<ZOvUrize> picture(Patterned(kW, kH));
    std::vector<std::pair<int, int>> dialogs;  // template, mode
    for (const EditorCommand& c : EditorCommands())
        if (c.dialog && FindParameterDialog(c.dialog) && c.form != CommandForm::Direct &&
            c.form != CommandForm::Empty)
            dialogs.emplace_back(c.dialog, c.mode);
    for (const PhotoToolCommand& c : PhotoToolCommands())
        if (c.dialog) dialogs.emplace_back(c.dialog, c.mode);
    std::sort(dialogs.begin(), dialogs.end());
    dialogs.erase(std::unique(dialogs.begin(), dialogs.end()), dialogs.end());
    int fields = 0;
    for (const auto& [dialog, mode] : dialogs) {
        SCOPED_TRACE(std::to_string(dialog) + " mode " + std::to_string(mode));
        const std::vector<FieldChoices> choices = DialogChoices(dialog, mode, picture.get());
        const DialogValues start = DialogStartValues(dialog, mode, picture.get());
        EXPECT_EQ(ChoiceRefusal(start, choices), "");
        for (const FieldChoices& c : choices) {
            ++fields;
            ASSERT_FALSE(c.offered.empty()) << c.field;
            for (const auto& [value, caption] : c.offered) {
                DialogValues v = start;
                SetValueField(v, c.field, value);
                EXPECT_EQ(ChoiceRefusal(v, choices), "") << c.field << "=" << value;
            }
            for (const std::string& outside : {std::to_string(std::stoi(c.offered.back().first) + 1),
                                               std::to_string(std::stoi(c.offered.front().first) - 1)}) {
                DialogValues v = start;
                SetValueField(v, c.field, outside);
                const std::string refused = ChoiceRefusal(v, choices);
                EXPECT_EQ(refused.rfind(c.field + kMsgChoiceTakes, 0), 0u) << refused;
                EXPECT_NE(refused.find(outside + kMsgChoiceNotOffered), std::string::npos) << refused;
            }
        }
    }
    EXPECT_GE(fields, 17);

    // What some dialogs offer: the buttons and items a user can reach, with their texts;
    // a group the mode hides offers what the dialog opens with.
    const auto offered = [&](int dialog, int mode, const std::string& field) {
        std::string text;
        for (const FieldChoices& c : DialogChoices(dialog, mode, picture.get()))
            if (c.field == field)
                for (const auto& [value, caption] : c.offered) text += value + ":" + caption + " ";
        return text;
    };
    EXPECT_EQ(offered(193, 0, "Interpolation"), "0:ニアレストネイバー法 1:バイリニア法 ");
    EXPECT_EQ(offered(144, 0, "NoiseType"), "0:均等 1:ランダム ");
    EXPECT_EQ(offered(152, 0, "Type"), "0:上向き 1:下向き ");  // two of its four buttons are hidden
    EXPECT_EQ(offered(150, 0, "Feed"), "0: ");                  // the chocolate bar's feed is hidden
}

namespace {

// One step past `end` of a field's range, above it or below: the next whole number, or
// the next real of the type the field holds, as the field's text.
std::string OneStepPast(ValueFieldType type, const std::string& end, bool above) {
    if (type == ValueFieldType::Int) return std::to_string(std::stoll(end) + (above ? 1 : -1));
    char text[64];
    const auto written = type == ValueFieldType::Float
                             ? std::to_chars(text, text + sizeof text,
                                             std::nextafter(std::stof(end), above ? HUGE_VALF : -HUGE_VALF))
                             : std::to_chars(text, text + sizeof text,
                                             std::nextafter(std::stod(end), above ? HUGE_VAL : -HUGE_VAL));
    return std::string(text, written.ptr);
}

}  // namespace

// Every number a row's dialog lets a user set in the row's mode is taken, from one end
// of its range to the other, and one step past either end is refused naming the range.
// A number the dialog leaves to its OK (a typed size, weight or block) has no range
// there: the row's refusal judges it. Either way no field takes 2147483647 or
// -2147483648.
TEST_F(CommandRunTest, EveryNumberItsDialogGivesIsTakenAndNoOther) {
    std::unique_ptr<ZOvUrize> picture(Patterned(kW, kH));
    std::map<std::pair<int, int>, std::vector<FieldRange>> found;  // by template and mode
    const auto rangesOf = [&](int dialog, int mode) -> const std::vector<FieldRange>& {
        const auto key = std::pair{dialog, mode};
        if (!found.contains(key)) found[key] = DialogRanges(dialog, mode, picture.get());
        return found[key];
    };
    struct Row {
        std::string what;
        DialogValues start;
        const std::vector<FieldRange>& ranges;
        const Refusal* refusal;
    };
    std::vector<Row> rows;
    for (const EditorCommand& c : EditorCommands())
        if (c.dialog && c.form != CommandForm::Direct && c.form != CommandForm::Empty &&
            c.form != CommandForm::ColourKeyed && c.form != CommandForm::ActualSizeColourKeyed)
            rows.push_back({std::to_string(c.id), CommandStartValues(c, picture.get()), rangesOf(c.dialog, c.mode),
                            &c.refusal});
    for (const PhotoToolCommand& c : PhotoToolCommands())
        if (c.dialog)
            rows.push_back({std::to_string(c.id), PhotoToolStartValues(c, picture.get()), rangesOf(c.dialog, c.mode),
                            nullptr});
    int checked = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what + " " + ValueFieldsText(row.start));
        EXPECT_EQ(RangeRefusal(row.start, row.ranges), "");
        for (const ValueField& f : ValueFieldsOf(row.start)) {
            if (!IsNumberField(f)) continue;
            const auto range = std::find_if(row.ranges.begin(), row.ranges.end(),
                                            [&](const FieldRange& r) { return r.field == f.name; });
            for (const char* extreme : {"2147483647", "-2147483648"}) {
                DialogValues v = row.start;
                SetValueField(v, f.name, extreme);
                const bool refused = !RangeRefusal(v, row.ranges).empty() ||
                                     (row.refusal && *row.refusal && (*row.refusal)(*picture, v));
                EXPECT_TRUE(refused) << f.name << "=" << extreme;
            }
            if (range == row.ranges.end()) continue;
            ++checked;
            for (const std::string& end : {range->low, range->high}) {
                DialogValues v = row.start;
                SetValueField(v, f.name, end);
                EXPECT_EQ(RangeRefusal(v, row.ranges), "") << f.name << "=" << end;
            }
            for (const auto& [end, above] : {std::pair{range->low, false}, std::pair{range->high, true}}) {
                const std::string outside = OneStepPast(f.type, end, above);
                DialogValues v = row.start;
                SetValueField(v, f.name, outside);
                const std::string named = std::string(f.name) + kMsgRangeTakes + range->low + kMsgRangeTo +
                                          range->high + kMsgRangeUpTo + ValueFieldText(v, f.name) + kMsgRangeRefused;
                EXPECT_EQ(RangeRefusal(v, row.ranges), named);
            }
        }
    }
    EXPECT_GE(checked, 300);

    // What some dialogs give: a slider's range in the mode, one that follows another
    // slider, points a click places on the 40 x 30 picture, a field the mode hides, a
    // real derived from a slider, a number typed into an edit (none).
    const auto given = [&](int dialog, int mode, const std::string& field) -> std::string {
        for (const FieldRange& r : rangesOf(dialog, mode))
            if (r.field == field) return r.low + ".." + r.high;
        return "none";
    };
    EXPECT_EQ(given(177, 0, "Softness"), "1..5");
    EXPECT_EQ(given(155, 0, "Rank"), "0..224");  // the window's at radius 7
    EXPECT_EQ(given(181, 0, "Rank"), "4..112");  // hidden: the median of each radius's window
    EXPECT_EQ(given(174, 0, "LightX"), "0..39");
    EXPECT_EQ(given(174, 0, "LightY"), "1..30");
    EXPECT_EQ(given(174, 0, "Spread"), "0..50");   // the picture's diagonal
    EXPECT_EQ(given(174, 2, "Spread"), "0..0");    // the frame hides it
    EXPECT_EQ(given(191, 0, "CenterX"), "0..39");  // clicks count once "from the point" is chosen
    EXPECT_EQ(given(185, 5, "Interval"), "20..20");
    EXPECT_EQ(given(138, 5, "Factor"), "0.1..0.5");
    EXPECT_EQ(given(199, 0, "Distance"), "1..50");
    EXPECT_EQ(given(193, 0, "Width"), "none");
    EXPECT_EQ(given(144, 0, "Roughness"), "none");
}

#ifdef SORVANE_EFFECT_RUN
namespace {

struct ProcessRun {
    int exitCode = -1;
    std::string out, err;
};

}  // namespace

// The built tool on rows of each kind of form, its output compared with the steps run
// here on the same picture.
class EffectRunProcessTest : public CommandRunTest {
protected:
    void SetUp() override {
        CommandRunTest::SetUp();
        std::unique_ptr<ZOvUrize> picture(Patterned(kW, kH));
        in = env.dir.path() + "/in.png";
        out = env.dir.path() + "/out.png";
        ASSERT_TRUE(picture->SavePng(in.toStdString()));
    }
    ProcessRun Tool(const QStringList& args) {
        QProcess p;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The profile the test writes (QSettings keeps it below this folder).
        environment.insert("XDG_CONFIG_HOME", env.dir.path() + "/profile");
        p.setProcessEnvironment(environment);
        QFile::remove(out);
        p.start(QString::fromUtf8(SORVANE_EFFECT_RUN), args);
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }
    // The colour SetUp stored for a colour-keyed row, as the tool prints it.
    static std::string ColourText(int id) {
        return ValueFieldsText(ColourValues{MakeColorRef(ProfileColour(FindEditorCommand(id)->colourKey))}).substr(6);
    }
    Bytes Written() {
        ZOvUrize result;
        if (!result.LoadFile(out.toStdString(), nullptr)) return {};
        return Of(result, result.currentPixels);
    }
    QString in, out;
};

TEST_F(EffectRunProcessTest, RowsOfEachFormWriteWhatTheStepsGive) {
    struct Case {
        int id;
        QStringList pairs;
        // Lines the output holds.
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {32833, {}, {"command\t32833\tグレースケール\tguarded", "progress\t60", "status\tグレースケール", "history\tグレースケール"}},
        {32835, {"VALUE=-30"}, {"values\tToneValues\tValue=-30", "history\t明るさ"}},
        {32824, {"Direction=2"},
         {"status\tぶれ　：　編集の準備をしています。", "status\tぶれ　：　マスクを初期化しています。", "status\tぶれ",
          "status\tぶれ　：　表示を更新しています。", "history\tぶれ", "progress\t300"}},
        {33006, {"Width=17", "height=9", "Interpolation=0"}, {"progress\t18", "history\t拡大・縮小"}},
        {32843, {}, {"command\t32843\t-\tdirect"}},
        // Layer rows: the over layer blurred in place, shown; the blend through a ramp.
        {32815, {}, {"command\t32815\t-\tdirect", "shows\t2"}},
        {32799, {}, {"command\t32799\t-\tdirect", "shows\t4"}},
        // The stripes in the profile's colour of their key, as SetUp stored it.
        {33039, {}, {"values\tColourValues\tColor=" + ColourText(33039), "history\tストライプ（水平）"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ProcessRun run = Tool(QStringList{"--command", QString::number(c.id), in, out} + c.pairs);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        for (const std::string& line : c.lines) EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << line << "\n" << run.out;
        std::vector<std::string> pairs;
        for (const QString& p : c.pairs) pairs.push_back(p.toStdString());
        const ToolRun expected = RunAsTheTool(*FindEditorCommand(c.id), pairs);
        EXPECT_EQ(Written(), expected.pixels);
    }
}

// A region tool inside the outline of a point-set file, or the picture's sample outline
// without one, and a retouch tool on the whole picture: the member run here on the
// picture as the work image, with the photo in its base.
TEST_F(EffectRunProcessTest, PhotoToolsRunTheirMemberOnThePicture) {
    const std::vector<CPoint> outline = {{3, 2}, {36, 4}, {44, 25}, {8, 27}};
    const QString points = env.dir.path() + "/outline.pts";
    const std::vector<uint8_t> white(outline.size(), 255);
    SavePointSetFile(points.toStdString(), outline, white, white, white);
    struct Case {
        QStringList args;
        int id;
        std::vector<CPoint> outline;
        std::string history;
    };
    const std::vector<Case> cases = {
        {{"--outline", points, "--command", QString::number(ID_REGION_INVERT), in, out}, ID_REGION_INVERT, outline,
         "history\t反転\n"},
        {{"--command", QString::number(ID_REGION_INVERT), in, out}, ID_REGION_INVERT, effect::SampleOutline(kW, kH),
         "history\t反転\n"},
        // The blur leaves no history row.
        {{"--command", QString::number(ID_RETOUCH_BLUR), in, out, "Strength=6"}, ID_RETOUCH_BLUR, {}, ""},
        {{"--command", QString::number(ID_FOCUS_CORRECTION), in, out}, ID_FOCUS_CORRECTION, {},
         "history\tピント修正 ( 効果："},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProcessRun run = Tool(c.args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        if (c.history.empty())
            EXPECT_EQ(run.out.find("history"), std::string::npos) << run.out;
        else
            EXPECT_NE(run.out.find(c.history), std::string::npos) << run.out;

        const PhotoToolCommand& row = *FindPhotoToolCommand(c.id);
        std::unique_ptr<ZOvUrize> work(Patterned(kW, kH));
        work->CopyToBase();
        DialogValues values = PhotoToolStartValues(row, work.get());
        if (c.id == ID_RETOUCH_BLUR) SetValueField(values, "Strength=6");
        setProgressHost(nullptr);
        EXPECT_TRUE(RunPhotoToolSteps(*work, row, values, c.outline));
        host.Install();
        EXPECT_EQ(Written(), Of(*work, work->currentPixels));
        EXPECT_NE(Written(), Of(*work, work->basePixels));
    }
    // Fewer than three points make no region.
    SavePointSetFile(points.toStdString(), std::vector<CPoint>{{1, 1}, {9, 9}}, white, white, white);
    const ProcessRun run = Tool({"--outline", points, "--command", QString::number(ID_REGION_INVERT), in, out});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("three points"), std::string::npos) << run.err;
    EXPECT_FALSE(QFile::exists(out));
}

// --threads and --time, in either order and with --outline, on a member and on a
// command: the same bytes as without them, and one time line that is a number of
// seconds.
TEST_F(EffectRunProcessTest, ThreadsAndTimeKeepTheBytes) {
    const QString points = env.dir.path() + "/outline.pts";
    const std::vector<CPoint> outline = {{3, 2}, {36, 4}, {44, 25}, {8, 27}};
    const std::vector<uint8_t> white(outline.size(), 255);
    SavePointSetFile(points.toStdString(), outline, white, white, white);
    const std::vector<QStringList> runs = {
        {"HalftoneColorErrorDiffusion", in, out},
        {"--command", "32833", in, out},
        {"--command", QString::number(ID_REGION_INVERT), in, out},
        {"--outline", points, "--command", QString::number(ID_REGION_INVERT), in, out},
    };
    const std::vector<QStringList> options = {{"--threads", "1", "--time"}, {"--time", "--threads", "3"},
                                              {"--threads", "8"}, {"--threads", "0", "--time"}};
    for (const QStringList& args : runs) {
        const ProcessRun plain = Tool(args);
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        EXPECT_EQ(plain.out.find("time\t"), std::string::npos) << plain.out;
        const Bytes expected = Written();
        ASSERT_FALSE(expected.empty());
        for (const QStringList& o : options) {
            SCOPED_TRACE((o + args).join(' ').toStdString());
            const ProcessRun run = Tool(o + args);
            ASSERT_EQ(run.exitCode, 0) << run.err;
            EXPECT_EQ(Written(), expected);
            const size_t at = run.out.find("time\t");
            if (!o.contains("--time")) {
                EXPECT_EQ(at, std::string::npos) << run.out;
                continue;
            }
            ASSERT_NE(at, std::string::npos) << run.out;
            EXPECT_EQ(run.out.find("time\t", at + 1), std::string::npos) << "one time line";
            const std::string line = run.out.substr(at + 5, run.out.find('\n', at) - at - 5);
            char* end = nullptr;
            const double seconds = std::strtod(line.c_str(), &end);
            EXPECT_EQ(*end, '\0') << line;
            EXPECT_GE(seconds, 0.0);
            EXPECT_LT(seconds, 60.0);
        }
    }
}

// Values a row's dialog refuses on OK, given by name: the row's own refusal with the
// dialog's message, no steps run, no history row, nothing written.
TEST_F(EffectRunProcessTest, ValuesTheDialogRefusesAreRefusedWithItsMessage) {
    const std::string sides = "1 から 30000 までの整数を入力してください。";
    const std::string memory =
        "指定された大きさの画像はメモリが足りないため作成できません。\n幅と高さを小さくしてください。";
    struct Case {
        int id;
        QStringList pairs;
        std::string message;
    };
    const std::vector<Case> cases = {
        {33006, {"Width=0", "Height=0"}, sides},
        {33006, {"Width=-1"}, sides},
        {33006, {"Height=-1"}, sides},
        {33006, {"Width=30001", "Interpolation=0"}, sides},
        {33006, {"Width=30000", "Height=30000"}, memory},
        {33007, {"Width=0", "Height=0"}, sides},
        {33007, {"Width=10", "Height=-1"}, sides},
        // Its dialog enables OK only below the picture's size on both sides.
        {33007, {"Width=30000", "Height=30000"}, kMsgReductionNotSmaller},
        {33007, {}, kMsgReductionNotSmaller},
        {33007, {"Width=41", "Height=31"}, kMsgReductionNotSmaller},
        {33007, {"Width=40", "Height=29"}, kMsgReductionNotSmaller},
        {33007, {"Width=39", "Height=30"}, kMsgReductionNotSmaller},
        {32842, {"Roughness=0"}, "10 から 10000 までの整数を入力してください。"},
        {32842, {"Size=11"}, "1 から 10 までの整数を入力してください。"},
        {32820, {"Weight=0"}, "1 から 3200 までの整数を入力してください。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.pairs.join(' ').toStdString());
        const ProcessRun run = Tool(QStringList{"--command", QString::number(c.id), in, out} + c.pairs);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.out.find("refused\t" + c.message + "\n"), std::string::npos) << run.out << run.err;
        for (const char* step : {"progress\t", "status\t", "history\t"})
            EXPECT_EQ(run.out.find(step), std::string::npos) << run.out;
        EXPECT_FALSE(QFile::exists(out));
        // The frame's steps are spared those values too.
        std::vector<std::string> pairs;
        for (const QString& p : c.pairs) pairs.push_back(p.toStdString());
        EXPECT_TRUE(RunAsTheTool(*FindEditorCommand(c.id), pairs).refused);
    }
}

// A choice its dialog does not offer, given by name, is refused naming the ones it
// offers; no steps run, nothing is written.
TEST_F(EffectRunProcessTest, ChoicesTheDialogDoesNotOfferAreRefusedNamingThem) {
    const std::string interpolation =
        "Interpolation には 0（ニアレストネイバー法）、1（バイリニア法） のどれかを指定してください。";
    const std::vector<std::tuple<int, QString, std::string>> cases = {
        {33006, "Interpolation=2", interpolation + "2 は選べません。"},
        {33006, "Interpolation=-1", interpolation + "-1 は選べません。"},
        {32842, "NoiseType=2", "NoiseType には 0（均等）、1（ランダム） のどれかを指定してください。2 は選べません。"},
        {32858, "Feed=1", "Feed には 0 のどれかを指定してください。1 は選べません。"},
    };
    for (const auto& [id, pair, message] : cases) {
        SCOPED_TRACE(std::to_string(id) + " " + pair.toStdString());
        const ProcessRun run = Tool({"--command", QString::number(id), in, out, pair});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.out.find("refused\t" + message + "\n"), std::string::npos) << run.out << run.err;
        for (const char* step : {"progress\t", "status\t", "history\t"})
            EXPECT_EQ(run.out.find(step), std::string::npos) << run.out;
        EXPECT_FALSE(QFile::exists(out));
    }
}

// A number no dialog gives, set by name, and a member's value outside the catalogue's
// range are refused at once, naming the range (run, the molten metals and the rank
// filters at such values went on for minutes); no steps run, nothing is written. The
// ends themselves run.
TEST_F(EffectRunProcessTest, NumbersOutsideTheirRangeAreRefusedAtOnce) {
    const auto taken = [](const std::string& field, const std::string& low, const std::string& high,
                          const std::string& given) {
        return "refused\t" + field + kMsgRangeTakes + low + kMsgRangeTo + high + kMsgRangeUpTo + given +
               kMsgRangeRefused + "\n";
    };
    struct Case {
        QStringList args;
        int exitCode;
        std::string says;
    };
    const QString blur = QString::number(ID_RETOUCH_BLUR);
    const std::vector<Case> cases = {
        {{"--command", "32917", in, out, "Softness=2147483647"}, 1, taken("Softness", "1", "5", "2147483647")},
        {{"--command", "32918", in, out, "Softness=-2147483648"}, 1, taken("Softness", "1", "5", "-2147483648")},
        {{"--command", "32866", in, out, "Radius=2147483647"}, 1, taken("Radius", "1", "7", "2147483647")},
        {{"--command", "32909", in, out, "LightX=40"}, 1, taken("LightX", "0", "39", "40")},
        {{"--command", "33056", in, out, "Distance=0"}, 1, taken("Distance", "1", "50", "0")},
        {{"--command", "32823", in, out, "Factor=0.6"}, 1, taken("Factor", "0.1", "0.5", "0.6")},
        {{"--command", blur, in, out, "Strength=2147483647"}, 1, taken("Strength", "3", "30", "2147483647")},
        {{"FilterRank", in, out, "2147483647"}, 2, "effect_run: FilterRank takes radius from 1 to 7, not 2147483647\n"},
        {{"FilterRank", in, out, "3", "225"}, 2, "effect_run: FilterRank takes rank from 0 to 224, not 225\n"},
        {{"PaintOil", in, out, "2147483647"}, 2, "effect_run: PaintOil takes radius from 1 to 5, not 2147483647\n"},
        {{"MedianBlend", in, out, "2147483647"}, 2, "MedianBlend takes radius from 1 to 13, not 2147483647\n"},
        {{"RemoveNoiseMedian", in, out, "-2147483648"}, 2, "takes radius from 1 to 3, not -2147483648\n"},
        {{"DiffuseLightCloud", in, out, "20", "nan"}, 2, "DiffuseLightCloud takes threshold from 0 to 255, not nan\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QElapsedTimer clock;
        clock.start();
        const ProcessRun run = Tool(c.args);
        EXPECT_LT(clock.elapsed(), 20000);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
        for (const char* step : {"progress\t", "status\t", "history\t"})
            EXPECT_EQ(run.out.find(step), std::string::npos) << run.out;
        EXPECT_FALSE(QFile::exists(out));
    }
    for (const QStringList& ends : {QStringList{"--command", "32917", in, out, "Softness=5", "Gloss=70"},
                                    QStringList{"--command", "32909", in, out, "LightX=39", "LightY=1"},
                                    QStringList{"--command", blur, in, out, "Strength=3"},
                                    QStringList{"FilterRank", in, out, "7", "224"}}) {
        SCOPED_TRACE(ends.join(' ').toStdString());
        const ProcessRun run = Tool(ends);
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        EXPECT_TRUE(QFile::exists(out));
    }
}

// Wrong input is refused with a message and no file; a refusal of the row prints its
// message.
TEST_F(EffectRunProcessTest, RefusalsSayWhyAndWriteNothing) {
    QFile text(env.dir.path() + "/text.png");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("text");
    text.close();
    ASSERT_TRUE(QFile::copy(in, env.dir.path() + "/padded.png"));
    ASSERT_TRUE(QFile(env.dir.path() + "/padded.png").resize(qint64(6) << 30));
    ASSERT_TRUE(QFile::copy(in, env.dir.path() + "/cut.png"));
    ASSERT_TRUE(QFile(env.dir.path() + "/cut.png").resize(QFileInfo(in).size() / 2));
    struct Case {
        QStringList args;
        int exitCode;
        std::string says;
    };
    const std::vector<Case> cases = {
        {{"--command", "32835", in, out, "Radius=3"}, 2, "ToneValues has no field \"Radius\"; its fields are Value"},
        {{"--command", "32835", in, out, "Value=x"}, 2, "Value: \"x\" is not a whole number"},
        {{"--command", "32833", in, out, "Value=1"}, 2, "no dialog values"},
        {{"--command", "33056", in, out, "Distance=50"}, 1, "refused\t"},
        {{"--command", "1", in, out}, 2, "no command 1"},
        {{"--command", "32901", in, out}, 1, "the program runs it"},
        {{"--command", "x", in, out}, 2, "usage:"},
        {{"--command", "32833", env.dir.path() + "/missing.png", out}, 1,
         "effect_run: cannot read " + (env.dir.path() + "/missing.png").toStdString() + ": no such file\n"},
        {{"--command", "32833", env.dir.path(), out}, 1, ": a folder, not a file\n"},
        {{"HalftoneColorErrorDiffusion", env.dir.path() + "/text.png", out}, 1,
         ": not a JPEG, PNG, TIFF or BMP file\n"},
        {{"--command", "32833", env.dir.path() + "/padded.png", out}, 1,
         ": too large (6442450944 bytes; a file of this picture needs at most "},
        {{"--command", "32833", env.dir.path() + "/cut.png", out}, 1, ": damaged: it does not decode\n"},
        {{"--outline", in, "--command", "32833", in, out}, 2, "--outline is for the region tools"},
        {{"--threads", "257", "--command", "32833", in, out}, 2, "--threads takes a count from 0 to 256, not 257"},
        {{"--threads", "-1", "HalftoneColorErrorDiffusion", in, out}, 2, "not -1"},
        {{"--threads", "two", "--time", "HalftoneColorErrorDiffusion", in, out}, 2, "not two"},
        {{"--time", "--threads"}, 2, "usage:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ProcessRun run = Tool(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        EXPECT_NE((run.out + run.err).find(c.says), std::string::npos) << run.out << run.err;
        EXPECT_FALSE(QFile::exists(out));
    }
}

// OUT a named pipe: refused in so many words and left a pipe, no file put in its place.
// OUT a dangling link: the picture goes to the name the link holds, and the link stays.
TEST_F(EffectRunProcessTest, OutIsReplacedOnlyWhenItIsAFileAndALinkIsWrittenThrough) {
    const std::filesystem::path folder = QFile::encodeName(env.dir.path()).toStdString();
    const QString pipe = env.dir.path() + "/pipe.png";
    ASSERT_TRUE(MakeFifo(QFile::encodeName(pipe).toStdString()));
    const ProcessRun refused = Tool({"--command", "32833", in, pipe});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("effect_run: cannot write " + pipe.toStdString() + ": not a regular file\n"),
              std::string::npos)
        << refused.err;
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "pipe.png"));

    std::filesystem::create_symlink("made.png", folder / "link.png");
    const ProcessRun linked = Tool({"--command", "32833", in, env.dir.path() + "/link.png"});
    ASSERT_EQ(linked.exitCode, 0) << linked.err;
    EXPECT_EQ(std::filesystem::read_symlink(folder / "link.png"), "made.png");
    ASSERT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / "made.png")));
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray made = bytes(env.dir.path() + "/made.png");
    ASSERT_EQ(Tool({"--command", "32833", in, out}).exitCode, 0);
    EXPECT_EQ(made, bytes(out));
}

// A named pipe nobody writes, given as the picture of a command or a member or as the
// outline, is refused at once with the message of an unreadable file; nothing is
// written.
TEST_F(EffectRunProcessTest, APipeIsRefusedAtOnce) {
    const QString pipe = env.dir.path() + "/pipe.jpg";
    ASSERT_TRUE(MakeFifo(QFile::encodeName(pipe).toStdString()));
    const std::string named = pipe.toStdString();
    const std::vector<std::pair<QStringList, std::string>> cases = {
        {{"--command", "32833", pipe, out}, "effect_run: cannot read " + named + ": not a regular file\n"},
        {{"HalftoneColorErrorDiffusion", pipe, out}, "effect_run: cannot read " + named + ": not a regular file\n"},
        {{"--outline", pipe, "--command", QString::number(ID_REGION_INVERT), in, out},
         "effect_run: cannot read the outline " + named + ": " + kMsgFileOpenFailed + ": not a regular file\n"},
    };
    for (const auto& [args, says] : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        PipeRescue rescue(QFile::encodeName(pipe).toStdString());
        const ProcessRun run = Tool(args);
        EXPECT_FALSE(rescue.Rescued()) << "waited on the pipe";
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find(says), std::string::npos) << run.err;
        EXPECT_FALSE(QFile::exists(out));
    }
}
#endif
