// CHistogramDlg: the histogram stretch. Plots the histogram of the image's current
// pixels, takes a minimum and a maximum input level and the channels to stretch (all,
// red, green or blue), marks the two levels in the plot and previews the stretch.
// Template 141.
#pragma once

#include <QImage>
#include <vector>

#include "effects/ParameterDialog.h"

const DialogTemplate& HistogramTemplate();
const DialogTable& HistogramTable();

class CHistogramDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CHistogramDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Min = 0;       // slider 1066
    int Max = 0;       // slider 1067
    int Channel = -1;  // radios 1059 to 1062: 0 RGB, 1 R, 2 G, 3 B
    HistogramValues Values() const { return {Min, Max, Channel}; }
    // Counts of the image's current pixels, taken when the dialog opens.
    std::vector<int> HistogramRed, HistogramGreen, HistogramBlue;

    // The plot as last drawn (kept while a drag is under way).
    const QImage& PlotPicture() const { return plot_; }

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
    PreviewRule CapturePreview() override;

private:
    // Index of the first checked channel radio in the order given, -1 for none.
    int CheckedChannel(std::initializer_list<int> order) const;
    void DrawPlot(QPainter& p, const QSize& size);

    QImage plot_;
};
