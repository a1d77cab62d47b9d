// Each family's command table, one source file each.
#pragma once

#include <vector>

#include "commands/CommandTable.h"
#include "effects/Catalogue.h"

// A dialog value times a factor, held within an int: a value given by name (effect_run)
// may lie far past its slider, where the product would overflow.
inline int Scaled(int value, int factor) { return effect::As<int>(double(value) * factor); }

// A row under "フィルタ|" + menu that opens `dialog` in `mode` and then calls the
// member `effect`: the open form, 2 x height, the layers left to the frame. A family
// changes what differs.
EditorCommand FilterDialogRow(int id, const char* menu, const char* caption, int dialog, int mode, const char* effect,
                              EffectCall call);

// Colour correction and hue commands.
std::vector<EditorCommand> ColourCommands();
// Stripe, screen and print commands.
std::vector<EditorCommand> PrintCommands();
// Gradation and fade-out commands.
std::vector<EditorCommand> GradationCommands();
// Blur and sharpen commands.
std::vector<EditorCommand> FilterCommands();
// Adding and removing noise, the fixed noise.
std::vector<EditorCommand> NoiseCommands();
// Brightness maximum and minimum.
std::vector<EditorCommand> MaxMinCommands();
// Painting.
std::vector<EditorCommand> RankCommands();
// The shift shake and the hidden fixed-kernel commands (disc blur, echo shake,
// edge extraction, meshes).
std::vector<EditorCommand> ShakeCommands();
// The custom filter and the edge traces.
std::vector<EditorCommand> EdgeCommands();
// The cell mosaics: tiles, beads, circles, cylinders, crystals and the weave.
std::vector<EditorCommand> MosaicCommands();
// Light diffusion: line, cross, snow and cloud glows.
std::vector<EditorCommand> LightCommands();
// Polygon cells: glass, pyramids, regular and random polygons, hex-lattice patterns.
std::vector<EditorCommand> PolygonCommands();
// Sprays, sand pictures, noise, sheens, cut and block glass, streaks, oil painting and
// the coloured edge traces: the spray dialog's commands.
std::vector<EditorCommand> SprayCommands();
// Piles, random tiles and brightness piles.
std::vector<EditorCommand> PileCommands();
// The contour and the sketch pictures (inks, trace, pencils, pen, pastel, charcoal, conte).
std::vector<EditorCommand> SketchCommands();
// Metal, molten metal and illustration.
std::vector<EditorCommand> ArtCommands();
// Blinds, the button bevel and the picture frame.
std::vector<EditorCommand> FrameCommands();
// Light sources, the moving spray and Japanese paper.
std::vector<EditorCommand> FinishingCommands();
// Flips, turns, resizing, clean reduction and reduced-image tiles (menu "編集").
std::vector<EditorCommand> GeometryCommands();
// The horizontal and vertical rolls.
std::vector<EditorCommand> RollCommands();
// Compositing mode and the floating frame window (their handlers are the window side's).
std::vector<EditorCommand> CompositeCommands();
// The mask and over-layer commands.
std::vector<EditorCommand> MaskCommands();
// The editor's image files and the new solid image (their handlers are the window side's).
std::vector<EditorCommand> EditorFileCommands();
