// ZOvUrize: the one image type. A 24-bit picture in up to four buffers of identical
// layout (base, current, over and mask), rows bottom-up, blue-green-red, each row
// padded to a multiple of 4 bytes: exactly a bottom-up 24-bit DIB.
//
// The current buffer is the image proper (drawn, saved, written to state files,
// written by effects); effects read the base. The current buffer is the blend of
// base and over weighted per byte by the mask when compositing (Composite).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "image/PixelBuffers.h"
#include "platform/Rect.h"

class QPainter;
struct FileProblem;  // platform/FileProblem.h
struct LibraryImage;
class Region;
enum class HairResult : uint8_t;  // hair/HairSimulation.h

class ZOvUrize {
public:
    // Bytes per buffer row for a width: ((width * 24 + 31) / 32) * 4.
    static constexpr int32_t StrideOf(int32_t w) { return ((w * 24 + 31) / 32) * 4; }
    // Largest width or height accepted from any file; sizes beyond it are refused.
    static constexpr int32_t kMaxDimension = 30000;
    // The most pixels any reader accepts from a file, and the largest picture the
    // program makes: 2^28 (16384 x 16384), 768 MiB as one buffer. A 96-megapixel
    // photo (12000 x 8000) is well inside.
    static constexpr int64_t kMaxPixels = int64_t{1} << 28;
    // True when both sides lie in 1..kMaxDimension and their product within kMaxPixels.
    static constexpr bool IsAllowedSize(int64_t w, int64_t h) {
        return w > 0 && h > 0 && w <= kMaxDimension && h <= kMaxDimension && w * h <= kMaxPixels;
    }
    // The message for a file whose picture is beyond those limits: it names the size
    // the file declares and the limits.
    static std::string TooLargeMessage(int64_t w, int64_t h);

    ZOvUrize();
    // Solid colour: a base buffer of width x height filled with (blue, green, red) =
    // (blue, green, red) arguments; no current, over or mask buffer.
    ZOvUrize(int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue);
    virtual ~ZOvUrize();
    ZOvUrize(const ZOvUrize&) = delete;
    ZOvUrize& operator=(const ZOvUrize&) = delete;

    void Init();

    // Queries
    CRect GetRect() const { return CRect(0, 0, width, height); }
    bool IsBaseEmpty() const { return basePixels == nullptr; }
    bool IsOverEmpty() const { return overPixels == nullptr; }
    bool IsMaskEmpty() const { return maskPixels == nullptr; }
    int32_t Stride() const { return StrideOf(width); }
    // stride x height, in 64 bits.
    size_t BufferSize() const;

    // Buffer copies (byte for byte, padding included; a missing source does nothing).
    void CopyToBase();
    void CopyToOver();
    void CopyToMask();
    void CopyBaseToOver();
    void CopyOverToBase();
    void CopyOverToCurrent();

    void FreeBase();
    void FreeOver();
    void FreeMask();

    // The one way the picture takes a new size: `pixels` (stride x newHeight bytes of
    // the new width) become the current buffer, and the base, over and mask buffers,
    // which hold the picture as it was, at the old size or with its pixels in their
    // old places, are released with their change flags. Nothing later (compositing,
    // masks, drawing, the next effect) can then read a buffer of the old size.
    void ReplaceCurrentAtSize(int32_t newWidth, int32_t newHeight, PixelBufferPtr pixels);

    // Fills and mask operations.
    void FillBase(uint8_t b0, uint8_t b1, uint8_t b2);
    void SetMask(uint8_t value);
    void SetMaskGradationV(int32_t startRow, int32_t endRow, uint8_t fromValue, uint8_t toValue);
    void SetMaskGradationH(int32_t startColumn, int32_t endColumn, uint8_t fromValue, uint8_t toValue);
    void InvertMask();

    // Compositing: current = (base * (255 - mask) + over * mask) / 255 per byte.
    void Composite();
    // The draws that show the current buffer call this first: when a layer changed
    // (any of the three flags) and base, over and mask all exist, Composite and clear
    // the three flags; otherwise nothing happens and the flags stay. True if it
    // composited.
    bool RecompositeIfChanged();

    // Drawing (GUI library). A device context is a QPainter; the draws that show the
    // current buffer recomposite first when a layer changed.
    void Draw(QPainter& dc, float zoom);
    void DrawBase(QPainter& dc, float zoom);
    void DrawMask(QPainter& dc, float zoom);
    void DrawOver(QPainter& dc, float zoom);
    void DrawPreview(QPainter& dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
    void DrawRect(QPainter& dc, CRect rect);
    void DrawOverRect(QPainter& dc, CRect rect);

    // State files: int32 width, int32 height, then the padded rows bottom row first.
    // Failures throw CFileException.
    void SaveTempFile(const std::string& path);
    void LoadTempFile(const std::string& path);
    void LoadTempFileToBase(const std::string& path);
    static int32_t GetTempFileWidth(const std::string& path);
    static int32_t GetTempFileHeight(const std::string& path);
    static void DeleteTempFile(const std::string& path);
    // Base-rows scratch file: the base buffer's rows only.
    void SaveBaseFile(const std::string& path);
    void LoadBaseFile(const std::string& path);

    // BMP input (8-bit palette or 24-bit, uncompressed, bottom-up).
    void LoadBitmapFile(const std::string& path);
    void LoadOverFile(const std::string& path);
    bool LoadMaskFile(const std::string& path);
    bool CombineMaskFile(const std::string& path, bool intersect);

    // Imaging bridge: decode any JPEG/PNG/BMP/TIFF into the current buffer, encode
    // the current buffer, the over layer or the mask. A failed load leaves `refusal`
    // (when given) empty for a file that cannot be read or is damaged, and sets it to
    // TooLargeMessage for a picture beyond the size limits, or to the message of a
    // file larger than its picture can need (which is not read at all). `problem`,
    // when given, says why a file could not be read (OpenPictureFile), None for a
    // file that was read and does not decode. A failed save leaves in `problem` (when
    // given) why the file could not be written, or None when the failure was not the
    // file's (nothing to save, a cancel, a picture the format cannot hold).
    bool LoadFile(const std::string& path, std::string* refusal = nullptr, FileProblem* problem = nullptr);
    bool SaveJpeg(const std::string& path, FileProblem* problem = nullptr);
    bool SaveOverJpeg(const std::string& path, FileProblem* problem = nullptr);
    // A PNG of a photo takes a while: these two step the progress once per row and
    // poll for an abort (PollCancel), so in the program they run inside an abortable
    // operation (BusyScope); stopped, they leave the target file as it was.
    bool SavePng(const std::string& path, FileProblem* problem = nullptr);
    bool SaveOverPng(const std::string& path, FileProblem* problem = nullptr);
    // type: 0 JPEG (asks options), 1 BMP, 2 PNG, 3 TIFF (asks options).
    bool SaveFile(const std::string& path, int32_t type, FileProblem* problem = nullptr);
    // As SaveFile from the mask; PNG asks for interlacing.
    bool SaveMaskFile(const std::string& path, int32_t type, FileProblem* problem = nullptr);

    // Colour and tone effects (src/effects/colour/). Base-to-current members read the
    // base and write the current buffer (allocated zero-filled when missing), one
    // progress step per row; without a base they do nothing.
    void ChangeRGB(short red, short green, short blue);
    void ChangeBrightness(short amount);
    void ChangeHSB(short hue, short sat, short bri);
    void ChangeGamma(double red, double green, double blue);
    // channel: 0 all, 1 red, 2 green, 3 blue; unselected channels keep the current's.
    void ChangeLevel(float outLow, float outHigh, float inLow, float inHigh, int channel);
    void InvertColors();
    void ConvertToGray();
    // levels < 1 is refused (nothing changes).
    void PosterizeColors(int levels);
    void ConvertToTwoTone(int threshold);
    // Writes the current buffer without reading the base.
    void FillColor(int red, int green, int blue);
    // Base to over (allocated zero-filled when missing), no progress, overChanged set.
    void ChangeCMY(short cyan, short magenta, short yellow);
    void ColorAverage(uint8_t red, uint8_t green, uint8_t blue);
    // over = max(over, base), one progress step per row, overChanged set.
    void LightenOver();
    // The over layer in place, no progress, overChanged set; without an over layer
    // they show their message and change nothing.
    void ChangeOverRGB(short red, short green, short blue);
    void ChangeOverCyan(short amount);
    void ChangeOverMagenta(short amount);
    void ChangeOverYellow(short amount);
    void ChangeOverCMY(short cyan, short magenta, short yellow);
    void ChangeOverHSB(short hue, short sat, short bri);
    void ColorOverAverage(uint8_t red, uint8_t green, uint8_t blue);
    // Counts of the current buffer's bytes per channel (recomposites first when the
    // current buffer is missing).
    void GetHistogram(int red[256], int green[256], int blue[256]);

    // Stripes, screens, fades and the two-colour tint (src/effects/colour/).
    // Base to current, one progress step per row. Colours are 0x00BBGGRR. Rows count
    // from the bottom of the picture, columns from the left, both from 0.
    void StripeHorizontal(uint32_t colour);  // odd rows
    void StripeVertical(uint32_t colour);    // odd columns
    void ScreenDense(uint32_t colour);       // odd column or odd row
    void ScreenSparse(uint32_t colour);      // odd column and odd row
    void ScreenMedium(uint32_t colour);      // column and row of the same parity
    // The colour takes over toward one side; p in 0..1 is where image and colour weigh
    // equally, as a fraction of the way from the left edge or the top row.
    void FadeOutRight(uint32_t colour, double p);
    void FadeOutLeft(uint32_t colour, double p);
    void FadeOutDown(uint32_t colour, double p);
    void FadeOutUp(uint32_t colour, double p);
    // The colour reaches full weight at p times the farthest corner's distance from
    // (cx, cy) (cy a buffer row) and is overdriven beyond it.
    void FadeOutCircle(uint32_t colour, int cx, int cy, double p);
    // Duotone by luminance: white pixels take the light colour, black ones the dark.
    void TintTwoColors(uint8_t lightRed, uint8_t lightGreen, uint8_t lightBlue, uint8_t darkRed, uint8_t darkGreen,
                       uint8_t darkBlue);

    // Halftone prints: ordered dither, error diffusion and three levels, in grey,
    // colour, one ink and two inks (src/effects/colour/).
    // Base to current (allocated zero-filled when missing); without a base, or with a
    // null matrix or n < 1, they do nothing. matrix holds n x n thresholds, row-major,
    // indexed by buffer row mod n and column mod n. Colours are 0x00BBGGRR. The ordered
    // prints step once per row; the error-diffusion prints once per interior row
    // (rows 2 .. height - 3 when both sides exceed 4), the colour ones three times
    // that, and on images under 4 rows or columns they make only the border copies that
    // stay inside the image.
    void HalftoneGrayOrdered(int* matrix, int n);
    void HalftoneColorOrdered(int* matrix, int n);
    void HalftoneSingleColorOrdered(int* matrix, int n, uint32_t ink);
    void HalftoneTwoColorOrdered(int* matrix, int n, uint32_t dark, uint32_t light);
    void HalftoneGrayErrorDiffusion();
    void HalftoneGrayThreeLevel();
    void HalftoneColorErrorDiffusion();
    void HalftoneColorThreeLevel();
    void HalftoneSingleColorErrorDiffusion(uint32_t ink);
    void HalftoneSingleColorThreeLevel(uint32_t ink);
    void HalftoneTwoColorErrorDiffusion(uint32_t dark, uint32_t light);
    void HalftoneTwoColorThreeLevel(uint32_t dark, uint32_t light);

    // The single-hue filter, hue gradations, hexagon cells and hue rotation
    // (src/effects/colour/).
    // Base to current (allocated zero-filled when missing), keeping each pixel's luma
    // and chroma and replacing its hue; without a base they do nothing. Positions are
    // columns from the left and buffer rows from the bottom. A gradation's hue is
    // trunc(u * step * 0.1 + base) degrees for the position value u the name says; the
    // centre of the concentric and rotation ones is (width / 2, height / 2), and their
    // turn angle spans -360..360 per turn. One progress step per row, except the
    // hexagons, which step by the band height trunc(0.87 side) per band of cells.
    void TintSingleHue(short hue);
    void GradateHueHorizontal(int step, int base);     // u = row
    void GradateHueVertical(int step, int base);       // u = column
    void GradateHueLeftDiagonal(int step, int base);   // u = column + row
    void GradateHueConcentric(int step, int base);     // u = whole-pixel distance
    void GradateHueRotation(int step, int base);       // u = turn angle
    void GradateHueRightDiagonal(int step, int base);  // u = column - row
    // Hexagon cells of that side, each a hue wheel around its centre; pixels in no
    // cell (a jagged strip at the right edge for many sizes) keep the current
    // buffer's bytes. A side below 2 would never end the tiling: refused, changing
    // nothing.
    void GradateHueHexagons(int side, int step, int base);
    // One colour at the hue its turn angle around (cx, cy) gives: 0x00BBGGRR.
    static uint32_t RotateHueAroundPoint(int step, int base, uint8_t red, uint8_t green, uint8_t blue, int cx,
                                         int cy, int x, int y);

    // Two-colour gradations on white or black (src/effects/colour/).
    // Base to current, one progress step per row. Colours are 0x00BBGGRR: each pixel's
    // colour becomes a mix of the start and the end colour by its position, shaded by
    // its luminance (black base: black stays black; white base: white stays white).
    // bias in 0..1 bends the straight shapes; in the point shapes the end colour is
    // reached at bias times the farthest corner's distance from (px, py), py a buffer
    // row. The centre-line shapes use only px (sides) or only py (top and bottom).
    void GradateLeftToRightWhiteBase(uint32_t end, uint32_t start, double bias);
    void GradateLeftToRightBlackBase(uint32_t end, uint32_t start, double bias);
    void GradateTopToBottomWhiteBase(uint32_t end, uint32_t start, double bias);
    void GradateTopToBottomBlackBase(uint32_t end, uint32_t start, double bias);
    void GradateCircleWhiteBase(uint32_t end, uint32_t start, int px, int py, double bias);
    void GradateCircleBlackBase(uint32_t end, uint32_t start, int px, int py, double bias);
    void GradateCenterToSidesWhiteBase(uint32_t end, uint32_t start, int px, int py, double bias);
    void GradateCenterToSidesBlackBase(uint32_t end, uint32_t start, int px, int py, double bias);
    void GradateCenterToTopBottomWhiteBase(uint32_t end, uint32_t start, int px, int py, double bias);
    void GradateCenterToTopBottomBlackBase(uint32_t end, uint32_t start, int px, int py, double bias);
    void GradateFromPointWhiteBase(uint32_t end, uint32_t start, int px, int py, double bias);
    void GradateFromPointBlackBase(uint32_t end, uint32_t start, int px, int py, double bias);

    // Linear neighbourhood filters (src/effects/filters/). kernel: size x size signed
    // 16-bit cells, row after row; stored row 0 weighs the row (size - 1) / 2 below the
    // pixel on screen (rows are bottom-up); reads outside the image reflect about the
    // edge pixel. A divisor of 0 is refused.
    // Base to current (allocated zero-filled when missing), one progress step per
    // interior row; without a base they do nothing. Inverted stores 255 - result.
    void Convolve(const short* kernel, int size, int divisor);
    void ConvolveInverted(const short* kernel, int size, int divisor);
    // The over layer in place: each result is written at once and read by the pixels
    // after it (interior rows upward, then the border bands). Without an over layer it
    // shows its message and changes nothing.
    void ConvolveOver(const short* kernel, int size, int divisor);
    // Unsharp masking against the kernel's blur; polls for an abort (PollCancel)
    // before each interior row and returns false when stopped, with the rows done so
    // far written. No progress steps: the caller shows the processing window.
    bool CorrectFocus(const short* kernel, int size, int divisor, float amount);
    // Separable Gaussian, radius trunc(3 sigma), renormalised at the image's edges;
    // height + width progress steps. sigma <= 0 is refused (nothing changes).
    void BlurGaussian(double sigma);

    // Noise (src/effects/filters/NoiseMembers.cpp). Base to current, allocated
    // zero-filled when missing.
    void AddNoiseEven(uint8_t red, uint8_t green, uint8_t blue, int stepX, int stepY, int blockWidth, int blockHeight);
    void AddNoiseRandom(uint8_t red, uint8_t green, uint8_t blue, int blockWidth, int blockHeight, int oneIn);
    void RemoveNoise();

    // Brightness maximum and minimum over a shape 0..8 of a radius
    // (src/effects/filters/MaxMinMembers.cpp). Base to current.
    void FilterMax(int radius, int shape);
    void FilterMin(int radius, int shape);

    // The rank filter, oil painting and the byte sort (src/effects/filters/RankMembers.cpp).
    // Base to current; a rank beyond the window, or a divisor (levels) below 1, does
    // nothing.
    void FilterRank(int radius, int rank);
    void PaintOil(int radius, int levels);
    static void SortBytes(uint8_t* array, int first, int last);

    // The shift shake (src/effects/filters/ShakeMembers.cpp). Base to current.
    void ShakeByOffset(int dx, int dy);

    // Edge traces (src/effects/filters/EdgeMembers.cpp). Base to current. Colours are
    // 0x00BBGGRR.
    void TraceEdgesBlackBase();
    void TraceEdgesWhiteBase();
    void TraceEdgesShaded(int threshold, int amount);
    void TraceEdgesInGivenColor(int threshold, uint32_t colour);
    void TraceEdgesInColor(int threshold);

    // Cell mosaics (src/effects/mosaic/). Base to current, allocated zero-filled when
    // missing; one progress step per band of cells.
    // Bevelled tiles of a x b with a rim of `bevel`, fed by rows or by columns
    // (TileMembers.cpp).
    void MosaicChocolateFeedHorizontal(int tileWidth, int tileLength, int bevel, short light, short shade,
                                       int fraction);
    void MosaicChocolateFeedVertical(int tileWidth, int tileLength, int bevel, short light, short shade,
                                     int fraction);
    // Shaded beads, one layer or two, and discs over squares (BeadMembers.cpp).
    void MosaicBeadsSingle(int radius, double light, double shade, int squareness);
    void MosaicBeadsDouble(int radius, double light, double shade, int squareness);
    void MosaicCircles(int radius, int squareness);
    // Diamond facets and the woven reliefs (CrystalMembers.cpp).
    void MosaicCrystalsUp(int radius, double light, double shade);
    void MosaicCrystalsDown(int radius, double light, double shade);
    void MosaicWeave(int radius, double light, double shade, int code);
    // Curved bars, fed by rows or by columns (CylinderMembers.cpp).
    void MosaicCylindersFeedHorizontal(int tileWidth, int tileLength, double light, double shade, bool across,
                                       int feed);
    void MosaicCylindersFeedVertical(int tileWidth, int tileLength, double light, double shade, bool across,
                                     int feed);

    // Polygon cells (src/effects/mosaic/). Base to current, allocated zero-filled when
    // missing, except the patterns' in-place methods, which shade the current buffer.
    // Glass: sorted pools dealt over triangles, diamonds or hexagons; pyramids with
    // four faces (GlassMembers.cpp).
    void GlassTriangles(int a, int b);
    void GlassDiamonds(int a, int b);
    void GlassHexagons(int a, int b);
    void GlassPyramids(int a, int b, int c, int d);
    // Regular cells on the triangle lattice of side a (PolygonMembers.cpp).
    void MosaicTriangles(int a);
    void MosaicDiamonds(int a);
    void MosaicHexagons(int a);
    // Random triangles and quadrilaterals on a C x R grid (RandomPolygonMembers.cpp).
    void MosaicRandomTriangles(int columns, int rows);
    void MosaicRandomRects(int columns, int rows);
    // Hex-lattice patterns (PatternMembers.cpp).
    void TileDiscs(int spacing, double ratio, uint8_t red, uint8_t green, uint8_t blue);
    void TileSpheres(int spacing, int shade, int brightness, double ratio, uint8_t red, uint8_t green, uint8_t blue,
                     int lightPosition);
    void TileRaisedRounds(int spacing, int shade, int brightness, double ratio);
    void TilePatternedSpheres(int spacing, int shade, int brightness, double ratio, uint8_t red, uint8_t green,
                              uint8_t blue, int lightPosition);
    void TilePatternedDiscs(int spacing, double ratio, uint8_t red, uint8_t green, uint8_t blue);

    // Light diffusion (src/effects/light/). Base to current, allocated zero-filled when
    // missing; one progress step per row. Sources are the pixels with a channel at or
    // above the threshold; angles in radians, counter-clockwise. A radius below 1
    // changes nothing.
    void DiffuseLightCloud(int radius, uint8_t threshold);
    void DiffuseLightLine(int radius, double angle, uint8_t threshold);
    void DiffuseLightCross(int radius, double angle1, double angle2, uint8_t threshold);
    void DiffuseLightSnow(int radius, double angle1, double angle2, double angle3, uint8_t threshold);
    // Sprays, sand pictures and glass (src/effects/spray/). Base to current, allocated
    // zero-filled when missing; one progress step per row. Sizes below 1 do nothing.
    // Colours are 0x00BBGGRR.
    void SprayEvenly(int s);
    void SprayHorizontal(int s);
    void SprayVertical(int s);
    void SprayRisingDiagonal(int s);
    void SprayFallingDiagonal(int s);
    void SprayAtAngle(int s, int angle);
    void SprayWhite(int s);
    // The outline and the sand pictures also read the current buffer's own pixel.
    void SprayOutline(int s, int threshold);
    void PaintSand(int s);
    void PaintSandOnWhite(int s, uint32_t colour);
    void PaintSandOnBlack(int s, uint32_t colour);
    void CutGlassGrid(int m);
    void CutGlassHorizontal(int m);
    void CutGlassVertical(int m);
    void BlockGlass(int a);
    // Whole-picture noise of amount a >= 1, base to current.
    void AddNoiseColor(int a);
    void AddNoiseGray(int a);
    // Sheens: the current buffer holds the picture; each makes its own base, sprays,
    // blurs the spray on the over layer and combines, then frees base and over.
    // 2 height + 6 (height - 10) progress steps.
    void AddPearlSheen(int s);
    void AddHaze(int s);
    void AddDullness(int s);
    void AddSoftGlow(int s);
    // Streaks and piles (src/effects/texture/PileMembers.cpp). Base to current,
    // allocated zero-filled when missing; one progress step of the band's thickness per
    // band. length < 2 or band / thickness < 1 would never end a band: nothing happens.
    void StreakHorizontal(int length, int band);
    void StreakVertical(int length, int band);
    // lighten nonzero adds the run's ramp (counter x shade), zero subtracts it.
    void PileLeftToRight(int length, double shade, int thickness, int lighten);
    void PileRightToLeft(int length, double shade, int thickness, int lighten);
    void PileTopToBottom(int length, double shade, int thickness, int lighten);
    void PileBottomToTop(int length, double shade, int thickness, int lighten);
    // The same ramps over each pixel's own colour.
    void PileBrightnessLeftToRight(int length, double shade, int thickness, int lighten);
    void PileBrightnessRightToLeft(int length, double shade, int thickness, int lighten);
    void PileBrightnessTopToBottom(int length, double shade, int thickness, int lighten);
    void PileBrightnessBottomToTop(int length, double shade, int thickness, int lighten);
    // Metal and illustration (src/effects/art/ArtMembers.cpp). Base to current,
    // allocated zero-filled when missing; the base is not written. k is the depth of
    // the metal curve's teeth. One progress step per row, per pass: colour one pass,
    // grey and illustration two.
    void MetallizeColor(int k);
    void MetallizeGray(int k);
    void Illustrate(int k, int weight);
    // Blinds, button bevel and picture frame (src/effects/frame/FrameMembers.cpp). Base
    // to current, allocated zero-filled when missing; the base is not written. One
    // progress step per row, per pass: the grid and both-diagonal blinds take two.
    // a < 1 leaves the current as it was.
    void AddBlindsHorizontal(int a, double ratio);
    void AddBlindsVertical(int a, double ratio);
    void AddBlindsRightDiagonal(int a, double ratio);
    void AddBlindsLeftDiagonal(int a, double ratio);
    void AddBlindsBothDiagonals(int a, double ratio1, double ratio2);
    void AddBlindsGrid(int a, double ratio1, double ratio2);
    void AddButtonBevel(int h, int leftRight, int topBottom);
    void AddPictureFrame(int c, uint8_t red, uint8_t green, uint8_t blue);
    // Light sources (src/effects/light/LightSourceMembers.cpp). Base to current,
    // allocated zero-filled when missing; one progress step per row. (x0, y0) is the
    // light, y0 a buffer row, anywhere; a core of radius size in the colour, then a
    // linear fade into the picture until radius spread.
    void AddLightBall(int x0, int y0, int spread, int size, uint8_t red, uint8_t green, uint8_t blue);
    // The same along the two diagonals through the light.
    void AddLightCrossLaser(int x0, int y0, int spread, int size, uint8_t red, uint8_t green, uint8_t blue);
    // Sprays with motion (src/effects/spray/MotionSprayMembers.cpp). Base to current,
    // allocated zero-filled when missing; one progress step per row. The random reach
    // of radius a grows in the named direction, or outward from the centre or from
    // (cx, cy), cy a buffer row, anywhere; the centre pixel itself is not written.
    void SprayMoveRightToLeft(int a);
    void SprayMoveLeftToRight(int a);
    void SprayMoveTopToBottom(int a);
    void SprayMoveBottomToTop(int a);
    void SprayMoveFromCenter(int a);
    void SprayMoveFromPoint(int a, int cx, int cy);

    // Flips, half flips and turns (src/effects/geometry/GeometryMembers.cpp). Base to
    // current, one progress step per row written. The half flips keep the pixels with
    // column + row even (the bottom-left pixel's colour of a checkerboard) and take the
    // others from the mirrored place. The quarter turns exchange width and height
    // through ReplaceCurrentAtSize.
    void FlipHorizontal();
    void FlipVertical();
    void FlipBoth();
    void FlipHalfHorizontal();
    void FlipHalfVertical();
    void FlipHalfBoth();
    void Rotate90Clockwise();
    void Rotate90CounterClockwise();
    void Rotate180();
    // The picture wrapped round a cylinder, seen from the side: the wrapped length L
    // becomes 2 trunc(L / 2 pi) through ReplaceCurrentAtSize; shade darkens by depth,
    // shift turns the cylinder by pixels of the picture. A picture under 7 pixels
    // along L is refused (nothing changes), as is a shade that is not finite.
    void RollHorizontal(double shade, int shift);
    void RollVertical(double shade, int shift);
    // The picture at a new size through ReplaceCurrentAtSize; a size outside
    // 1..30000 or beyond what the machine can hold is refused (nothing changes). The
    // clean reduction averages blocks of the base, leaving `ignore` (0x00BBGGRR) out.
    void ResizeNearest(int newWidth, int newHeight);
    void ResizeBilinear(int newWidth, int newHeight);
    void ShrinkAveraged(int newWidth, int newHeight, uint32_t ignore);
    // The picture reduced by a whole factor a and tiled over itself: translucently,
    // as mirrored tiles, or woven into a square motif. Base to current; height / a
    // steps for the reduction, then one per row. A factor below 1 or above the
    // picture's width or height is refused (nothing changes).
    void TileThumbnailsTranslucent(int a);
    void TileThumbnailsKaleidoscope(int a);
    void TileThumbnailsWoven(int a);

    // The photo mosaic's tile preparation (src/tools/MosaicTileMembers.cpp). The
    // picture is the current buffer. None can be stopped; each lets window events
    // through once per row.
    // averageRed, averageGreen, averageBlue := the mean of each channel over the
    // pixels, summed in double; all 0 without a current buffer.
    void ComputeAverageColor();
    // The picture at newWidth x newHeight through ReplaceCurrentAtSize, read from the
    // current buffer (the base where there is none); a size outside 1..30000 or beyond
    // kMaxPixels is refused (nothing changes). Source positions are target positions
    // divided by new / (old - 1) (tools/MosaicTiles.h). The area average, one progress
    // step per target row, averages boxes trunc((old - 1) / new) wide and high (at
    // least one pixel); the bilinear blend weighs four neighbours in double precision.
    void ResizeAreaAverage(int newWidth, int newHeight);
    void ResizeBilinearTile(int newWidth, int newHeight);
    // The picture copied to the base, then every channel of the current buffer moved
    // percent % of the way from the picture's mean toward the target's (0x00BBGGRR).
    void ShiftTowardColor(uint32_t target, int percent);
    // The picture copied to the base, then one channel (1 red, 2 green, 3 blue; any
    // other changes nothing more) mapped from [inLow, inHigh] to [outLow, outHigh]
    // and blended with its old value by percent %; the other two keep theirs.
    void MapChannelLevels(float outLow, float outHigh, float inLow, float inHigh, int channel, int percent);

    // Hair-colour simulation (src/hair/, results in hair/HairSimulation.h). region and
    // box are in buffer coordinates (x = column, y = buffer row), built from the outline
    // by BuildOutlineRegion; all three read the base buffer and poll for abort before
    // every row they visit.
    // Recolours the hair inside the outline: current := the hair on white, over := the
    // hair on the photo. outline is the user's points in picture coordinates (y from
    // the top row), not densified; the engine densifies a private copy.
    HairResult SimulateHairColor(const Region& region, const CRect& box, std::span<const CPoint> outline,
                                 uint8_t red, uint8_t green, uint8_t blue);
    // current := the photo with the region painted in the colour; over := the colour
    // with the photo showing through the region.
    HairResult RegionPaintFlat(const Region& region, const CRect& box, uint8_t red, uint8_t green,
                               uint8_t blue);
    // Resizes the image to the box: the region's pixels from the base, everything else
    // in the colour; the base keeps the old size for the caller to release.
    HairResult CutOutRegion(const Region& region, const CRect& box, uint8_t red, uint8_t green, uint8_t blue);

    // Region tools (src/tools/RegionMembers.cpp): change the picture only inside an
    // outline. region and box are in buffer coordinates, built by
    // BuildOutlineRegionOnRows (the mosaics ask the region at grid points left of the
    // picture); the box is clipped to the picture in place and used half-open. Each
    // reads the base and makes the current buffer a copy of it (row padding left alone),
    // then works inside the region; the blurs also leave the blurred box in the base.
    // They poll for a stop (PollCancel) once per row of each loop (once per column of a
    // vertical pass) and return false when stopped, true when done. Without a base, or
    // with values that would never end the walk (a tile, step, phase count or spray
    // spread below 1, a sigma not above 0), they change nothing and return false.
    // Colours are 0x00BBGGRR.
    bool RegionMosaic(const Region& region, CRect& box, int tileWidth, int tileHeight);
    bool RegionShiftedMosaic(const Region& region, CRect& box, int tileWidth, int tileHeight, int gapX, int gapY);
    bool RegionTileMosaic(const Region& region, CRect& box, int tileWidth, int tileHeight, int depth, short lighten,
                          short darken, int phases);
    bool RegionFillColor(const Region& region, CRect& box, uint32_t colour);
    bool RegionInvert(const Region& region, CRect& box);
    bool RegionFillAverage(const Region& region, CRect& box);
    bool RegionSpray(const Region& region, CRect& box, int delta);
    bool RegionBlur(const Region& region, CRect& box, double sigma);
    bool RegionBlurHorizontal(const Region& region, CRect& box, double sigma);
    bool RegionBlurVertical(const Region& region, CRect& box, double sigma);

    // Retouch (src/tools/): each recomputes the right pane from the photo. They read the
    // base, write every pixel of the current buffer (allocated zero-filled when missing),
    // poll for a stop (PollCancel) at the top of every row (every column of a vertical
    // pass) and return false when stopped, true when done.
    // The Gaussian blur of sigma, rows then columns; the base keeps the row pass.
    bool RetouchBlur(double sigma);
    // Unsharp masking of the photo against its Gaussian of sigma by `amount`, every
    // channel then shifted back to the photo's mean; the base keeps the row pass. The
    // sharp source is a copy of the base made for the call; the over buffer is left
    // alone. An amount that is not finite is refused (false, nothing changed).
    bool RetouchDetail(double sigma, float amount);
    // Per channel, the median M of the (2 radius + 1)^2 window reflected through the
    // centre at the borders, and the pixel P moved to M + |P - M| (P - M) / threshold.
    bool MedianBlend(int radius, double threshold);
    // Hue (degrees), saturation and brightness shifts in the luma-chroma model.
    bool AdjustHueSatBright(short hue, short saturation, short brightness);
    // A pixel farther than threshold from its median in any channel takes the three
    // medians; the others keep their bytes.
    bool RemoveNoiseMedian(int radius, double threshold);

    // Fields, in declaration order.
    uint8_t* basePixels = nullptr;
    uint8_t* currentPixels = nullptr;
    uint8_t* overPixels = nullptr;
    double averageRed = 0.0;
    double averageGreen = 0.0;
    double averageBlue = 0.0;
    std::unique_ptr<LibraryImage> dibHandle;  // a codec image held during a load or save
    uint8_t maskChanged = 0;
    uint8_t overChanged = 0;
    uint8_t baseChanged = 0;
    int32_t drawOffsetX = 0;
    int32_t drawOffsetY = 0;
    uint8_t* maskPixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int16_t bytesPerPixel = 0;
    int16_t bitCount = 0;
    std::string name;
};
