// A plain view of 24-bit pixels (blue, green, red) that effect kernels work on: the
// image buffers of ZOvUrize and a dialog's copy of its preview region alike.
//
// Row y of a view starts at data + y * stride. `bottomUp` says which way those rows
// run in the picture: image buffers store the bottom row first, a preview's region
// copy stores the top row first. Kernels that only look at one pixel at a time ignore
// it; kernels that depend on position read it to find the picture row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

template <class Byte>
struct BasicImageView {
    Byte* data = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    ptrdiff_t stride = 0;
    bool bottomUp = true;

    Byte* Row(int32_t y) const { return data + static_cast<ptrdiff_t>(y) * stride; }
    // The picture row, counted from the bottom, that memory row y shows.
    int32_t RowFromBottom(int32_t y) const { return bottomUp ? y : height - 1 - y; }
    bool IsEmpty() const { return data == nullptr || width <= 0 || height <= 0; }

    // A read-only view of a writable one.
    operator BasicImageView<const Byte>() const
        requires(!std::is_const_v<Byte>)
    {
        return {data, width, height, stride, bottomUp};
    }
};

using ImageView = BasicImageView<uint8_t>;
using ConstImageView = BasicImageView<const uint8_t>;

// Where a kernel reports its rows: called at the top of each row (step 1) or band of
// rows (step = the band's height), before the row's work. Effects pass StepProgress;
// previews pass nothing or their dialog's own progress control. A callback that
// returns bool can ask the kernel to stop (false); the kernels that can be cancelled
// then return false at once. The others ignore the answer, and a callback that
// returns nothing never asks.
class RowProgress {
public:
    RowProgress() = default;
    RowProgress(void (*step)(int)) : call_(step ? &CallPlain : nullptr) { target_.plain = step; }
    RowProgress(bool (*step)(int)) : call_(step ? &CallStoppable : nullptr) { target_.stoppable = step; }
    // Any callable taking the step and returning void or bool; it must outlive the
    // kernel call.
    template <class F>
        requires(!std::is_pointer_v<std::remove_cvref_t<F>> && !std::is_function_v<F> &&
                 !std::is_same_v<std::remove_cvref_t<F>, RowProgress>)
    RowProgress(F& f) : call_(&CallObject<F>) {
        target_.object = static_cast<void*>(&f);
    }

    // True to go on, false when the callback asks the kernel to stop.
    bool operator()(int step) const { return call_ ? call_(target_, step) : true; }
    // Whether anyone listens: a kernel may skip the per-row calls when not.
    explicit operator bool() const { return call_ != nullptr; }

private:
    union Target {
        void (*plain)(int);
        bool (*stoppable)(int);
        void* object;
    };
    static bool CallPlain(Target t, int step) {
        t.plain(step);
        return true;
    }
    static bool CallStoppable(Target t, int step) { return t.stoppable(step); }
    template <class F>
    static bool CallObject(Target t, int step) {
        F& f = *static_cast<F*>(t.object);
        if constexpr (std::is_void_v<decltype(f(step))>) {
            f(step);
            return true;
        } else {
            return static_cast<bool>(f(step));
        }
    }

    bool (*call_)(Target, int) = nullptr;
    Target target_{nullptr};
};
