// A hand-edited profile: every key the program reads holds an extreme value (the int
// limits, -1, 0, numbers beyond int and beyond 64 bits, text where a number belongs; a
// huge, an empty or a strange string where text belongs). The program starts, opens a
// photo, edits the outline in the panes and repaints them, opens every dialog and runs
// every command that reads a key, and each number comes out within its range. The keys
// are one table: a key the program reads that the table lacks fails the test, and so
// does a key of the table that the scenario never reaches.
#include <QApplication>
#include <QDockWidget>
#include <QSettings>
#include <QToolBar>
#include <algorithm>
#include <climits>
#include <map>
#include <optional>
#include <set>
#include <tuple>

#include "app/TavrelApp.h"
#include "commands/CommandFrame.h"
#include "commands/CommandTable.h"
#include "document/FillDlg.h"
#include "effects/colour/TwoColorDlg.h"
#include "effects/filters/AddNoiseDlg.h"
#include "effects/filters/BlurDlg.h"
#include "effects/light/LightSourceDlg.h"
#include "effects/mosaic/SphereDlg.h"
#include "effects/mosaic/TileMosaicDlg.h"
#include "effects/spray/SprayDlg.h"
#include "panes_fixture.h"
#include "platform/Commands.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "views/LimitDistanceDlg.h"

namespace {

enum class Kind { Number, Colour, Text };

struct ProfileEntry {
    const char* section;
    const char* key;
    Kind kind;
    // The value when the key holds no integer (a colour as 0x00BBGGRR), and for a
    // number the range its reader holds it to.
    long long fallback = 0;
    long long low = 0, high = 0;
};

constexpr long long kWhite = 0xFFFFFF;

// Every key the program reads.
const ProfileEntry kKeys[] = {
    {"c_limit_distance", "c_limit_distance", Kind::Number, 25, 1, 50},
    {"frame", "split_type", Kind::Number, 12, 12, 13},
    {"reduced_image", "factor", Kind::Number, 10, 1, 50},
    {"bokashi", "gauss_ar", Kind::Number, 5, 3, 30},
    {"mosaic", "tile_width", Kind::Number, 10, 2, 100},
    {"mosaic", "tile_length", Kind::Number, 10, 2, 100},
    {"mosaic", "zurashi_width", Kind::Number, 4, 0, 50},
    {"mosaic", "zurashi_length", Kind::Number, 4, 0, 50},
    {"mosaic", "tile_depth", Kind::Number, 4, 1, 20},
    {"mosaic", "tile_noutan", Kind::Number, 25, 1, 100},
    {"spray", "delta", Kind::Number, 10, 2, 300},
    {"color", "back_color", Kind::Colour, kWhite},
    {"color", "point_base", Kind::Colour, kWhite},
    {"color", "line_base", Kind::Colour, 0},
    {"color", "NewSolid", Kind::Colour, 0x0000FF},  // as the fill dialog opens
    {"color", "stripe1", Kind::Colour, kWhite},
    {"color", "stripe2", Kind::Colour, kWhite},
    {"color", "stripe3", Kind::Colour, kWhite},
    {"color", "stripe4", Kind::Colour, kWhite},
    {"color", "stripe5", Kind::Colour, kWhite},
    {"color", "soshiki_color", Kind::Colour, kWhite},
    {"color", "gosakakusan_color", Kind::Colour, kWhite},
    {"color", "sanchi_color", Kind::Colour, kWhite},
    {"color", "ColorFilter1", Kind::Colour, kWhite},
    {"color", "ColorFilter2", Kind::Colour, 0xFF0000},
    {"color", "ColorGra1", Kind::Colour, kWhite},
    {"color", "ColorGra2", Kind::Colour, kWhite},
    {"color", "Noise", Kind::Colour, kWhite},
    {"color", "edge_color", Kind::Colour, kWhite},
    {"color", "sand2_color", Kind::Colour, kWhite},
    {"color", "sand3_color", Kind::Colour, kWhite},
    {"color", "CircleNew", Kind::Colour, 0},
    {"color", "Light1_kyu", Kind::Colour, kWhite},
    {"color", "Light1_cross", Kind::Colour, kWhite},
    {"color", "Light1_gaku", Kind::Colour, kWhite},
    {"frame", "re_bar", Kind::Text},
    {"frame", "dlg_bar", Kind::Text},
    {"frame", "right_bar", Kind::Text},
    {"frame", "maker_page", Kind::Text},
    {"frame", "maker_home", Kind::Text},
    {"frame", "last_folder", Kind::Text},
    {"Recent File List", "File1", Kind::Text},
    {"Recent File List", "File2", Kind::Text},
    {"Recent File List", "File3", Kind::Text},
    {"Recent File List", "File4", Kind::Text},
};

QString NameOf(const QString& section, const QString& key) { return section + "/" + key; }
QString NameOf(const ProfileEntry& e) { return NameOf(QString::fromUtf8(e.section), QString::fromUtf8(e.key)); }

// One hand edit: what every number and colour key holds (and what that is as an
// integer, nothing when it is none), and what every text key holds.
struct Extreme {
    const char* name;
    QVariant number;
    std::optional<long long> integer;
    QString text;
};

const Extreme kExtremes[] = {
    {"IntMax", INT_MAX, INT_MAX, QString(256 * 1024, QLatin1Char('x'))},
    {"IntMin", INT_MIN, INT_MIN, QString()},
    {"MinusOne", -1, -1, QStringLiteral("HIDE")},
    {"Zero", 0, 0, QStringLiteral("..//\\\t\x01%1%n<>|*?\"")},
    {"BeyondInt", QStringLiteral("3000000000"), 3000000000LL, QStringLiteral("SHOW")},
    {"Beyond64Bits", QStringLiteral("-99999999999999999999"), std::nullopt, QString::fromUtf8("表示しない")},
    {"Text", QString::fromUtf8("二十五ピクセル"), std::nullopt, QStringLiteral("@Invalid()")},
    {"Fraction", QStringLiteral("25.5"), std::nullopt, QString(5000, QChar(0x3042))},
};

// Test names and failures name the edit, not its bytes.
void PrintTo(const Extreme& x, std::ostream* os) { *os << x.name; }

long long ExpectedValue(const ProfileEntry& e, const Extreme& x) {
    if (!x.integer) return e.fallback;
    if (e.kind == Kind::Colour) return static_cast<long long>(static_cast<uint32_t>(*x.integer) & 0xFFFFFFu);
    return std::clamp(*x.integer, e.low, e.high);
}

int SliderOf(TemplateDialog& d, int id) { return d.control<QSlider>(id)->value(); }

}  // namespace

class ExtremeSettingsTest : public PanesTest, public ::testing::WithParamInterface<Extreme> {
protected:
    void SetUp() override {
        {
            QSettings s(kProfileOrganization, kProfileApplication);
            for (const ProfileEntry& e : kKeys)
                s.setValue(NameOf(e), e.kind == Kind::Text ? QVariant(GetParam().text) : GetParam().number);
        }
        setProfileReadHook([this](const QString& section, const QString& key) { reads.insert(NameOf(section, key)); });
        // Each colour dialog shows what it was opened at; Cancel writes nothing back.
        setColorDialogHook([this](RgbBytes initial) -> std::optional<RgbBytes> {
            if (colourKey) Observe("color", colourKey, MakeColorRef(initial));
            return std::nullopt;
        });
        PanesTest::SetUp();
        RegisterEditorCommands(*doc, doc->Commands());
    }
    void TearDown() override {
        setProfileReadHook({});
        setCommandDialogRunner({});
        PanesTest::TearDown();
    }

    void Observe(const char* section, const char* key, long long value) {
        observed[NameOf(QString::fromUtf8(section), QString::fromUtf8(key))].push_back(value);
    }
    // A colour dialog opened by `run` shows the colour of `key`.
    template <class Run>
    void ColourDialogOf(const char* key, Run run) {
        colourKey = key;
        run();
        colourKey = nullptr;
    }
    bool Run(int id) { return CommandRegistry::Instance().Execute(id); }

    std::set<QString> reads;
    std::map<QString, std::vector<long long>> observed;
    const char* colourKey = nullptr;
};

TEST_P(ExtremeSettingsTest, ProgramStartsAndReadsEveryValueWithinItsRange) {
    const Extreme& x = GetParam();
    CommandRegistry& registry = CommandRegistry::Instance();

    // The start: the document's settings, the frame's bars and split type.
    Observe("c_limit_distance", "c_limit_distance", doc->LimitDistance);
    EXPECT_EQ(doc->SegmentRepaintWidth, std::max(doc->LimitDistance, 2) + 5);
    Observe("color", "back_color", MakeColorRef(doc->HairColor));
    Observe("color", "point_base", MakeColorRef(doc->PointBaseColor));
    Observe("color", "line_base", MakeColorRef(doc->LineColor));
    const bool split12 = registry.UpdateUi(ID_SPLIT_TYPE_12).checked, split13 = registry.UpdateUi(ID_SPLIT_TYPE_13).checked;
    EXPECT_NE(split12, split13);
    Observe("frame", "split_type", split12 ? 12 : 13);
    EXPECT_EQ(frame->ToolBar->isVisibleTo(frame.get()), x.text != "HIDE");
    EXPECT_EQ(frame->BottomBar->isVisibleTo(frame.get()), x.text != "HIDE");
    EXPECT_FALSE(frame->RightBar->isVisibleTo(frame.get()));
    // Text is read as it stands.
    EXPECT_EQ(CMainFrame::MakerPageAddress(), x.text);
    EXPECT_EQ(CMainFrame::MakerHomeAddress(), x.text);
    EXPECT_TRUE(QFileInfo(DialogStartFolder()).isDir());
    {
        CTavrelApp app;
        EXPECT_EQ(app.RecentFiles().size(), x.text.isEmpty() ? 0 : CTavrelApp::kRecentFiles);
        const QString named = env.dir.path() + "/named.tvl";
        ASSERT_TRUE(QFile(named).open(QIODevice::WriteOnly));
        app.AddToRecentFileList(named);
        EXPECT_EQ(app.RecentFiles().value(0), named);
    }

    // A photo, an outline placed, met by a click near a segment and dragged, and the
    // panes repainted.
    ASSERT_TRUE(Open(WritePhoto("extreme.png", 60, 40, "png")));
    for (QPoint p : {QPoint(10, 10), QPoint(50, 10), QPoint(50, 30), QPoint(10, 30)}) DoubleClick(frame->LeftPane, p);
    EXPECT_EQ(doc->Points.size(), 4u);
    Click(frame->CentrePane, QPoint(30, 12));
    Mouse(frame->RightPane, QEvent::MouseButtonPress, QPoint(50, 30));
    Mouse(frame->RightPane, QEvent::MouseMove, QPoint(45, 25));
    Mouse(frame->RightPane, QEvent::MouseButtonRelease, QPoint(45, 25));
    for (CImagePane* pane : Panes()) {
        QApplication::processEvents();
        EXPECT_FALSE(pane->viewport()->grab().isNull());
    }
    EXPECT_GE(doc->Points.size(), 4u);

    // The document's own dialogs and commands.
    ColourDialogOf("point_base", [&] { EXPECT_TRUE(Run(ID_POINT_COLOR)); });
    ColourDialogOf("line_base", [&] { EXPECT_TRUE(Run(ID_LINE_COLOR)); });
    ColourDialogOf("back_color", [&] { EXPECT_TRUE(Run(ID_SET_HAIR_COLOR)); });
    doc->FillDlg->show();
    Observe("color", "NewSolid", doc->FillDlg->Color);
    doc->FillDlg->OnColorButton();  // opens at the stored colour, white when there is none
    doc->FillDlg->hide();

    // The editor's commands that read a key themselves: the colour-keyed rows and the
    // reduced-image factor (its dialog cancelled, so nothing runs and nothing is written).
    setCommandDialogRunner([this](TemplateDialog& d) {
        if (auto* factor = dynamic_cast<CLimitDistanceDlg*>(&d)) Observe("reduced_image", "factor", factor->Distance);
        return int(IDCANCEL);
    });
    for (const EditorCommand& c : EditorCommands()) {
        if (!c.colourKey.empty()) {
            ColourDialogOf(c.colourKey.c_str(), [&] { EXPECT_TRUE(Run(c.id)) << c.id; });
        } else if (c.dialog == kReducedImageFactorDialog) {
            EXPECT_TRUE(Run(c.id)) << c.id;
        }
    }

    // The parameter dialogs that start from the profile, opened as their commands open
    // them, with their colour buttons pressed.
    ZOvUrize* photo = doc->PhotoImage;
    for (int mode : {4, 5, 6}) {
        CBlurDlg blur(photo);
        blur.Mode = mode;
        blur.show();
        Observe("bokashi", "gauss_ar", SliderOf(blur, 1066));
    }
    for (int mode : {1, 2, 3, 4, 5}) {
        CTileMosaicDlg tiles(photo);
        tiles.Mode = mode;
        tiles.show();
        Observe("mosaic", "tile_width", SliderOf(tiles, 1066));
        Observe("mosaic", "tile_length", SliderOf(tiles, 1067));
        if (mode == 3) {
            Observe("mosaic", "zurashi_width", SliderOf(tiles, 1068));
            Observe("mosaic", "zurashi_length", SliderOf(tiles, 1069));
        } else if (mode >= 4) {
            Observe("mosaic", "tile_depth", SliderOf(tiles, 1068));
            Observe("mosaic", "tile_noutan", SliderOf(tiles, 1069));
        }
    }
    {
        CSprayDlg spray(photo);
        spray.Mode = 0;
        spray.show();
        Observe("spray", "delta", SliderOf(spray, 1066));
    }
    for (const auto& [mode, key] : {std::pair{19, "edge_color"}, {20, "sand2_color"}, {21, "sand3_color"}}) {
        CSprayDlg spray(photo);
        spray.Mode = mode;
        spray.show();
        Observe("color", key, spray.Color);
        ColourDialogOf(key, [&] { spray.OnColorButton(); });
    }
    for (const auto& [mode, key1, key2] :
         {std::tuple{1, "ColorFilter1", "ColorFilter2"}, {2, "ColorGra1", "ColorGra2"}, {19, "ColorGra1", "ColorGra2"}}) {
        CTwoColorDlg twoColour(photo);
        twoColour.Mode = mode;
        twoColour.show();
        Observe("color", key1, twoColour.Color1);
        Observe("color", key2, twoColour.Color2);
        ColourDialogOf(key1, [&] { twoColour.OnColor1Button(); });
        ColourDialogOf(key2, [&] { twoColour.OnColor2Button(); });
    }
    for (const auto& [mode, key] : {std::pair{0, "Light1_kyu"}, {1, "Light1_cross"}, {2, "Light1_gaku"}}) {
        CLightSourceDlg light(photo);
        light.Mode = mode;
        light.show();
        Observe("color", key, light.Color);
        ColourDialogOf(key, [&] { light.OnColorButton(); });
    }
    {
        CAddNoiseDlg noise(photo);
        noise.show();
        Observe("color", "Noise", noise.NoiseColor);
        ColourDialogOf("Noise", [&] { noise.OnColorButton(); });
    }
    for (int mode : {0, 5}) {
        CSphereDlg sphere(photo);
        sphere.Mode = mode;
        sphere.show();
        Observe("color", "CircleNew", sphere.BackColor);
        ColourDialogOf("CircleNew", [&] { sphere.OnColorButton(); });
    }

    std::set<QString> listed;
    for (const ProfileEntry& e : kKeys) {
        const QString name = NameOf(e);
        listed.insert(name);
        EXPECT_TRUE(reads.count(name)) << name.toStdString() << ": listed, but nothing here read it";
        if (e.kind == Kind::Text) continue;
        const auto seen = observed.find(name);
        ASSERT_NE(seen, observed.end()) << name.toStdString() << ": read, but its value was not looked at";
        for (long long value : seen->second) EXPECT_EQ(value, ExpectedValue(e, x)) << name.toStdString();
    }
    for (const QString& name : reads)
        EXPECT_TRUE(listed.count(name)) << name.toStdString() << ": the program reads it; add it to kKeys";
    EXPECT_TRUE(env.messages.empty()) << env.messages.front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryKey, ExtremeSettingsTest, ::testing::ValuesIn(kExtremes),
                         [](const ::testing::TestParamInfo<Extreme>& info) { return std::string(info.param.name); });
