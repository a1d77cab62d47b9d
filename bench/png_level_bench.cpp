// PNG compression settings measured on photographs, to choose the saver's defaults:
// libpng alone, driven as EncodePng drives it (8-bit RGB written from blue-green-red
// rows with png_set_bgr, one png_write_row per row), into memory, for zlib levels 1-9
// with each row filter and a few zlib strategies.
//
// Photos: every PNG or JPEG in the folder named by SORVANE_BENCH_PHOTOS, loaded with
// ZOvUrize::LoadFile; without the variable the benchmark is skipped with a message.
// Each photo is measured as it is ("orig") and enlarged to 6000 x 4000 ("24MP") from
// its own pixels, never interpolated or noised (see Enlarge).
//
// Names: BM_PngLevel/<photo>/<orig|24MP>/L<level>/<filter>[+<strategy>]; a strategy
// left out is libpng's choice (Z_FILTERED with filters, the zlib default without).
// "L-/defaults" sets nothing at all: libpng's defaults (level 6, all five filters
// chosen per row, Z_FILTERED), which EncodePng used until now. Counters: MB is the
// output size, ratio the size against "defaults" for the same picture. Z_RLE and
// Z_HUFFMAN_ONLY ignore the level in zlib, so they run at level 1 only.
//
// Time is CPU time of one thread: the machine may be shared while this runs.
#include <benchmark/benchmark.h>

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "image/ZOvUrize.h"

namespace {

constexpr int32_t kBigWidth = 6000;
constexpr int32_t kBigHeight = 4000;

// Blue, green, red, top row first, no padding.
struct Picture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgr;
    const uint8_t* Row(int32_t y) const { return bgr.data() + size_t(y) * size_t(width) * 3; }
};

// Mirrors v into 0..n-1 without repeating the edge: 0 1 .. n-1 n-2 .. 1 0 1 ..
int32_t Reflect(int64_t v, int32_t n) {
    if (n == 1) return 0;
    const int64_t period = 2 * int64_t(n) - 2;
    v %= period;
    return int32_t(v < n ? v : period - v);
}

// The photo tiled over width x height, mirrored so that no seam appears inside a
// column of tiles. Each column of tiles is shifted down by its own number of rows, so
// that tiles side by side show different rows of the photo: plain tiling would repeat
// each stretch of a row a tile's width (a few kilobytes) later, inside deflate's 32 KB
// window, and compress far better than any photo. Vertically a tile repeats only
// after two photo heights of 18 KB rows, far outside the window. Interpolating or
// nearest-neighbour enlarging would change the pixel statistics themselves.
Picture Enlarge(const Picture& photo, int32_t width, int32_t height) {
    Picture big{width, height, std::vector<uint8_t>(size_t(width) * size_t(height) * 3)};
    const int32_t tileWidth = std::max(1, photo.width - 1);
    const int32_t columns = (width + tileWidth - 1) / tileWidth;
    const int64_t period = std::max(1, 2 * photo.height - 2);
    const int64_t step = std::max<int64_t>(1, period / columns);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* out = big.bgr.data() + size_t(y) * size_t(width) * 3;
        for (int32_t x = 0; x < width; ++x, out += 3) {
            const int32_t sy = Reflect(y + (x / tileWidth) * step, photo.height);
            std::memcpy(out, photo.Row(sy) + size_t(Reflect(x, photo.width)) * 3, 3);
        }
    }
    return big;
}

// Loads each photo once and its enlargement on first use; null when the load failed.
const Picture* PictureOf(const std::string& path, bool enlarged) {
    static std::map<std::pair<std::string, bool>, std::unique_ptr<Picture>> cache;
    auto found = cache.find({path, enlarged});
    if (found != cache.end()) return found->second.get();
    std::unique_ptr<Picture> picture;
    if (enlarged) {
        if (const Picture* photo = PictureOf(path, false))
            picture = std::make_unique<Picture>(Enlarge(*photo, kBigWidth, kBigHeight));
    } else {
        ZOvUrize image;
        if (image.LoadFile(path)) {
            picture = std::make_unique<Picture>();
            picture->width = image.width;
            picture->height = image.height;
            picture->bgr.resize(size_t(image.width) * size_t(image.height) * 3);
            for (int32_t y = 0; y < image.height; ++y)
                std::memcpy(picture->bgr.data() + size_t(y) * size_t(image.width) * 3,
                            image.currentPixels + size_t(image.height - 1 - y) * size_t(image.Stride()),
                            size_t(image.width) * 3);
        }
    }
    return (cache[{path, enlarged}] = std::move(picture)).get();
}

// -1 in any field: leave libpng's default.
struct Setting {
    int level;
    int filters;
    int strategy;
};

void Append(png_structp png, png_bytep data, size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + size);
}
void Flush(png_structp) {}

// The PNG of the picture in `out` (whose capacity is kept between calls); false on a
// libpng error.
bool EncodeToMemory(const Picture& picture, Setting setting, std::vector<uint8_t>& out) {
    out.clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (setting.level >= 0) png_set_compression_level(png, setting.level);
    if (setting.filters >= 0) png_set_filter(png, PNG_FILTER_TYPE_BASE, setting.filters);
    if (setting.strategy >= 0) png_set_compression_strategy(png, setting.strategy);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int32_t y = 0; y < picture.height; ++y) png_write_row(png, picture.Row(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The size of the picture's PNG with libpng's defaults, computed once per picture.
size_t DefaultSize(const std::string& path, bool enlarged) {
    static std::map<std::pair<std::string, bool>, size_t> sizes;
    auto found = sizes.find({path, enlarged});
    if (found != sizes.end()) return found->second;
    std::vector<uint8_t> out;
    const Picture* picture = PictureOf(path, enlarged);
    const size_t size = picture && EncodeToMemory(*picture, {-1, -1, -1}, out) ? out.size() : 0;
    return sizes[{path, enlarged}] = size;
}

void EncodePhoto(benchmark::State& state, const std::string& path, bool enlarged, Setting setting) {
    const Picture* picture = PictureOf(path, enlarged);
    if (!picture) {
        state.SkipWithError(("could not load " + path).c_str());
        return;
    }
    const size_t reference = DefaultSize(path, enlarged);
    std::vector<uint8_t> out;
    out.reserve(picture->bgr.size() + picture->bgr.size() / 8 + 4096);
    for (auto _ : state) {
        if (!EncodeToMemory(*picture, setting, out)) {
            state.SkipWithError("libpng failed");
            return;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["MB"] = double(out.size()) / 1e6;
    state.counters["ratio"] = double(out.size()) / double(reference);
    state.counters["MP"] = double(picture->width) * picture->height / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(picture->bgr.size()));
}

void Skipped(benchmark::State& state) {
    state.SkipWithError("no photos: set SORVANE_BENCH_PHOTOS to a folder of PNG or JPEG photos");
}

bool IsPhoto(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

void Register(const std::string& name, const std::string& path, bool enlarged, Setting setting) {
    benchmark::RegisterBenchmark(name.c_str(), EncodePhoto, path, enlarged, setting)
        ->Unit(benchmark::kMillisecond);
}

int RegisterAll() {
    const char* folder = std::getenv("SORVANE_BENCH_PHOTOS");
    std::vector<std::filesystem::path> photos;
    std::error_code error;
    if (folder && *folder)
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.is_regular_file() && IsPhoto(entry.path())) photos.push_back(entry.path());
    if (photos.empty()) {
        benchmark::RegisterBenchmark("BM_PngLevel/skipped", Skipped);
        return 0;
    }
    std::sort(photos.begin(), photos.end());
    struct Filter {
        const char* name;
        int bits;
    };
    const Filter filters[] = {{"none", PNG_FILTER_NONE},
                              {"sub", PNG_FILTER_SUB},
                              {"up", PNG_FILTER_UP},
                              {"paeth", PNG_FILTER_PAETH},
                              {"all", PNG_ALL_FILTERS}};
    for (const auto& photo : photos)
        for (bool enlarged : {false, true}) {
            const std::string stem =
                "BM_PngLevel/" + photo.stem().string() + (enlarged ? "/24MP/" : "/orig/");
            const std::string path = photo.string();
            Register(stem + "L-/defaults", path, enlarged, {-1, -1, -1});
            for (int level : {1, 2, 3, 4, 6, 9})
                for (const Filter& f : filters)
                    Register(stem + "L" + std::to_string(level) + "/" + f.name, path, enlarged,
                             {level, f.bits, -1});
            // Z_FILTERED differs from the plain strategy only from level 4 up, where
            // zlib matches lazily.
            for (int level : {4, 6, 9})
                for (const Filter& f : filters)
                    if (f.bits != PNG_FILTER_NONE)
                        Register(stem + "L" + std::to_string(level) + "/" + f.name + "+default", path, enlarged,
                                 {level, f.bits, Z_DEFAULT_STRATEGY});
            for (const Filter& f : filters)
                if (f.bits != PNG_FILTER_NONE) {
                    Register(stem + "L1/" + f.name + "+rle", path, enlarged, {1, f.bits, Z_RLE});
                    Register(stem + "L1/" + f.name + "+huffman", path, enlarged, {1, f.bits, Z_HUFFMAN_ONLY});
                }
        }
    return 0;
}

[[maybe_unused]] const int registered = RegisterAll();

}  // namespace
