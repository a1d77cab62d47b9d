// CResizeDlg: the picture's new width and height and the interpolation that resizes
// it; no preview. Template 193.
//
// CSizeEditsDlg is what it shares with the clean reduction (CleanReduceDlg.h): the two
// size edits, preset by the opener, the aspect lock between them, the OK button's
// enabling after an edit and the checks on OK (each side 1..30000, and a size whose
// buffers the machine can hold).
#pragma once

#include <QString>

#include "effects/ParameterDialog.h"
#include "effects/geometry/SizeLimits.h"  // the checks on OK and their messages
inline constexpr const char* kResizeAdvice =
    "「補間アルゴリズム」は「バイリニア法」と「ニアレストネイバー法」の２種類から選択できます。\n"
    "「バイリニア法」では元画像の色を平均して拡大縮小後の画像の色を決めます。\n"
    "「ニアレストネイバー法」では拡大縮小後の画像の色は元画像に使われている色の中から選ばれます。\n\n"
    "一般的には「バイリニア法」の方が綺麗に拡大縮小できますが、元画像の色をそのまま使う必要がある場合は"
    "「ニアレストネイバー法」を選択してください。";

const DialogTemplate& ResizeTemplate();
const DialogTable& ResizeTable();

namespace geometry {

// A size edit's number as typed, before any check: the leading blanks, sign and digits
// of its first 10 characters, 0 when there are none; beyond the int range it
// saturates.
int TypedSide(const QString& text);

}  // namespace geometry

class CSizeEditsDlg : public ParameterDialog {
    Q_OBJECT
public:
    // Set to the picture's size by the opener; they fill the edits at opening without
    // moving each other, and hold the edits' values after OK.
    int Width = 0;   // edit 1218
    int Height = 0;  // edit 1219
    // The commands' preset: Width and Height the picture's size (unchanged without a
    // picture).
    void StartAtPictureSize();

    static constexpr int kWidthEdit = 1218;
    static constexpr int kHeightEdit = 1219;
    static constexpr int kAspectCheck = 1192;
    static constexpr int kAdviceButton = 1057;

protected:
    CSizeEditsDlg(const DialogTemplate& t, const DialogTable& table, ZOvUrize* image, QWidget* parent);

    // The base set-up, then the aspect lock checked, OK disabled and the edits hooked
    // (after the opener's values are in them, so those move nothing).
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

    // Either edit changed; the typed sides are up to date.
    virtual void OnSizeEdited() = 0;
    int TypedWidth() const { return typedWidth_; }
    int TypedHeight() const { return typedHeight_; }
    // The picture's size (0 x 0 without one).
    int PictureWidth() const;
    int PictureHeight() const;
    void EnableOk(bool enable);

private:
    void OnEditChanged(int id);

    int typedWidth_ = 0;
    int typedHeight_ = 0;
    // Set while one edit writes the other, so the other's change does not write back.
    int sync_ = 0;
};

class CResizeDlg : public CSizeEditsDlg {
    Q_OBJECT
public:
    explicit CResizeDlg(ZOvUrize* image = nullptr, QWidget* parent = nullptr);

    // Combo 1214: 0 "ニアレストネイバー法", 1 "バイリニア法"; −1 until OK.
    int Interpolation = -1;
    ResizeValues Values() const { return {Width, Height, Interpolation}; }

    static constexpr int kInterpolationList = 1214;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    PreviewRule CapturePreview() override;
    void OnSizeEdited() override;
};
