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
#include "effects/spray/SprayDlg.h"
#include "effects/spray/SprayMoveDlg.h"
#include "effects/spray/WashiDlg.h"
#include "effects/texture/PileDlg.h"

namespace {

template <class Dialog>
std::unique_ptr<ParameterDialog> Make(ZOvUrize* image) {
    return std::make_unique<Dialog>(image);
}

// A dialog joins by one row here, kept in template id order.
const ParameterDialogEntry kDialogs[] = {
    {136, "CColorAdjustDlg", ColorAdjustTemplate, ColorAdjustTable, Make<CColorAdjustDlg>},
    {137, "CBlurDlg", BlurTemplate, BlurTable, Make<CBlurDlg>},
    {138, "CUnsharpMaskDlg", UnsharpMaskTemplate, UnsharpMaskTable, Make<CUnsharpMaskDlg>},
    {139, "CCustomFilterDlg", CustomFilterTemplate, CustomFilterTable, Make<CCustomFilterDlg>},
    {140, "CShakeDlg", ShakeTemplate, ShakeTable, Make<CShakeDlg>},
    {141, "CHistogramDlg", HistogramTemplate, HistogramTable, Make<CHistogramDlg>},
    {143, "CToneDlg", ToneTemplate, ToneTable, Make<CToneDlg>},
    {144, "CAddNoiseDlg", AddNoiseTemplate, AddNoiseTable, Make<CAddNoiseDlg>},
    {146, "CShiftShakeDlg", ShiftShakeTemplate, ShiftShakeTable, Make<CShiftShakeDlg>},
    {147, "CBrightMaxMinDlg", BrightMaxMinTemplate, BrightMaxMinTable, Make<CBrightMaxMinDlg>},
    {148, "CBeadsDlg", BeadsTemplate, BeadsTable, Make<CBeadsDlg>},
    {149, "CCircleMosaicDlg", CircleMosaicTemplate, CircleMosaicTable, Make<CCircleMosaicDlg>},
    {150, "CTileMosaicDlg", TileMosaicTemplate, TileMosaicTable, Make<CTileMosaicDlg>},
    {151, "CCylinderDlg", CylinderTemplate, CylinderTable, Make<CCylinderDlg>},
    {152, "CCrystalDlg", CrystalTemplate, CrystalTable, Make<CCrystalDlg>},
    {154, "CWeaveDlg", WeaveTemplate, WeaveTable, Make<CWeaveDlg>},
    {155, "CPaintingDlg", PaintingTemplate, PaintingTable, Make<CPaintingDlg>},
    {156, "CGlassDlg", GlassTemplate, GlassTable, Make<CGlassDlg>},
    {157, "CLineGlowDlg", LineGlowTemplate, LineGlowTable, Make<CLineGlowDlg>},
    {158, "CCrossGlowDlg", CrossGlowTemplate, CrossGlowTable, Make<CCrossGlowDlg>},
    {159, "CSnowGlowDlg", SnowGlowTemplate, SnowGlowTable, Make<CSnowGlowDlg>},
    {160, "CCloudDlg", CloudTemplate, CloudTable, Make<CCloudDlg>},
    {161, "CPyramidDlg", PyramidTemplate, PyramidTable, Make<CPyramidDlg>},
    {174, "CLightSourceDlg", LightSourceTemplate, LightSourceTable, Make<CLightSourceDlg>},
    {175, "CSprayDlg", SprayTemplate, SprayTable, Make<CSprayDlg>},
    {176, "CMetalDlg", MetalTemplate, MetalTable, Make<CMetalDlg>},
    {177, "CLiquidDlg", LiquidTemplate, LiquidTable, Make<CLiquidDlg>},
    {179, "CBlindDlg", BlindTemplate, BlindTable, Make<CBlindDlg>},
    {180, "CButtonDlg", ButtonTemplate, ButtonTable, Make<CButtonDlg>},
    {181, "CWashiDlg", WashiTemplate, WashiTable, Make<CWashiDlg>},
    {182, "CRandomPolygonDlg", RandomPolygonTemplate, RandomPolygonTable, Make<CRandomPolygonDlg>},
    {185, "CSphereDlg", SphereTemplate, SphereTable, Make<CSphereDlg>},
    {186, "CPolygonMosaicDlg", PolygonMosaicTemplate, PolygonMosaicTable, Make<CPolygonMosaicDlg>},
    {187, "CTwoColorDlg", TwoColorTemplate, TwoColorTable, Make<CTwoColorDlg>},
    {188, "CSingleHueFilterDlg", SingleHueFilterTemplate, SingleHueFilterTable, Make<CSingleHueFilterDlg>},
    {190, "CHueGradationDlg", HueGradationTemplate, HueGradationTable, Make<CHueGradationDlg>},
    {191, "CSprayMoveDlg", SprayMoveTemplate, SprayMoveTable, Make<CSprayMoveDlg>},
    {193, "CResizeDlg", ResizeTemplate, ResizeTable, Make<CResizeDlg>},
    {195, "CPileDlg", PileTemplate, PileTable, Make<CPileDlg>},
    {196, "CCleanReduceDlg", CleanReduceTemplate, CleanReduceTable, Make<CCleanReduceDlg>},
    {198, "CRollDlg", RollTemplate, RollTable, Make<CRollDlg>},
};

}  // namespace

std::span<const ParameterDialogEntry> ParameterDialogs() { return kDialogs; }

const ParameterDialogEntry* FindParameterDialog(int templateId) {
    const auto* it = std::find_if(std::begin(kDialogs), std::end(kDialogs),
                                  [templateId](const ParameterDialogEntry& e) { return e.templateId == templateId; });
    return it == std::end(kDialogs) ? nullptr : it;
}

std::unique_ptr<ParameterDialog> CreateParameterDialog(int templateId, ZOvUrize* image) {
    const ParameterDialogEntry* entry = FindParameterDialog(templateId);
    return entry ? entry->create(image) : nullptr;
}
