// What every effect member does around its kernel: views of the image's buffers and
// the buffers an effect allocates when they are missing.
#pragma once

#include "image/ImageView.h"
#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"

namespace effect {

inline ImageView ViewOf(uint8_t* pixels, const ZOvUrize& image) {
    return {pixels, image.width, image.height, image.Stride(), true};
}

// The buffer an effect writes: a missing one is allocated stride x height bytes, all
// zero; one shared with another layer or image gets pixels of its own first.
inline uint8_t* Ensure(uint8_t*& pixels, const ZOvUrize& image) {
    return EnsureWritable(pixels, image.BufferSize());
}

inline ImageView CurrentView(ZOvUrize& image) { return ViewOf(Ensure(image.currentPixels, image), image); }
inline ImageView OverView(ZOvUrize& image) { return ViewOf(Ensure(image.overPixels, image), image); }
inline ConstImageView BaseView(const ZOvUrize& image) { return ViewOf(image.basePixels, image); }

// The plain member: nothing without a base, else the kernel from the base to the
// current buffer with the arguments, reporting its rows to the progress host.
template <class Kernel, class... Args>
void BaseToCurrent(ZOvUrize& image, Kernel kernel, Args... args) {
    if (!image.basePixels) return;
    kernel(BaseView(image), CurrentView(image), args..., &StepProgress);
}

}  // namespace effect
