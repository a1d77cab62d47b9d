// CMetalDlg: the gloss of the colour and grey metal. Template 176; mode 0 colour,
// mode 1 grey. Any other mode keeps the template's caption and previews the colour
// rendering.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& MetalTemplate();
const DialogTable& MetalTable();

class CMetalDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CMetalDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Gloss = 0;  // slider 1066, 10..70; the commands pass 80 - Gloss
    MetalValues Values() const { return {Gloss}; }

    // The metal preview on a region copy: grey first when mode is 1, then every
    // channel through the curve of depth k. Needs no dialog, so that other dialogs can
    // show the same rendering.
    static void PreviewMetal(int mode, ImageView region, int k, RowProgress progress = {});

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
