/*
 * Keeps a fixed table of parameter dialogs, one row per template id. Each row ties the id and
 * class name to the dialog's template and table getters, and to generated functions that construct
 * the concrete dialog, read its values back and, for a few rows, preset it. Row builds those
 * functions from the dialog type alone, so adding a dialog takes only its class and its two
 * getters. FindParameterDialog scans the table by id, and CreateParameterDialog builds on that
 * scan, giving nullptr for an id that has no row. The table is const and never changes at run
 * time.
 */
#include "effects/DialogFactory.h"

#include <algorithm>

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
#include "effects/sketch/ContourDlg.h"
#include "effects/sketch/SketchDlg.h"
#include "effects/spray/SprayDlg.h"
#include "effects/spray/SprayMoveDlg.h"
#include "effects/spray/WashiDlg.h"
#include "effects/texture/PileDlg.h"

namespace {

// Builds the concrete dialog on the image and hands it back as its ParameterDialog base, with
// ownership passing to the caller; this compiles only for a Dialog that converts to
// ParameterDialog.
template <class Dialog>
std::unique_ptr<ParameterDialog> Make(ZOvUrize* image) {
    return std::make_unique<Dialog>(image);
}

// The downcast is unchecked, so it is right only for a dialog made by Make of the same Dialog; Row
// pairs the two for each entry, so create and read must always be taken from the same row.
template <class Dialog>
DialogValues Read(const ParameterDialog& dialog) {
    return static_cast<const Dialog&>(dialog).Values();
}

// A preset that is a member of the dialog's class (or of a base it shares).
template <class Class>
struct PresetClass;
// Only a pointer to a non-const member function that takes no arguments and returns void matches;
// the primary template has no definition, so a preset of any other shape fails to compile.
template <class Class>
struct PresetClass<void (Class::*)()> {
    using type = Class;
};
// Taking the member as a template argument turns each preset into a plain function of the stored
// shape void(ParameterDialog&). The dialog is cast to the class that declares the member, for
// example CSizeEditsDlg for StartAtPictureSize, so one preset serves both the resize and the
// clean-reduce rows.
template <auto member>
void Preset(ParameterDialog& dialog) {
    (static_cast<typename PresetClass<decltype(member)>::type&>(dialog).*member)();
}

// Being constexpr lets the whole table be built from constant expressions; preset defaults to
// nullptr just as the entry's field does, so most rows leave it out.
template <class Dialog>
constexpr ParameterDialogEntry Row(int templateId, const char* className, const DialogTemplate& (*dialogTemplate)(),
                                   const DialogTable& (*table)(), void (*preset)(ParameterDialog&) = nullptr) {
    return {templateId, className, dialogTemplate, table, Make<Dialog>, Read<Dialog>, preset};
}

// A dialog joins by one row here, kept in template id order.
const ParameterDialogEntry kDialogs[] = {
    Row<CColorAdjustDlg>(136, "CColorAdjustDlg", ColorAdjustTemplate, ColorAdjustTable),
    Row<CBlurDlg>(137, "CBlurDlg", BlurTemplate, BlurTable),
    Row<CUnsharpMaskDlg>(138, "CUnsharpMaskDlg", UnsharpMaskTemplate, UnsharpMaskTable),
    Row<CCustomFilterDlg>(139, "CCustomFilterDlg", CustomFilterTemplate, CustomFilterTable),
    Row<CShakeDlg>(140, "CShakeDlg", ShakeTemplate, ShakeTable),
    Row<CHistogramDlg>(141, "CHistogramDlg", HistogramTemplate, HistogramTable),
    Row<CToneDlg>(143, "CToneDlg", ToneTemplate, ToneTable),
    Row<CAddNoiseDlg>(144, "CAddNoiseDlg", AddNoiseTemplate, AddNoiseTable),
    Row<CShiftShakeDlg>(146, "CShiftShakeDlg", ShiftShakeTemplate, ShiftShakeTable),
    Row<CBrightMaxMinDlg>(147, "CBrightMaxMinDlg", BrightMaxMinTemplate, BrightMaxMinTable),
    Row<CBeadsDlg>(148, "CBeadsDlg", BeadsTemplate, BeadsTable),
    Row<CCircleMosaicDlg>(149, "CCircleMosaicDlg", CircleMosaicTemplate, CircleMosaicTable),
    Row<CTileMosaicDlg>(150, "CTileMosaicDlg", TileMosaicTemplate, TileMosaicTable),
    Row<CCylinderDlg>(151, "CCylinderDlg", CylinderTemplate, CylinderTable),
    Row<CCrystalDlg>(152, "CCrystalDlg", CrystalTemplate, CrystalTable),
    Row<CWeaveDlg>(154, "CWeaveDlg", WeaveTemplate, WeaveTable),
    Row<CPaintingDlg>(155, "CPaintingDlg", PaintingTemplate, PaintingTable),
    Row<CGlassDlg>(156, "CGlassDlg", GlassTemplate, GlassTable),
    Row<CLineGlowDlg>(157, "CLineGlowDlg", LineGlowTemplate, LineGlowTable),
    Row<CCrossGlowDlg>(158, "CCrossGlowDlg", CrossGlowTemplate, CrossGlowTable),
    Row<CSnowGlowDlg>(159, "CSnowGlowDlg", SnowGlowTemplate, SnowGlowTable),
    Row<CCloudDlg>(160, "CCloudDlg", CloudTemplate, CloudTable),
    Row<CPyramidDlg>(161, "CPyramidDlg", PyramidTemplate, PyramidTable),
    Row<CContourDlg>(162, "CContourDlg", ContourTemplate, ContourTable),
    Row<CLightSourceDlg>(174, "CLightSourceDlg", LightSourceTemplate, LightSourceTable),
    Row<CSprayDlg>(175, "CSprayDlg", SprayTemplate, SprayTable),
    Row<CMetalDlg>(176, "CMetalDlg", MetalTemplate, MetalTable),
    Row<CLiquidDlg>(177, "CLiquidDlg", LiquidTemplate, LiquidTable),
    Row<CSketchDlg>(178, "CSketchDlg", SketchTemplate, SketchTable),
    Row<CBlindDlg>(179, "CBlindDlg", BlindTemplate, BlindTable),
    Row<CButtonDlg>(180, "CButtonDlg", ButtonTemplate, ButtonTable),
    Row<CWashiDlg>(181, "CWashiDlg", WashiTemplate, WashiTable),
    Row<CRandomPolygonDlg>(182, "CRandomPolygonDlg", RandomPolygonTemplate, RandomPolygonTable,
                           Preset<&CRandomPolygonDlg::PresetFromPicture>),
    Row<CSphereDlg>(185, "CSphereDlg", SphereTemplate, SphereTable),
    Row<CPolygonMosaicDlg>(186, "CPolygonMosaicDlg", PolygonMosaicTemplate, PolygonMosaicTable),
    Row<CTwoColorDlg>(187, "CTwoColorDlg", TwoColorTemplate, TwoColorTable),
    Row<CSingleHueFilterDlg>(188, "CSingleHueFilterDlg", SingleHueFilterTemplate, SingleHueFilterTable),
    Row<CHueGradationDlg>(190, "CHueGradationDlg", HueGradationTemplate, HueGradationTable),
    Row<CSprayMoveDlg>(191, "CSprayMoveDlg", SprayMoveTemplate, SprayMoveTable),
    Row<CResizeDlg>(193, "CResizeDlg", ResizeTemplate, ResizeTable, Preset<&CSizeEditsDlg::StartAtPictureSize>),
    Row<CPileDlg>(195, "CPileDlg", PileTemplate, PileTable),
    Row<CCleanReduceDlg>(196, "CCleanReduceDlg", CleanReduceTemplate, CleanReduceTable,
                         Preset<&CSizeEditsDlg::StartAtPictureSize>),
    Row<CRollDlg>(198, "CRollDlg", RollTemplate, RollTable),
};

}  // namespace

// The span views static storage, so it stays valid for the life of the program; its order is the
// table's, which runs by ascending id.
std::span<const ParameterDialogEntry> ParameterDialogs() { return kDialogs; }

// This is a linear scan that stops at the first row whose id matches; an id that had two rows
// would only ever find the first.
const ParameterDialogEntry* FindParameterDialog(int templateId) {
    const auto* it = std::find_if(std::begin(kDialogs), std::end(kDialogs),
                                  [templateId](const ParameterDialogEntry& e) { return e.templateId == templateId; });
    // On success the pointer refers into the static table and the caller must not free it.
    return it == std::end(kDialogs) ? nullptr : it;
}

// This only constructs the dialog: setting its Mode, running any preset and showing it are still
// left to the caller. For example, 193 gives a CResizeDlg, while 142 has no row and gives nullptr;
// image is passed on unchanged, nullptr included.
std::unique_ptr<ParameterDialog> CreateParameterDialog(int templateId, ZOvUrize* image) {
    const ParameterDialogEntry* entry = FindParameterDialog(templateId);
    return entry ? entry->create(image) : nullptr;
}
