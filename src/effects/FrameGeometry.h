// Geometry of the parameter dialogs' panes, free of any widget: the thumbnail's scale,
// the red frame around the previewed region, the region itself, where a drag in the
// thumbnail puts it, and the whole-picture pane's shape and placed points.
//
// The region's origin (previewX, previewY) is an image column and a buffer row counted
// from the bottom of the picture, so previewY is the region's bottom edge on screen.
// The scale is held in single precision; every product with it or quotient by it is
// taken in double precision and truncated toward zero.
#pragma once

#include <algorithm>
#include <climits>

#include "effects/PixelMath.h"
#include "platform/Rect.h"

namespace frame {

// min(thumbnail height / image height, thumbnail width / image width), the width ratio
// on a tie; 0 for an empty image.
inline float ThumbnailScale(int thumbWidth, int thumbHeight, int imageWidth, int imageHeight) {
    if (imageWidth <= 0 || imageHeight <= 0) return 0.0f;
    const double byHeight = static_cast<double>(thumbHeight) / imageHeight;
    const double byWidth = static_cast<double>(thumbWidth) / imageWidth;
    return static_cast<float>(byHeight < byWidth ? byHeight : byWidth);
}

// The red frame in thumbnail pixels, clipped to the drawn picture; the all-zero
// rectangle when nothing of it remains. Its corners are drawn as given: (left, top)
// to (left, bottom) to (right, bottom) to (right, top).
inline CRect RedFrame(int previewX, int previewY, int regionWidth, int regionHeight, int imageWidth,
                      int imageHeight, float scale) {
    const double s = scale;
    const int left = pixel::TruncToInt(previewX * s + 1.0);
    const int right = pixel::TruncToInt(s * (static_cast<double>(previewX) + regionWidth) - 1.0);
    const int bottom = pixel::TruncToInt(s * (static_cast<double>(imageHeight) - previewY) - 1.0);
    const int top = pixel::TruncToInt(bottom - s * regionHeight + 1.0);
    const CRect picture(0, 0, pixel::TruncToInt(s * imageWidth), pixel::TruncToInt(s * imageHeight));
    return CRect(left, top, right, bottom).Intersect(picture);
}

// The previewed region in image columns and buffer rows, clipped to the image.
inline CRect Region(int previewX, int previewY, int regionWidth, int regionHeight, int imageWidth,
                    int imageHeight) {
    return CRect(previewX, previewY, previewX + regionWidth, previewY + regionHeight)
        .Intersect(CRect(0, 0, imageWidth, imageHeight));
}

// A press starts a drag only inside the thumbnail (right and bottom edges excluded).
inline bool StartsDrag(const CRect& thumbnail, CPoint press) { return thumbnail.PtInRect(press); }

// The region's origin for a mouse point during a drag: the point marks the region's
// bottom-left corner. Upper limits first, so an image smaller than the region pins
// the origin to 0.
inline CPoint DragOrigin(CPoint mouse, CPoint thumbnailTopLeft, float scale, int imageWidth, int imageHeight,
                         int regionWidth, int regionHeight) {
    const double s = scale;
    // 64 bits: a scale of 0 sends the quotients to the ends of the int range.
    long long x = pixel::TruncToInt((mouse.x - thumbnailTopLeft.x) / s);
    long long y = imageHeight - static_cast<long long>(pixel::TruncToInt((mouse.y - thumbnailTopLeft.y) / s));
    if (x > imageWidth - regionWidth) x = imageWidth - regionWidth;
    if (y > imageHeight - regionHeight) y = imageHeight - regionHeight;
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    return {static_cast<int>(x), static_cast<int>(y)};
}

// The point a click in the whole-picture pane places: the image column under the
// mouse and the buffer row counted from the bottom. Not clamped: a release outside the
// picture places the point outside the image.
inline CPoint PlacedPoint(CPoint mouse, CPoint paneTopLeft, float scale, int imageHeight) {
    const double s = scale;
    const int x = pixel::TruncToInt((mouse.x - paneTopLeft.x) / s);
    const long long y = imageHeight - static_cast<long long>(pixel::TruncToInt((mouse.y - paneTopLeft.y) / s));
    return {x, static_cast<int>(std::clamp<long long>(y, INT_MIN, INT_MAX))};
}

// The whole-picture pane's size shaped like the image, inside the pane's own box: an
// image relatively wider than the pane keeps the pane's width, any other its height;
// integer divisions. (Choosing by the image alone, as wide or not, made a square
// image's pane in a tall box wider than the box, over the controls beside it.)
inline CPoint FitToPicture(int paneWidth, int paneHeight, int imageWidth, int imageHeight) {
    if (imageWidth <= 0 || imageHeight <= 0) return {paneWidth, paneHeight};
    if (static_cast<long long>(imageWidth) * paneHeight > static_cast<long long>(imageHeight) * paneWidth)
        return {paneWidth, static_cast<int>(static_cast<long long>(imageHeight) * paneWidth / imageWidth)};
    return {static_cast<int>(static_cast<long long>(imageWidth) * paneHeight / imageHeight), paneHeight};
}

}  // namespace frame
