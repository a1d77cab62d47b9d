// The linear filters as ZOvUrize members, and their catalogue rows.
#include <algorithm>
#include <cmath>
#include <vector>

#include "effects/CatalogueFamilies.h"
#include "effects/EffectBuffers.h"
#include "effects/filters/LinearFilters.h"
#include "image/ZOvUrize.h"
#include "platform/Progress.h"
#include "resources/Strings.h"

namespace {

// Gate shared by the members below: a kernel pointer, a size of at least 1 and a nonzero divisor
// are needed, otherwise the member returns without touching any pixel.
bool Usable(const short* kernel, int size, int divisor) { return kernel && size >= 1 && divisor != 0; }

filters::KernelView ViewOf(const short* kernel, int size, int divisor) {
    // The cells are handed on unchanged as int16_t, so short and int16_t must share one layout.
    return {reinterpret_cast<const int16_t*>(kernel), size, divisor};
}

}  // namespace

void ZOvUrize::Convolve(const short* kernel, int size, int divisor) {
    // A missing base returns silently here, unlike ConvolveOver, which reports its missing layer.
    if (!basePixels || !Usable(kernel, size, divisor)) return;
    filters::Convolve(effect::BaseView(*this), effect::CurrentView(*this), ViewOf(kernel, size, divisor), false,
                      filters::Edges::Reflect, &StepProgress);
}

void ZOvUrize::ConvolveInverted(const short* kernel, int size, int divisor) {
    // Same as Convolve with inverted set, so each output byte is 255 minus the clamped quotient.
    if (!basePixels || !Usable(kernel, size, divisor)) return;
    filters::Convolve(effect::BaseView(*this), effect::CurrentView(*this), ViewOf(kernel, size, divisor), true,
                      filters::Edges::Reflect, &StepProgress);
}

void ZOvUrize::ConvolveOver(const short* kernel, int size, int divisor) {
    // Without the layer there is nothing to convolve: say so rather than write
    // through a null buffer.
    if (!overPixels) {
        // The layer check comes before the kernel check, so a bad kernel with no layer still shows
        // the message.
        progressHost().ShowMessage(kMsgNoOverConvolveOver);
        return;
    }
    if (!Usable(kernel, size, divisor)) return;
    // Reads and writes the same buffer, so the in-place routine keeps the row order and the
    // already replaced neighbours matter.
    filters::ConvolveInPlace(effect::OverView(*this), ViewOf(kernel, size, divisor), filters::Edges::Reflect,
                             &StepProgress);
}

bool ZOvUrize::CorrectFocus(const short* kernel, int size, int divisor, float amount) {
    if (!basePixels || !Usable(kernel, size, divisor)) return false;
    // The unary plus turns the captureless lambda into a plain function pointer; the row count it
    // is given is ignored.
    return filters::CorrectFocus(effect::BaseView(*this), effect::CurrentView(*this), ViewOf(kernel, size, divisor),
                                 amount, filters::Edges::Reflect, +[](int) { return PollCancel(); });
}

void ZOvUrize::BlurGaussian(double sigma) {
    // The row pass goes to a buffer of its own, so the base keeps the picture.
    if (!basePixels || !(sigma > 0)) return;
    // The comparison is written as !(sigma > 0) so that NaN is rejected along with zero and
    // negatives.
    filters::BlurGaussian(effect::BaseView(*this), effect::CurrentView(*this), sigma, &StepProgress);
}

namespace filters {

namespace {

std::vector<Kernel> MakeNumbered() {
    // The push order fixes the numbers: 0 identity, 1 to 5 cone, 6 to 10 sharpen, 11 to 19 flow,
    // 20 to 24 focus, 25 kernels in all.
    std::vector<Kernel> k = {IdentityKernel(3)};
    for (int s = 1; s <= 5; ++s) k.push_back(ConeKernel(s));
    for (int s = 1; s <= 5; ++s) k.push_back(SharpenKernel(s));
    for (int a = 1; a <= 9; ++a) k.push_back(FlowKernel(a));
    for (int e = 1; e <= 5; ++e) k.push_back(FocusKernel(e));
    return k;
}

const std::vector<Kernel>& Numbered() {
    // Built once, on first use; C++ makes the initialisation of a function-local static happen
    // only once even with several threads.
    static const std::vector<Kernel> kernels = MakeNumbered();
    return kernels;
}

}  // namespace

int NumberedKernelCount() { return static_cast<int>(Numbered().size()); }

const Kernel& NumberedKernel(int number) {
    const auto& k = Numbered();
    // Any number outside 0 .. count - 1 falls back to kernel 0, the identity.
    return number >= 0 && number < NumberedKernelCount() ? k[number] : k[0];
}

}  // namespace filters

namespace effect {

namespace {

using P = std::span<const double>;

const filters::Kernel& KernelArg(P p) {
    // NaN picks kernel 0, and the clamp keeps the cast inside int range. For example, 3.7
    // truncates to 3, the third cone kernel, while -1 goes through NumberedKernel and ends at
    // kernel 0.
    return filters::NumberedKernel(std::isnan(p[0]) ? 0 : static_cast<int>(std::clamp(p[0], -1.0, 1e6)));
}

Param KernelParam() {
    // Bounds 0 .. 24 with step 1, taken from the table so that they follow its size.
    return {"kernel", ParamType::Int, 0, double(filters::NumberedKernelCount() - 1), 1};
}

const short* Cells(const filters::Kernel& k) { return reinterpret_cast<const short*>(k.cells.data()); }

}  // namespace

std::vector<Entry> FilterEntries() {
    return {
        {"Convolve", kBase, kCurrent, ProgressKind::PerKernelInteriorRow, false, {KernelParam()},
         [](ZOvUrize& im, P p) {
             const auto& k = KernelArg(p);
             im.Convolve(Cells(k), k.size, k.divisor);
         }},
        {"ConvolveInverted", kBase, kCurrent, ProgressKind::PerKernelInteriorRow, false, {KernelParam()},
         [](ZOvUrize& im, P p) {
             const auto& k = KernelArg(p);
             im.ConvolveInverted(Cells(k), k.size, k.divisor);
         }},
        {"ConvolveOver", kOver, kOver, ProgressKind::PerKernelInteriorRow, true, {KernelParam()},
         [](ZOvUrize& im, P p) {
             const auto& k = KernelArg(p);
             im.ConvolveOver(Cells(k), k.size, k.divisor);
         }},
        // The focus tool's effect value picks the kernel; its factor is 0.1 x 1..40.
        {"CorrectFocus",
         kBase,
         kCurrent,
         ProgressKind::None,
         false,
         {{"effect", ParamType::Int, 1, 5, 1}, {"amount", ParamType::Float, 0.1, 4.0, 0.1}},
         [](ZOvUrize& im, P p) {
             // NaN gives effect 1, and other values are clamped to 1 .. 5. The kernel is built per
             // call and held by value, so Cells points into an object that lives through the call.
             const auto k = filters::FocusKernel(std::isnan(p[0]) ? 1 : static_cast<int>(std::clamp(p[0], 1.0, 5.0)));
             im.CorrectFocus(Cells(k), k.size, k.divisor, As<float>(p[1]));
         }},
        {"BlurGaussian", kBase, kCurrent, ProgressKind::PerRowThenColumn, false,
         {{"sigma", ParamType::Double, 3, 30, 5}}, [](ZOvUrize& im, P p) { im.BlurGaussian(p[0]); }},
    };
}

}  // namespace effect
