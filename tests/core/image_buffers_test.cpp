// Image buffers: large ones shared until written and mapped on huge-page boundaries,
// same-size copies made in place, and the image's writers taking pixels of their own
// before they write.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "image/PixelBuffers.h"
#include "image/ZOvUrize.h"
#include "platform/Region.h"
#include "support/RecordingHost.h"

namespace {

// 1000 x 500 pixels: 1.5 MB, large enough to be mapped and shared.
constexpr int32_t kW = 1000;
constexpr int32_t kH = 500;

void Fill(uint8_t* p, size_t size, uint8_t seed) {
    for (size_t i = 0; i < size; ++i) p[i] = uint8_t(i * 7 + seed);
}

// An image with a patterned current buffer of w x h.
ZOvUrize* Patterned(int32_t w, int32_t h, uint8_t seed = 1) {
    auto* im = new ZOvUrize();
    im->width = w;
    im->height = h;
    im->bytesPerPixel = 3;
    im->currentPixels = NewPixelBuffer(im->BufferSize());
    Fill(im->currentPixels, im->BufferSize(), seed);
    return im;
}

std::vector<uint8_t> Bytes(const uint8_t* p, size_t size) { return {p, p + size}; }

TEST(PixelBuffers, LargeCopySharesUntilOneIsWritten) {
    const size_t baseline = PixelBytesHeld();
    ResetPixelBytesPeak();
    const size_t size = size_t(ZOvUrize::StrideOf(kW)) * kH;
    uint8_t* a = NewPixelBuffer(size);
    Fill(a, size, 3);
    const std::vector<uint8_t> original = Bytes(a, size);
    // Mapped on a huge-page boundary.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % (2u << 20), 0u);

    uint8_t* b = NewCopyOf(a, size);
    uint8_t* c = nullptr;
    ReplaceWithCopy(c, a, size);
    EXPECT_EQ(b, a);
    EXPECT_EQ(c, a);
    EXPECT_TRUE(IsSharedBuffer(a));
    EXPECT_EQ(PixelBytesHeld() - baseline, size);
    EXPECT_EQ(PixelBytesPeak() - baseline, size);

    // b asks for pixels of its own and writes them; a and c keep theirs.
    MakeWritable(b, size);
    ASSERT_NE(b, a);
    EXPECT_EQ(Bytes(b, size), original);
    b[0] ^= 0xFF;
    b[size - 1] ^= 0xFF;
    EXPECT_EQ(Bytes(a, size), original);
    EXPECT_EQ(PixelBytesHeld() - baseline, 2 * size);

    // The last two owners of a: writable again once only one is left.
    ReleaseBuffer(c);
    EXPECT_EQ(c, nullptr);
    EXPECT_FALSE(IsSharedBuffer(a));
    a[5] = 42;
    MakeWritable(a, size);  // private already: stays
    EXPECT_EQ(a[5], 42);

    ReleaseBuffer(a);
    ReleaseBuffer(b);
    EXPECT_EQ(PixelBytesHeld(), baseline);
    // The peak keeps the two private copies until it starts again.
    EXPECT_EQ(PixelBytesPeak() - baseline, 2 * size);
    ResetPixelBytesPeak();
    EXPECT_EQ(PixelBytesPeak(), baseline);
}

TEST(PixelBuffers, WritingASharedBufferWithoutAskingStopsAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const size_t size = size_t(ZOvUrize::StrideOf(kW)) * kH;
    uint8_t* a = NewZeroedBuffer(size);
    uint8_t* b = NewCopyOf(a, size);
    ASSERT_EQ(a, b);
    EXPECT_DEATH({ b[100] = 1; }, "");
    ReleaseBuffer(b);
    a[100] = 1;  // alone again: writable
    EXPECT_EQ(a[100], 1);
    ReleaseBuffer(a);
}

TEST(PixelBuffers, CopiesIntoATargetOfTheSameSizeInPlace) {
    // Small buffers live on the heap and are copied, not shared; a private target of
    // the right size keeps its memory.
    struct Case {
        size_t size;
    };
    for (const Case c : {Case{0}, Case{12}, Case{4096}, Case{(size_t(1) << 20) - 4}}) {
        uint8_t* source = NewPixelBuffer(c.size);
        Fill(source, c.size, 9);
        uint8_t* target = NewZeroedBuffer(c.size);
        uint8_t* const before = target;
        ReplaceWithCopy(target, source, c.size);
        EXPECT_EQ(target, before) << c.size;
        EXPECT_FALSE(IsSharedBuffer(target)) << c.size;
        EXPECT_EQ(Bytes(target, c.size), Bytes(source, c.size)) << c.size;
        // Another size: a fresh buffer.
        uint8_t* other = NewZeroedBuffer(c.size + 3);
        ReplaceWithCopy(other, source, c.size);
        EXPECT_EQ(Bytes(other, c.size), Bytes(source, c.size)) << c.size;
        ReleaseBuffer(source);
        ReleaseBuffer(target);
        ReleaseBuffer(other);
    }
    // A zeroed mapped buffer reads zero everywhere.
    const size_t size = size_t(3) << 20;
    uint8_t* z = NewZeroedBuffer(size);
    EXPECT_EQ(Bytes(z, size), std::vector<uint8_t>(size, 0));
    ReleaseBuffer(z);
}

// Every member that writes a layer shared with another layer or image leaves the
// other one as it was.
TEST(PixelBuffers, ImageWritersTakeTheirOwnPixelsFirst) {
    RecordingHost host;
    struct Case {
        const char* name;
        void (*prepare)(ZOvUrize&);  // shares some layers of the image
        void (*write)(ZOvUrize&);
    };
    const Case cases[] = {
        {"effect into a current shared with the base", [](ZOvUrize& im) { im.CopyToBase(); },
         [](ZOvUrize& im) { im.ChangeBrightness(40); }},
        {"over-layer colour change of a shared over", [](ZOvUrize& im) { im.CopyToOver(); },
         [](ZOvUrize& im) { im.ChangeOverRGB(10, -20, 30); }},
        {"over-layer average of a shared over", [](ZOvUrize& im) { im.CopyToOver(); },
         [](ZOvUrize& im) { im.ColorOverAverage(10, 20, 30); }},
        {"base copied over a shared over",
         [](ZOvUrize& im) {
             im.CopyToOver();
             im.FillBase(1, 2, 3);
         },
         [](ZOvUrize& im) { im.CopyBaseToOver(); }},
        {"mask inverted while shared", [](ZOvUrize& im) { im.CopyToMask(); }, [](ZOvUrize& im) { im.InvertMask(); }},
        {"composite into a current shared with the over",
         [](ZOvUrize& im) {
             im.CopyToOver();
             im.FillBase(9, 9, 9);
             im.SetMask(128);
         },
         [](ZOvUrize& im) { im.Composite(); }},
        {"hair-colour engine outputs shared with the photo",
         [](ZOvUrize& im) {
             im.CopyToBase();
             im.CopyToOver();
         },
         [](ZOvUrize& im) {
             // A flat fill writes both outputs whole.
             Region region = Region::FromRect(CRect(10, 10, 200, 200));
             im.RegionPaintFlat(region, CRect(10, 10, 200, 200), 200, 100, 50);
         }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<ZOvUrize> im(Patterned(kW, kH));
        std::unique_ptr<ZOvUrize> other(new ZOvUrize());
        other->width = kW;
        other->height = kH;
        // Another image holding the same pixels, as the document's slots do.
        other->currentPixels = NewCopyOf(im->currentPixels, im->BufferSize());
        const std::vector<uint8_t> photo = Bytes(other->currentPixels, other->BufferSize());
        c.prepare(*im);
        c.write(*im);
        EXPECT_EQ(Bytes(other->currentPixels, other->BufferSize()), photo) << c.name;
    }
}

TEST(PixelBuffers, StateFileIntoASharedBaseLeavesTheOtherOwner) {
    RecordingHost host;
    std::unique_ptr<ZOvUrize> im(Patterned(kW, kH, 5));
    im->CopyToBase();
    const std::vector<uint8_t> before = Bytes(im->currentPixels, im->BufferSize());
    // The scratch file of another picture of the same size, read into the shared base.
    std::unique_ptr<ZOvUrize> other(Patterned(kW, kH, 77));
    other->CopyToBase();
    const std::string path = ::testing::TempDir() + "/shared_base.tmp";
    other->SaveBaseFile(path);
    im->LoadBaseFile(path);
    EXPECT_EQ(Bytes(im->currentPixels, im->BufferSize()), before);
    EXPECT_EQ(Bytes(im->basePixels, im->BufferSize()), Bytes(other->basePixels, other->BufferSize()));
    std::remove(path.c_str());
}

}  // namespace
