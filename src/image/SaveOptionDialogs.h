// The encoder-option dialogs asked by SaveFile and SaveMaskFile: JPEG quality and
// progressive mode (template 167), PNG interlacing (169), TIFF compression (168).
// Each is constructed without a parent, run with DoModal and read through its public
// members after OK.
#pragma once

#include <cstdint>

#include "platform/DialogTemplate.h"

const DialogTemplate& JpegSaveTemplate();
const DialogTemplate& PngSaveTemplate();
const DialogTemplate& TiffSaveTemplate();

class CJpegSaveDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CJpegSaveDlg(QWidget* parent = nullptr);
    int32_t Quality = 0;      // slider 1066: 0 strongest compression .. 100 best quality
    int32_t Progressive = 0;  // check box 1192

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
};

class CPngSaveDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CPngSaveDlg(QWidget* parent = nullptr);
    int32_t Interlace = 0;  // check box 1192

protected:
    void DoDataExchange(DataExchange& dx) override;
};

class CTiffSaveDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CTiffSaveDlg(QWidget* parent = nullptr);
    // Index of the checked button of the group at 1059: 0 "非圧縮", 1 "PACKBITS圧縮",
    // -1 none.
    int32_t Compression = -1;

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
};

// Makes the savers ask these dialogs (setSaveOptionsSource); called once at start.
void InstallSaveOptionDialogs();
