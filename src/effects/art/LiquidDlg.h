// CLiquidDlg: softness and gloss of the molten metals, weight and gloss of the
// illustration. Template 177; mode 0 grey molten metal, 1 colour molten metal, 2
// illustration. Any other mode keeps the template and computes no preview.
#pragma once

#include "effects/ParameterDialog.h"

const DialogTemplate& LiquidTemplate();
const DialogTable& LiquidTable();

class CLiquidDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CLiquidDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Slider positions, written on OK.
    int Softness = 0;  // 1066: smoothing passes 1..5, or the illustration's weight 31..150
    int Gloss = 0;     // 1067: 10..70, the illustration 30..70; the commands pass 80 - Gloss
    LiquidValues Values() const { return {Softness, Gloss}; }

    // The molten metal on a region copy: `passes` in-place cone passes that stop 5
    // pixels short of the region's edges, grey when asked, the curve of depth k, and
    // the 5-pixel margin left white.
    static void PreviewMoltenMetal(ImageView region, int passes, int k, bool grey, RowProgress progress = {});
    static void PreviewIllustrate(ImageView region, int k, int weight, RowProgress progress = {});

protected:
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
};
