// effect_run --command against the frame. The tool takes a row's start values
// (CommandStartValues), sets fields by name, checks the refusal and runs the frame's
// steps (RunCommandSteps) on a picture; here those functions run every row of the
// table on a small photo and must give what the frame gives with its dialog answered
// OK at once: the same bytes and size, the same status texts and progress ranges, and
// a history row exactly when the frame adds one. Then the built tool itself on rows of
// different forms: its output file, what it prints, and its refusals.
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "commands/CommandSteps.h"
#include "editor_fixture.h"
#include "effects/Catalogue.h"
#include "effects/DialogValueFields.h"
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
        {33007, {"Width=30000", "Height=30000"}, memory},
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

// Wrong input is refused with a message and no file; a refusal of the row prints its
// message.
TEST_F(EffectRunProcessTest, RefusalsSayWhyAndWriteNothing) {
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
        {{"--command", "32833", env.dir.path() + "/missing.png", out}, 1, "cannot read"},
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
        {{"--command", "32833", pipe, out}, "effect_run: cannot read " + named + "\n"},
        {{"HalftoneColorErrorDiffusion", pipe, out}, "effect_run: cannot read " + named + "\n"},
        {{"--outline", pipe, "--command", QString::number(ID_REGION_INVERT), in, out},
         "effect_run: cannot read the outline " + named + ": " + kMsgFileOpenFailed + "\n"},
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
