// What the photo tools' members share: the stop check they poll, and the current
// buffer they overwrite.
#pragma once

#include "effects/EffectBuffers.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

namespace tools {

// The stop check of the photo tools, once per row or column.
inline RowProgress Poll() {
    return +[](int) { return PollCancel(); };
}

// The current buffer, about to be overwritten row by row: a fresh zero-filled one in
// place of a missing or shared one (whose copy would be thrown away), else itself, its
// row padding kept.
inline ImageView FreshCurrent(ZOvUrize& image) {
    if (!image.currentPixels || IsSharedBuffer(image.currentPixels)) {
        ReleaseBuffer(image.currentPixels);
        image.currentPixels = NewZeroedBuffer(image.BufferSize());
    }
    return effect::ViewOf(image.currentPixels, image);
}

}  // namespace tools
