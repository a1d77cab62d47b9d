/*
 * Holds the three save-option dialog layouts as lazily built statics, binds each dialog's controls
 * to its public members through DoDataExchange, and wraps the dialogs in a SaveOptionsSource. Each
 * Ask method builds a dialog, runs it modally and turns the members into an option value only when
 * DoModal returns IDOK; any other result gives std::nullopt. InstallSaveOptionDialogs registers
 * the single source object, so the savers reach these dialogs only after it has run.
 */
#include "image/SaveOptionDialogs.h"

#include <QRadioButton>
#include <QSlider>

#include "image/ImagingLibrary.h"

namespace {

// Control ids shared by the templates and the DoDataExchange calls; kOptionCheck appears in both
// the JPEG and PNG layouts, which is fine because each dialog builds from its own template.
constexpr int kQualitySlider = 1066;
constexpr int kQualityEdit = 1055;
constexpr int kOptionCheck = 1192;  // progressive (JPEG), interlace (PNG)
constexpr int kUncompressedRadio = 1059;
constexpr int kPackBitsRadio = 1060;


}  // namespace

const DialogTemplate& JpegSaveTemplate() {
    // Built once on the first call and returned by reference, so every dialog constructed later
    // refers to the same template object.
    static const DialogTemplate t{
        167, "Jpeg形式で保存", 195, 110,
        {
            {ControlKind::DefPushButton, IDOK, "OK", 80, 89, 50, 14, 0},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 137, 89, 50, 14, 0},
            {ControlKind::Text, kStaticId, "高圧縮", 18, 24, 22, 8, 0},
            {ControlKind::Text, kStaticId, "高画質", 126, 24, 22, 8, 0},
            {ControlKind::Slider, kQualitySlider, {}, 34, 32, 97, 14, 0},
            {ControlKind::Edit, kQualityEdit, {}, 153, 32, 23, 14, ReadOnly | AlignRight},
            {ControlKind::CheckBox, kOptionCheck, "プログレッシブ", 19, 68, 58, 10, 0},
            {ControlKind::GroupBox, kStaticId, "圧縮率の設定", 7, 7, 180, 53, 0},
        }};
    return t;
}

const DialogTemplate& PngSaveTemplate() {
    static const DialogTemplate t{
        169, "PNG形式で保存", 134, 61,
        {
            {ControlKind::DefPushButton, IDOK, "OK", 17, 40, 50, 14, 0},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 74, 40, 50, 14, 0},
            {ControlKind::CheckBox, kOptionCheck, "インタレース", 19, 16, 51, 10, 0},
        }};
    return t;
}

const DialogTemplate& TiffSaveTemplate() {
    static const DialogTemplate t{
        168, "TIFF形式で保存", 186, 89,
        {
            {ControlKind::DefPushButton, IDOK, "OK", 55, 68, 50, 14, 0},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 112, 68, 50, 14, 0},
            {ControlKind::GroupBox, kStaticId, "圧縮", 21, 15, 142, 40, 0},
            {ControlKind::RadioButton, kUncompressedRadio, "非圧縮", 37, 33, 37, 10, GroupStart},
            {ControlKind::RadioButton, kPackBitsRadio, "PACKBITS圧縮", 86, 33, 61, 10, 0},
        }};
    return t;
}

CJpegSaveDlg::CJpegSaveDlg(QWidget* parent) : TemplateDialog(JpegSaveTemplate(), parent) {
    // The edit follows the slider whenever it repaints, thumb drags included.
    EchoSlider(kQualitySlider, kQualityEdit);
}

void CJpegSaveDlg::DoDataExchange(DataExchange& dx) {
    // Moves the slider position to Quality and the check state to Progressive, in both directions
    // as the exchange runs.
    dx.Slider(kQualitySlider, Quality);
    dx.Check(kOptionCheck, Progressive);
}

bool CJpegSaveDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    // Always 75 on opening: nothing is remembered between saves.
    auto* slider = control<QSlider>(kQualitySlider);
    // The range matches the 0..100 documented for Quality, and the value is reset to 75 each time
    // the dialog opens.
    slider->setRange(0, 100);
    slider->setValue(75);
    return true;
}

CPngSaveDlg::CPngSaveDlg(QWidget* parent) : TemplateDialog(PngSaveTemplate(), parent) {}

void CPngSaveDlg::DoDataExchange(DataExchange& dx) { dx.Check(kOptionCheck, Interlace); }

CTiffSaveDlg::CTiffSaveDlg(QWidget* parent) : TemplateDialog(TiffSaveTemplate(), parent) {}

// Compression receives the index of the checked button in the group that starts at
// kUncompressedRadio, or -1 if none is checked.
void CTiffSaveDlg::DoDataExchange(DataExchange& dx) { dx.Radio(kUncompressedRadio, Compression); }

bool CTiffSaveDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    // Opens with "非圧縮" chosen, so that OK always names a compression.
    control<QRadioButton>(kUncompressedRadio)->setChecked(true);
    return true;
}

namespace {

class DialogSaveOptions : public SaveOptionsSource {
public:
    std::optional<JpegSaveOptions> AskJpegOptions() override {
        CJpegSaveDlg dlg;
        if (dlg.DoModal() != IDOK) return std::nullopt;
        // Only a Progressive value of exactly 1 counts as checked.
        return JpegSaveOptions{dlg.Quality, dlg.Progressive == 1};
    }
    std::optional<bool> AskPngInterlace() override {
        CPngSaveDlg dlg;
        if (dlg.DoModal() != IDOK) return std::nullopt;
        return dlg.Interlace == 1;
    }
    std::optional<TiffCompression> AskTiffCompression() override {
        CTiffSaveDlg dlg;
        if (dlg.DoModal() != IDOK) return std::nullopt;
        // No button checked cannot happen any more; it would mean no compression.
        return dlg.Compression == 1 ? TiffCompression::PackBits : TiffCompression::None;
    }
};

}  // namespace

void InstallSaveOptionDialogs() {
    // A function-local static keeps the registered pointer valid for the rest of the program; a
    // second call registers the same object again.
    static DialogSaveOptions source;
    setSaveOptionsSource(&source);
}
