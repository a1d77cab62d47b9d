// CQRNView: the right image pane; it shows the work image's current buffer, the
// recoloured hair on white, and tracks the photo-mosaic cell under the pointer.
#pragma once

#include "views/ImagePane.h"

class CQRNView : public CImagePane {
    Q_OBJECT
public:
    explicit CQRNView(QWidget* parent = nullptr);
    ~CQRNView() override;

    // The mosaic cell last tracked: column from the left, row from the top.
    int32_t HoverTileCol = 0;
    int32_t HoverTileRow = 0;
    int32_t TrackingBusy = 0;
    int32_t LastTile = -1;

protected:
    ZOvUrize* ScaleImage() const override;
    ZOvUrize* ScrollImage() const override;
};
