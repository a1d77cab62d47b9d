// The editor command frame. Every form is written once here; a command is a row of
// the table in CommandTable.h.
#include "commands/CommandFrame.h"

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <memory>

#include "app/MainFrame.h"
#include "document/FillDlg.h"
#include "document/TavrelDoc.h"
#include "effects/DialogFactory.h"
#include "effects/art/LiquidDlg.h"
#include "effects/art/MetalDlg.h"
#include "effects/colour/ColorAdjustDlg.h"
#include "effects/colour/HistogramDlg.h"
#include "effects/colour/HueGradationDlg.h"
#include "effects/colour/SingleHueFilterDlg.h"
#include "effects/colour/ToneDlg.h"
#include "effects/colour/TwoColorDlg.h"
#include "effects/filters/AddNoiseDlg.h"
#include "effects/filters/BlurDlg.h"
#include "effects/filters/BrightMaxMinDlg.h"
#include "effects/filters/CustomFilterDlg.h"
#include "effects/filters/PaintingDlg.h"
#include "effects/filters/ShakeDlg.h"
#include "effects/filters/ShiftShakeDlg.h"
#include "effects/filters/UnsharpMaskDlg.h"
#include "effects/frame/BlindDlg.h"
#include "effects/frame/ButtonDlg.h"
#include "effects/geometry/CleanReduceDlg.h"
#include "effects/geometry/ResizeDlg.h"
#include "effects/geometry/RollDlg.h"
#include "effects/light/CloudDlg.h"
#include "effects/light/CrossGlowDlg.h"
#include "effects/light/LightSourceDlg.h"
#include "effects/light/LineGlowDlg.h"
#include "effects/light/SnowGlowDlg.h"
#include "effects/mosaic/BeadsDlg.h"
#include "effects/mosaic/CircleMosaicDlg.h"
#include "effects/mosaic/CrystalDlg.h"
#include "effects/mosaic/CylinderDlg.h"
#include "effects/mosaic/GlassDlg.h"
#include "effects/mosaic/PolygonMosaicDlg.h"
#include "effects/mosaic/PyramidDlg.h"
#include "effects/mosaic/RandomPolygonDlg.h"
#include "effects/mosaic/SphereDlg.h"
#include "effects/mosaic/TileMosaicDlg.h"
#include "effects/mosaic/WeaveDlg.h"
#include "effects/spray/SprayDlg.h"
#include "effects/spray/SprayMoveDlg.h"
#include "effects/spray/WashiDlg.h"
#include "effects/texture/PileDlg.h"
#include "image/ZOvUrize.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "platform/Progress.h"
#include "platform/WaitCursor.h"
#include "views/CommonDialogs.h"
#include "views/LimitDistanceDlg.h"

namespace {

CommandDialogRunner& DialogRunner() {
    static CommandDialogRunner runner;
    return runner;
}

int RunDialog(TemplateDialog& dialog) { return DialogRunner() ? DialogRunner()(dialog) : dialog.DoModal(); }

// Runs the dialog of a template in a mode, with `preset` setting members the command
// fills before the dialog shows, and reads its values after OK.
template <class Dialog, class Read, class Preset = void (*)(Dialog&)>
std::optional<DialogValues> Ask(int templateId, int mode, Read read, Preset preset = [](Dialog&) {}) {
    std::unique_ptr<ParameterDialog> dialog = CreateParameterDialog(templateId);
    if (!dialog) return DialogValues{};
    dialog->Mode = mode;
    preset(static_cast<Dialog&>(*dialog));
    if (RunDialog(*dialog) != IDOK) return std::nullopt;
    DialogValues v;
    read(static_cast<const Dialog&>(*dialog), v);
    return v;
}

// The document's own dialog, run again as it stands: no member is preset.
std::optional<DialogValues> AskDocumentFill(CTavrelDoc& doc) {
    if (!doc.FillDlg) return std::nullopt;
    if (RunDialog(*doc.FillDlg) != IDOK) return std::nullopt;
    DialogValues v;
    v.colour = doc.FillDlg->Color;
    return v;
}

// The reduced-image factor keeps a profile value of its own: the line-click sensitivity
// it borrows the dialog from is another setting.
constexpr const char* kFactorSection = "reduced_image";
constexpr const char* kFactorKey = "factor";
constexpr int kDefaultFactor = 10;

std::optional<DialogValues> AskReducedImageFactor(int mode) {
    CLimitDistanceDlg dialog;
    dialog.Mode = mode;
    dialog.Distance = GetProfileIntIn(kFactorSection, kFactorKey, kDefaultFactor, kMinLimitDistance, kMaxLimitDistance);
    if (RunDialog(dialog) != IDOK) return std::nullopt;
    WriteProfileInt(kFactorSection, kFactorKey, dialog.Distance);
    DialogValues v;
    v.value1 = dialog.Distance;
    return v;
}

// The size dialogs open at the picture's size and give the new width and height, and
// what `more` reads.
template <class Dialog, class More>
std::optional<DialogValues> AskNewSize(int templateId, int mode, More more) {
    const auto preset = [](Dialog& d) {
        if (const ZOvUrize* im = d.Image()) {
            d.Width = im->width;
            d.Height = im->height;
        }
    };
    const auto read = [more](const Dialog& d, DialogValues& v) {
        v.value1 = d.Width;
        v.value2 = d.Height;
        more(d, v);
    };
    return Ask<Dialog>(templateId, mode, read, preset);
}

// The main window is enabled again at the end of every command that ran an effect:
// the effects' progress steps disable it and leave it so.
void EnableMainFrame() {
    if (TheMainFrame) TheMainFrame->setEnabled(true);
}

// Steps 3 and 16 of the frame: the wait cursor and the disabled main window while the
// command lives, both put back on every path.
class EffectScope {
public:
    EffectScope() {
        BeginWaitCursor();
        if (TheMainFrame) TheMainFrame->setEnabled(false);
    }
    ~EffectScope() {
        EnableMainFrame();
        if (afterEnable_) afterEnable_();
        EndWaitCursor();
    }
    EffectScope(const EffectScope&) = delete;
    EffectScope& operator=(const EffectScope&) = delete;

    // Runs between enabling the window and ending the cursor (the actual-size forms).
    void AfterEnable(std::function<void()> f) { afterEnable_ = std::move(f); }

private:
    std::function<void()> afterEnable_;
};

bool IsColourKeyed(CommandForm f) {
    return f == CommandForm::ColourKeyed || f == CommandForm::ActualSizeColourKeyed;
}

bool IsActualSize(CommandForm f) {
    return f == CommandForm::ActualSize || f == CommandForm::ActualSizeColourKeyed;
}

void SetRange(const EditorCommand& c, const ZOvUrize& photo, const DialogValues& values, int defaultRows) {
    ProgressHost& host = progressHost();
    host.BeginProgress();
    const int rows = c.progressRows ? c.progressRows : defaultRows;
    const int64_t total = c.progressTotal ? c.progressTotal(photo, values) : int64_t(rows) * photo.height;
    host.SetProgressRange(0, static_cast<int>(std::clamp<int64_t>(total, 0, INT32_MAX)));
}

void Status(const std::string& text) { progressHost().SetStatusText(text); }

void ReportFileError(const CFileException& e) { MessageBox(QString::fromUtf8(e.what())); }

// The guarded, open, actual-size and colour-keyed forms.
void RunFrame(CTavrelDoc& doc, const EditorCommand& c, const DialogValues& values, EffectScope& scope) {
    ZOvUrize& photo = *doc.PhotoImage;
    doc.CutRedoTail();
    SetRange(c, photo, values, 2);
    if (c.pipeline == Pipeline::Base) photo.CopyToBase();
    Status(c.caption);
    c.call(photo, values);
    if (c.pipeline == Pipeline::Base) photo.FreeBase();
    if (!doc.CommitHistoryStep(c.caption)) return;
    if (c.repaint != Repaint::None) doc.AnnouncePhotoChanged(c.repaint == Repaint::SizeChanging);
    if (IsActualSize(c.form)) scope.AfterEnable([&doc] { doc.EnsureActualSize(); });
}

// The scratch forms: the base rows the image holds (the background of compositing
// mode) wait in the scratch file while the effect borrows the base buffer.
void RunScratch(CTavrelDoc& doc, const EditorCommand& c, const DialogValues& values) {
    ZOvUrize& photo = *doc.PhotoImage;
    const bool reduced = c.form == CommandForm::ScratchReduced;
    const std::string scratch = doc.MakeTempFileName(-1);
    // Without a base buffer there are no rows to keep, and none to put back.
    const bool keepBase = !photo.IsBaseEmpty();
    doc.CutRedoTail();
    if (!reduced) {
        SetRange(c, photo, values, 10);
        Status(c.caption + "　：　編集の準備をしています。");
    }
    try {
        if (keepBase) photo.SaveBaseFile(scratch);
        photo.CopyToBase();
        if (!reduced) Status(c.caption + "　：　マスクを初期化しています。");
        photo.SetMask(255);
        if (!reduced) Status(c.caption);
        c.call(photo, values);
        if (keepBase) photo.LoadBaseFile(scratch);
        photo.FreeBase();
    } catch (const CFileException& e) {
        ReportFileError(e);
        EnableMainFrame();
        return;
    }
    if (doc.CommitHistoryStep(c.caption, !reduced)) doc.AnnouncePhotoChanged(false);
    if (!reduced) Status(c.caption + "　：　表示を更新しています。");
    EnableMainFrame();
}

}  // namespace

void setCommandDialogRunner(CommandDialogRunner runner) { DialogRunner() = std::move(runner); }

std::optional<DialogValues> AskDialogValues(int templateId, int mode) {
    switch (templateId) {
    case 136:
        return Ask<CColorAdjustDlg>(templateId, mode, [](const CColorAdjustDlg& d, DialogValues& v) {
            v.value1 = d.Value1;
            v.value2 = d.Value2;
            v.value3 = d.Value3;
        });
    case 137:
        return Ask<CBlurDlg>(templateId, mode, [](const CBlurDlg& d, DialogValues& v) { v.value1 = d.Strength; });
    case 138:
        return Ask<CUnsharpMaskDlg>(templateId, mode, [](const CUnsharpMaskDlg& d, DialogValues& v) {
            v.value1 = d.Value1;
            v.value2 = d.Value2;
        });
    case 139:
        return Ask<CCustomFilterDlg>(templateId, mode, [](const CCustomFilterDlg& d, DialogValues& v) {
            v.kernel.assign(d.Kernel.begin(), d.Kernel.end());
            v.value1 = d.Weight;
        });
    case 140:
        return Ask<CShakeDlg>(templateId, mode, [](const CShakeDlg& d, DialogValues& v) { v.value1 = d.Direction; });
    case 141:
        return Ask<CHistogramDlg>(templateId, mode, [](const CHistogramDlg& d, DialogValues& v) {
            v.value1 = d.Min;
            v.value2 = d.Max;
            v.channel = d.Channel;
        });
    case 143:
        return Ask<CToneDlg>(templateId, mode, [](const CToneDlg& d, DialogValues& v) { v.value1 = d.Value; });
    case 144:
        return Ask<CAddNoiseDlg>(templateId, mode, [](const CAddNoiseDlg& d, DialogValues& v) {
            v.value1 = d.NoiseType;
            v.value2 = d.Roughness;
            v.value3 = d.Size;
            v.colour = MakeColorRef(d.NoiseColorR, d.NoiseColorG, d.NoiseColorB);
        });
    case 146:
        return Ask<CShiftShakeDlg>(templateId, mode, [](const CShiftShakeDlg& d, DialogValues& v) {
            v.value1 = d.ShiftX;
            v.value2 = d.ShiftY;
        });
    case 147:
        return Ask<CBrightMaxMinDlg>(templateId, mode, [](const CBrightMaxMinDlg& d, DialogValues& v) {
            v.value1 = d.Radius;
            v.value2 = d.Shape;
        });
    case 148:
        return Ask<CBeadsDlg>(templateId, mode, [](const CBeadsDlg& d, DialogValues& v) {
            v.value1 = d.Radius;
            v.value2 = d.Light;
            v.value3 = d.Shade;
            v.value4 = d.Squareness;
            v.option = d.Type;
        });
    case 149:
        return Ask<CCircleMosaicDlg>(templateId, mode, [](const CCircleMosaicDlg& d, DialogValues& v) {
            v.value1 = d.Radius;
            v.value2 = d.Squareness;
        });
    case 150:
        return Ask<CTileMosaicDlg>(templateId, mode, [](const CTileMosaicDlg& d, DialogValues& v) {
            v.value1 = d.TileWidth;
            v.value2 = d.TileLength;
            v.value3 = d.Value3;
            v.value4 = d.Value4;
            v.value5 = d.Fraction;
            v.option = d.Feed;
        });
    case 151:
        return Ask<CCylinderDlg>(templateId, mode, [](const CCylinderDlg& d, DialogValues& v) {
            v.value1 = d.Width;
            v.value2 = d.Length;
            v.value3 = d.Light;
            v.value4 = d.Shade;
            v.value5 = d.Feed;
            v.option = d.FeedDirection;
            v.option2 = d.Roundness;
        });
    case 152:
        return Ask<CCrystalDlg>(templateId, mode, [](const CCrystalDlg& d, DialogValues& v) {
            v.value1 = d.Radius;
            v.value2 = d.Light;
            v.value3 = d.Shade;
            v.option = d.Type;
        });
    case 154:
        return Ask<CWeaveDlg>(templateId, mode, [](const CWeaveDlg& d, DialogValues& v) {
            v.value1 = d.Radius;
            v.value2 = d.Light;
            v.value3 = d.Shade;
            v.option = d.Type;
        });
    case 157:
        return Ask<CLineGlowDlg>(templateId, mode, [](const CLineGlowDlg& d, DialogValues& v) {
            v.value1 = d.Radius;
            v.value2 = d.Angle;
            v.value5 = d.Threshold;
        });
    case 158:
        return Ask<CCrossGlowDlg>(templateId, mode, [](const CCrossGlowDlg& d, DialogValues& v) {
            v.value1 = d.Radius;
            v.value2 = d.Angle1;
            v.value3 = d.Angle2;
            v.value5 = d.Threshold;
        });
    case 159:
        return Ask<CSnowGlowDlg>(templateId, mode, [](const CSnowGlowDlg& d, DialogValues& v) {
            v.value1 = d.Radius;
            v.value2 = d.Angle1;
            v.value3 = d.Angle2;
            v.value4 = d.Angle3;
            v.value5 = d.Threshold;
        });
    case 160:
        return Ask<CCloudDlg>(templateId, mode, [](const CCloudDlg& d, DialogValues& v) {
            v.value1 = d.Radius;
            v.value5 = d.Threshold;
        });
    case 156:
        return Ask<CGlassDlg>(templateId, mode, [](const CGlassDlg& d, DialogValues& v) {
            v.value1 = d.Width;
            v.value2 = d.Length;
            v.option = d.Shape;
        });
    case 161:
        return Ask<CPyramidDlg>(templateId, mode, [](const CPyramidDlg& d, DialogValues& v) {
            v.value1 = d.BlockWidth;
            v.value2 = d.BlockLength;
            v.value3 = d.CenterX;
            v.value4 = d.CenterY;
        });
    case 186:
        return Ask<CPolygonMosaicDlg>(templateId, mode,
                                      [](const CPolygonMosaicDlg& d, DialogValues& v) { v.value1 = d.SideLength; });
    case 182:
        // The fineness ranges from a 25th to half the photo's shorter side.
        return Ask<CRandomPolygonDlg>(
            templateId, mode, [](const CRandomPolygonDlg& d, DialogValues& v) { v.value1 = d.Fineness; },
            [](CRandomPolygonDlg& d) {
                const ZOvUrize* photo = TheDoc ? TheDoc->PhotoImage : nullptr;
                if (!photo) return;
                const int side = std::min(photo->width, photo->height);
                d.ImageWidth = photo->width;
                d.ImageHeight = photo->height;
                d.RangeMax = side / 2;
                d.RangeMin = side / 25;
            });
    case 185:
        return Ask<CSphereDlg>(templateId, mode, [](const CSphereDlg& d, DialogValues& v) {
            v.value1 = d.Interval;
            v.value2 = d.Radius;
            v.value3 = d.Shade;
            v.value4 = d.Brightness;
            v.option = d.LightPosition;
            v.colour = d.BackColor;
        });
    case 155:
        return Ask<CPaintingDlg>(templateId, mode, [](const CPaintingDlg& d, DialogValues& v) {
            v.value1 = d.Radius;
            v.value2 = d.Rank;
        });
    case 188:
        return Ask<CSingleHueFilterDlg>(templateId, mode,
                                        [](const CSingleHueFilterDlg& d, DialogValues& v) { v.value1 = d.Hue; });
    case 190:
        return Ask<CHueGradationDlg>(templateId, mode, [](const CHueGradationDlg& d, DialogValues& v) {
            v.value1 = d.BaseHue;
            v.value2 = d.Interval;
            v.value3 = d.SideLength;
        });
    case 187:
        return Ask<CTwoColorDlg>(templateId, mode, [](const CTwoColorDlg& d, DialogValues& v) {
            // The byte copies, which the tint takes, are those of the two colours.
            v.colour = MakeColorRef(d.Red1, d.Green1, d.Blue1);
            v.colour2 = MakeColorRef(d.Red2, d.Green2, d.Blue2);
            v.base = d.Base;
            v.bias = d.Bias;
        });
    case 175:
        return Ask<CSprayDlg>(templateId, mode, [](const CSprayDlg& d, DialogValues& v) {
            v.value1 = d.Value1;
            v.value2 = d.Value2;
            v.colour = d.Color;
        });
    case 195:
        return Ask<CPileDlg>(templateId, mode, [](const CPileDlg& d, DialogValues& v) {
            v.value1 = d.Value1;
            v.value2 = d.Value2;
            v.value3 = d.Value3;
            v.option = d.Gloss;
        });
    case 176:
        return Ask<CMetalDlg>(templateId, mode, [](const CMetalDlg& d, DialogValues& v) { v.value1 = d.Gloss; });
    case 177:
        return Ask<CLiquidDlg>(templateId, mode, [](const CLiquidDlg& d, DialogValues& v) {
            v.value1 = d.Softness;
            v.value2 = d.Gloss;
        });
    case 179:
        return Ask<CBlindDlg>(templateId, mode, [](const CBlindDlg& d, DialogValues& v) {
            v.value1 = d.Width;
            v.value2 = d.Brightness;
            v.value3 = d.Brightness2;
        });
    case 180:
        return Ask<CButtonDlg>(templateId, mode, [](const CButtonDlg& d, DialogValues& v) {
            v.value1 = d.Height;
            v.value2 = d.LeftRight;
            v.value3 = d.TopBottom;
        });
    case 174:
        return Ask<CLightSourceDlg>(templateId, mode, [](const CLightSourceDlg& d, DialogValues& v) {
            v.value1 = d.LightX;
            v.value2 = d.LightY;
            v.value3 = d.Spread;
            v.value4 = d.Size;
            v.colour = MakeColorRef(d.ColorR, d.ColorG, d.ColorB);
        });
    case 181:
        return Ask<CWashiDlg>(templateId, mode, [](const CWashiDlg& d, DialogValues& v) {
            v.value1 = d.Radius;
            v.value2 = d.Rank;
            v.value3 = d.Roughness;
        });
    case 191:
        return Ask<CSprayMoveDlg>(templateId, mode, [](const CSprayMoveDlg& d, DialogValues& v) {
            v.value1 = d.Radius;
            v.value2 = d.CenterX;
            v.value3 = d.CenterY;
            v.option = d.Direction;
        });
    case 193:
        return AskNewSize<CResizeDlg>(templateId, mode,
                                      [](const CResizeDlg& d, DialogValues& v) { v.option = d.Interpolation; });
    case 196:
        return AskNewSize<CCleanReduceDlg>(templateId, mode,
                                           [](const CCleanReduceDlg& d, DialogValues& v) { v.colour = d.IgnoreColor; });
    case 198:
        return Ask<CRollDlg>(templateId, mode, [](const CRollDlg& d, DialogValues& v) {
            v.value1 = d.Shade;
            v.value2 = d.Angle;
        });
    case kReducedImageFactorDialog:
        return AskReducedImageFactor(mode);
    default:
        return DialogValues{};
    }
}

void RunEditorCommand(CTavrelDoc& doc, const EditorCommand& c) {
    if (c.form == CommandForm::Empty) return;
    // Every form needs the photo. The guarded ones test for it; the open and
    // colour-keyed ones rely on their enabling rule, which a stale menu or a routed id
    // can pass by, and the direct ones would read nothing: all of them return here.
    if (!doc.PhotoImage) return;

    if (c.form == CommandForm::Direct) {
        // A direct command's dialog is shown, but its answer is not used.
        if (c.dialog) AskDialogValues(c.dialog, c.mode);
        c.call(*doc.PhotoImage, DialogValues{});
        // A direct row that asks for a repaint updates every view of the document.
        if (c.repaint != Repaint::None) doc.Announce(DocChange::WholeImage);
        EnableMainFrame();
        return;
    }

    // A dialog inside the lock is asked once the scope below has begun; Cancel then
    // gives the window and the cursor back through the scope's end.
    std::optional<EffectScope> lockedEarly;
    if (c.dialogInsideLock) lockedEarly.emplace();
    DialogValues values;
    if (c.dialog) {
        const std::optional<DialogValues> asked =
            c.dialog == kDocumentFillDialog ? AskDocumentFill(doc) : AskDialogValues(c.dialog, c.mode);
        if (!asked) return;
        values = *asked;
    }
    if (c.refusal)
        if (const char* message = c.refusal(*doc.PhotoImage, values)) {
            MessageBox(QString::fromUtf8(message));
            return;
        }
    if (c.form == CommandForm::Scratch || c.form == CommandForm::ScratchReduced) {
        RunScratch(doc, c, values);
        return;
    }

    std::optional<EffectScope> lockedNow;
    if (!lockedEarly) lockedNow.emplace();
    EffectScope& scope = lockedEarly ? *lockedEarly : *lockedNow;
    if (IsColourKeyed(c.form)) {
        const QString key = QString::fromStdString(c.colourKey);
        const std::optional<RgbBytes> chosen = ChooseColor(GetProfileColor("color", key, 0xFFFFFF));
        if (!chosen) return;
        // Stored at once, before the effect runs.
        WriteProfileColor("color", key, *chosen);
        values.colour = MakeColorRef(*chosen);
    }
    RunFrame(doc, c, values, scope);
}

void RegisterEditorCommands(CTavrelDoc& doc, CommandMap& map) {
    CTavrelDoc* d = &doc;
    const auto filterRule = [d](CommandUi& ui) { ui.enabled = d->CanRunFilterCommand(); };
    for (const EditorCommand& c : EditorCommands()) {
        const bool hasRule = c.form != CommandForm::Scratch && c.form != CommandForm::ScratchReduced &&
                             c.form != CommandForm::Direct && (c.form != CommandForm::Empty || !c.menuPath.empty());
        if (c.updateOnly) {
            map.OnUpdate(c.id, filterRule);
            continue;
        }
        const EditorCommand* row = &c;
        map.On(c.id, [d, row] { RunEditorCommand(*d, *row); }, hasRule ? CommandMap::UpdateRule(filterRule)
                                                                        : CommandMap::UpdateRule());
    }
}

MenuData EditorMenu() {
    // Popups are made in the order their first item appears.
    MenuItem dummy = MenuItem::Popup("dummy", {});
    for (const EditorCommand& c : EditorCommands()) {
        if (c.menuPath.empty()) continue;
        const QStringList path = QString::fromStdString(c.menuPath).split('|');
        MenuItem* level = &dummy;
        for (int i = 0; i + 1 < path.size(); ++i) {
            auto it = std::find_if(level->items.begin(), level->items.end(), [&](const MenuItem& m) {
                return m.kind == MenuItem::Kind::Popup && m.text == path[i];
            });
            if (it == level->items.end()) {
                level->items.push_back(MenuItem::Popup(path[i], {}));
                it = level->items.end() - 1;
            }
            level = &*it;
        }
        level->items.push_back(MenuItem::Command(c.id, path.back()));
    }
    return {dummy};
}
