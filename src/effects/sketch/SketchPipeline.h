// The contour and sketch pictures as the commands make them: a row of image-class
// steps over the layers of the photo (copies to the base, over and mask buffers,
// smoothing, edges, metal, trace, pressure sharpening, spray, levels, two tones,
// grey), and the same steps on a dialog's preview region.
//
// The modes of the sketch dialog, in its order:
//   0 colour ink   1 ink wash   2 black ink           (ink stage, then levels or two tones)
//   3 trace                                            (trace stage only)
//   4 colour pencil 5 pencil 6 pen                     (trace, pressure sharpening, ...)
//   7 pastel        8 charcoal 9 conte                 (trace, even spray, ...)
//
// A preview runs the command's own steps on a private image made of the region, so
// a region that is the whole picture previews exactly what the command makes; the
// pixels whose neighbourhood leaves the region are shown white instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "effects/DialogValues.h"
#include "image/ImageView.h"

class ZOvUrize;

namespace sketch {

enum class SketchMode {
    ColourInk = 0,
    InkWash = 1,
    BlackInk = 2,
    Trace = 3,
    ColourPencil = 4,
    Pencil = 5,
    Pen = 6,
    Pastel = 7,
    Charcoal = 8,
    Conte = 9,
};
inline constexpr int kSketchModeCount = 10;

// The width of the white frame a sketch preview shows around the region.
inline constexpr int kSketchPreviewBorder = 10;

// The whole pipeline of `mode` on the photo's layers: it starts from the current
// buffer, leaves its result there and releases the base and over buffers (the trace
// modes the mask as well). A mode outside 0..9 does nothing.
void RunSketch(ZOvUrize& image, int mode, const SketchValues& values);

// The contour: light edge lines on black from the base into the current buffer
// (the command's frame copies the base before and releases it after). No kernel for
// the values: the current buffer stays as it was.
void DrawContour(ZOvUrize& image, const ContourValues& values);

// The progress range the command gives for a picture of `height` rows.
int64_t SketchProgressTotal(int mode, int height, int vagueness);
int64_t ContourProgressTotal(int height);

// The catalogue names of the members the mode's pipeline runs, in order of first use.
std::vector<std::string> SketchMembers(int mode);

// The previews, on the region copy of a dialog (either row order; the rows are put
// bottom-up for the steps and back after). Nothing happens for a mode outside 0..9.
// The border of kSketchPreviewBorder pixels (the contour: the kernel's reach) is white.
// The window thread only: the steps are the image members, whose row steps go to the
// program's one progress host, silenced for the call (QuietProgress); a 160 x 190
// region takes a few milliseconds, well inside a paint.
void PreviewSketch(ImageView region, int mode, const SketchValues& values);
void PreviewContour(ImageView region, const ContourValues& values);

}  // namespace sketch
