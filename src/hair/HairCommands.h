// The document's hair commands: the simulation and its flat-fill variant, the hair
// colour, the point-set files, and the exports of the results and region cut-outs.
//
// Every command refuses, silently, while an abortable operation runs (`Busy`), and
// whatever way it ends, it leaves `Busy`, the main frame's enabled state and the wait
// cursor as it found them.
#pragma once

class CTavrelDoc;

// Registers the commands and their enabling rules in the document's command map.
void RegisterHairCommands(CTavrelDoc& doc);

// 33183 "髪色シミュレーションを実行": recolours the outlined hair into the centre and
// right panes. The engine works on a copy of the outline, so the user's points stay as
// they are; only their colours show the samples under them while the run lasts (and
// after an abort) and return to the point colour when it is done. An abort puts both
// panes back to the photo and drops the result; a run that finds no hair colour to
// average says so and changes nothing.
void OnRunHairSimulation(CTavrelDoc& doc);
// 33145: the same run painting the outlined area flat in the hair colour.
void OnFillHairRegion(CTavrelDoc& doc);
// 33149 "髪色を設定": the colour dialog, opened on the profile's "color"/"back_color".
void OnSetHairColor(CTavrelDoc& doc);
// 33148 "微調整モード": marks a result as present, which enables the exports.
void OnFineAdjustMode(CTavrelDoc& doc);

// 33150 "ポイントの保存" and 33151 "ポイントの読み込み". A file that cannot be read
// or is not a point set is reported and the outline is kept.
void OnSavePoints(CTavrelDoc& doc);
void OnLoadPoints(CTavrelDoc& doc);

// The result exports of the pane menus: the right pane's current buffer (33153 JPEG,
// 33172 PNG) and the centre pane's over layer (33152 JPEG, 33171 PNG), JPEG at quality
// 100, baseline, PNG not interlaced.
void OnSaveRightJpeg(CTavrelDoc& doc);
void OnSaveRightPng(CTavrelDoc& doc);
void OnSaveCenterJpeg(CTavrelDoc& doc);
void OnSaveCenterPng(CTavrelDoc& doc);
// Region cut-outs (33175 JPEG, 33176 PNG, 33174 "test"): the outlined part of the
// photo, its box's size, with the hair colour around it. Each starts from a fresh copy
// of the photo; fewer than three points or an empty box is reported.
void OnCutOutJpeg(CTavrelDoc& doc);
void OnCutOutPng(CTavrelDoc& doc);
void OnCutOutTest(CTavrelDoc& doc);
