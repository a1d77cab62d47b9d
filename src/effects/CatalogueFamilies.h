// The catalogue rows of each effect family, one function per family, each defined
// beside its family's members.
#pragma once

#include <vector>

#include "effects/Catalogue.h"

namespace effect {

// Stripes, screens, fades and the two-colour tint (effects/colour/StripeFadeMembers.cpp).
std::vector<Entry> StripeAndFadeEntries();
// Halftone prints (effects/colour/PrintMembers.cpp).
std::vector<Entry> PrintEntries();
// The single-hue filter, hue gradations and hue rotation (effects/colour/HueMembers.cpp).
std::vector<Entry> HueEntries();
// Two-colour gradations (effects/colour/GradationMembers.cpp).
std::vector<Entry> GradationEntries();
// Convolutions, focus correction and the Gaussian (effects/filters/FilterMembers.cpp).
std::vector<Entry> FilterEntries();
// Noise (effects/filters/NoiseMembers.cpp).
std::vector<Entry> NoiseEntries();
// Brightness maximum and minimum (effects/filters/MaxMinMembers.cpp).
std::vector<Entry> MaxMinEntries();
// The rank filter and oil painting (effects/filters/RankMembers.cpp).
std::vector<Entry> RankEntries();
// The shift shake (effects/filters/ShakeMembers.cpp).
std::vector<Entry> ShakeEntries();
// Edge traces (effects/filters/EdgeMembers.cpp).
std::vector<Entry> EdgeEntries();
// Bevelled tiles (effects/mosaic/TileMembers.cpp).
std::vector<Entry> TileEntries();
// Beads and circles (effects/mosaic/BeadMembers.cpp).
std::vector<Entry> BeadEntries();
// Crystals and the weave (effects/mosaic/CrystalMembers.cpp).
std::vector<Entry> CrystalEntries();
// Cylinders (effects/mosaic/CylinderMembers.cpp).
std::vector<Entry> CylinderEntries();
// Light diffusion (effects/light/LightMembers.cpp).
std::vector<Entry> LightEntries();
// Sprays, sand pictures, noises, sheens and cut glass (effects/spray/SprayMembers.cpp).
std::vector<Entry> SprayEntries();
// Streaks and piles (effects/texture/PileMembers.cpp).
std::vector<Entry> PileEntries();
// Glass and pyramids (effects/mosaic/GlassMembers.cpp).
std::vector<Entry> GlassEntries();
// Regular polygon mosaics (effects/mosaic/PolygonMembers.cpp).
std::vector<Entry> PolygonEntries();
// Random polygon mosaics (effects/mosaic/RandomPolygonMembers.cpp).
std::vector<Entry> RandomPolygonEntries();
// Hex-lattice patterns (effects/mosaic/PatternMembers.cpp).
std::vector<Entry> PatternEntries();
// Metal, molten metal and illustration (effects/art/ArtMembers.cpp).
std::vector<Entry> ArtEntries();
// Blinds, button bevel and picture frame (effects/frame/FrameMembers.cpp).
std::vector<Entry> FrameEntries();
// Light sources (effects/light/LightSourceMembers.cpp).
std::vector<Entry> LightSourceEntries();
// Sprays with motion (effects/spray/MotionSprayMembers.cpp).
std::vector<Entry> MotionSprayEntries();

// Flips, turns, rolls, resizing and reduced-image tiles
// (effects/geometry/GeometryMembers.cpp).
std::vector<Entry> GeometryEntries();

// The region tools (tools/RegionMembers.cpp).
std::vector<Entry> RegionEntries();
// The retouch medians (tools/RetouchMedianMembers.cpp).
std::vector<Entry> RetouchMedianEntries();

// The retouch blur, detail and hue/saturation/brightness (tools/RetouchMembers.cpp).
std::vector<Entry> RetouchEntries();

// The photo mosaic's resizers, average colour and colour pulls (tools/MosaicTileMembers.cpp).
std::vector<Entry> MosaicTileEntries();

}  // namespace effect
