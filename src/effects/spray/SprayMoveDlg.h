// CSprayMoveDlg: the moving spray's radius and direction, and for the direction "from
// a point" the centre a click on the picture places. The dialog takes most of the
// desktop and previews the whole picture, never enlarged, in one pane; the picture as
// the pane shows it is read once and kept for every later preview. Template 191.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "effects/ParameterDialog.h"

class QLabel;

const DialogTemplate& SprayMoveTemplate();
const DialogTable& SprayMoveTable();

// The direction whose centre is placed by a click.
inline constexpr int kSprayMoveFromPoint = 5;

// The pane's picture as the first preview read it (top row first).
struct SprayMoveSource {
    std::mutex lock;
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
};

class CSprayMoveDlg : public ParameterDialog {
    Q_OBJECT
public:
    explicit CSprayMoveDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    int Radius = 0;     // slider 1066, written on OK
    int Direction = 0;  // list 1214: 0 right to left ... 5 from the clicked point
    // The centre in image pixels, the row counted from the bottom; (0, 0) until a
    // click places it (not clamped).
    int CenterX = 0;
    int CenterY = 0;
    SprayMoveValues Values() const { return {Radius, Direction, CenterX, CenterY}; }
    // Filled by the first preview; the photo and the pane keep their sizes while the
    // dialog is open, so it never needs refreshing.
    std::shared_ptr<SprayMoveSource> SourceCache;

    // The selection of list 1214 changed.
    void OnSelchangeDirection(int index);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
    void OnPlace(CPoint p) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void LayOut();
    QLabel* hint_ = nullptr;
};
