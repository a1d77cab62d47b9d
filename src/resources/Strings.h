// The program's fixed texts (string table and literals), UTF-8.
#pragma once

inline constexpr const char* kMsgAborted = "処理を中止しました。";
// String 61447
inline constexpr const char* kMsgCannotOpenImage = "画像ファイルを開くことができませんでした。";
// String 61449
inline constexpr const char* kMsgSizeMismatch =
    "編集中の画像とサイズが異なります。\nファイルを読み込むことができません。";
// String 61450
inline constexpr const char* kMsgUnsupportedFormat =
    "非対応のファイル形式です。\nファイルを読み込むことができません。";
// The copies between the photo and the work image (the left and right panes) need
// both of one size.
inline constexpr const char* kMsgPhotoWorkSizeMismatch =
    "左の画像と右の画像のサイズが異なります。\n処理を実行できません。";
// String 61461
inline constexpr const char* kMsgCannotSave = "ファイルを保存できませんでした。";
// String 57344, the application title: the main window's title and every message
// box's caption.
inline constexpr const char* kAppTitle = "Sorvane";
// The class library's value-exchange messages (integer and real entries).
inline constexpr const char* kMsgParseInt = "整数を入力してください。";
inline constexpr const char* kMsgParseIntRange = "%1 から %2 までの整数を入力してください。";
inline constexpr const char* kMsgParseReal = "数値を入力してください。";
inline constexpr const char* kMsgParseRealRange = "%1 から %2 までの数値を入力してください。";
inline constexpr const char* kMsgParseStringSize = "%1 文字以内で入力してください。";
// A capture file-name prefix that would leave the work folder.
inline constexpr const char* kMsgCapturePrefixInvalid =
    "保存ファイル名にフォルダの区切り文字や「..」は使えません。";
// Over-layer colour members called without an over layer.
inline constexpr const char* kMsgNoOverChangeOverRGB =
    "void ZOvUrize::ChangeOverRGB(short red, short green, short blue) overPixelsが存在しません。";
inline constexpr const char* kMsgNoOverChangeOverHSB =
    "void ZOvUrize::ChangeOverHSB(short hue, short sat, short bri) overPixelsが存在しません。";
inline constexpr const char* kMsgNoOverColorOverAverage =
    "void ZOvUrize::ColorOverAverage(BYTE red, BYTE green, BYTE blue) overPixelsが存在しません。";
inline constexpr const char* kMsgNoOverConvolveOver =
    "void ZOvUrize::ConvolveOver(const short* kernel, int size, int divisor) overPixelsが存在しません。";

// File errors of the image class's own formats (state files, scratch rows, BMP input).
inline constexpr const char* kMsgFileOpenFailed = "ファイルを開くことができません。";
inline constexpr const char* kMsgFileCreateFailed = "ファイルを作成できません。";
inline constexpr const char* kMsgFileReadFailed = "ファイルを読み込むことができません。";
inline constexpr const char* kMsgFileWriteFailed = "ファイルに書き込むことができません。";
// Why a file could not be read or written, said after the message of what failed.
inline constexpr const char* kMsgFileMissing = "ファイルが見つかりません。";
inline constexpr const char* kMsgFileNotRegular = "通常のファイルではありません（デバイス、パイプなど）。";
inline constexpr const char* kMsgFileIsFolder = "ファイルではなくフォルダーです。";
inline constexpr const char* kMsgFileTooLarge = "ファイルが大きすぎます。";
// A file larger than its picture can need: its size, the most the picture needs.
inline constexpr const char* kMsgFileTooLargeBytes = "ファイルが大きすぎます（";
inline constexpr const char* kMsgFileTooLargeLimit = " バイト）。\nこの画像のファイルに要るのは多くとも ";
inline constexpr const char* kMsgFileTooLargeEnd = " バイトです。";
// A choice field given a value its dialog does not offer (effect_run): the field, the
// offered values with their captions, the value given.
inline constexpr const char* kMsgChoiceTakes = " には ";
inline constexpr const char* kMsgChoiceSeparator = "、";
inline constexpr const char* kMsgChoiceCaption = "（";
inline constexpr const char* kMsgChoiceCaptionEnd = "）";
inline constexpr const char* kMsgChoiceAmong = " のどれかを指定してください。";
inline constexpr const char* kMsgChoiceNotOffered = " は選べません。";
// A numeric field given a number outside the range its dialog gives it (effect_run):
// the field, the range's two ends, the number given.
inline constexpr const char* kMsgRangeTakes = " には ";
inline constexpr const char* kMsgRangeTo = " から ";
inline constexpr const char* kMsgRangeUpTo = " までの値を指定してください。";
inline constexpr const char* kMsgRangeRefused = " は指定できません。";
// The caption of a choice field's value when its dialog opens with nothing chosen.
inline constexpr const char* kChoiceNone = "選択なし";
inline constexpr const char* kMsgOutOfMemory = "メモリが足りません。";
inline constexpr const char* kMsgFileNotAPicture = "JPEG、PNG、TIFF、BMP のどの画像ファイルでもありません。";
inline constexpr const char* kMsgFileNoPermission = "アクセスする権限がありません。";
inline constexpr const char* kMsgFileNameTooLong = "ファイル名が長すぎます。";
inline constexpr const char* kMsgFileNoSpace = "ディスクの空き容量が足りません。";
inline constexpr const char* kMsgFileReadOnly = "読み取り専用の場所です。";
inline constexpr const char* kMsgFileOtherError = "ファイルを読み書きできません（";
inline constexpr const char* kMsgFileOtherErrorEnd = "）。";
inline constexpr const char* kMsgFileDeleteFailed = "ファイルを削除できません。";
inline constexpr const char* kMsgFileTruncated = "ファイルが途中で切れています。";
inline constexpr const char* kMsgStateFileBadSize = "状態ファイルの画像サイズが正しくありません。";
inline constexpr const char* kMsgNoPixelsToSave = "保存する画像データがありません。";
// Status text while a mask file is read.
inline constexpr const char* kStatusOpenMask = "マスクを開く";
// Hair-colour simulation: a run that finds no colour to average inside the outline.
inline constexpr const char* kMsgNoHairColour =
    "髪の領域から色を取得できませんでした。\nポイントで髪をもう少し広く囲んでください。";
// Region cut-outs: fewer than three points, an empty box, or a box larger than an image.
inline constexpr const char* kMsgCutOutNoArea = "切り抜く領域がないか、大きすぎます。";
// Status texts of SaveFile and SaveMaskFile: the opening text, the path, the closing quote.
inline constexpr const char* kStatusSaving = "保存　：　”";
inline constexpr const char* kStatusSavingMask = "マスクを保存　：　”";
inline constexpr const char* kStatusSavingEnd = "”";
// Point-set files.
inline constexpr const char* kMsgPointSetInvalid = "ファイル形式が無効です。";
inline constexpr const char* kMsgPointSetTooManyPoints =
    "ポイントの数が多すぎます。\nファイルを読み込むことができません。";
inline constexpr const char* kMsgFileExistsOverwrite = "ファイルが既に存在します。\n上書きしますか？";
// The application shell: document, history, frame commands.
// String 61451, the state files' name prefix.
inline constexpr const char* kStateFilePrefix = "pvlsx_temp_";
// The photo mosaic's before and after images, apart from the editor's states.
inline constexpr const char* kMosaicFilePrefix = "pvlsx_mosaic_";
// String 61454 / 61455.
inline constexpr const char* kMsgUndoAtStart = "初期状態です。元に戻せません。";
inline constexpr const char* kMsgRedoAtNewest = "最新状態です。やり直せません。";
inline constexpr const char* kMsgToActualSize = "等倍表示に切り替えます。";
// Compositing mode: the chooser's refusal of a state of another size (string 61456),
// and entering with the state shown.
inline constexpr const char* kMsgCompositeSizeDiffers = "現在の画像とサイズが異なるため選択できません。";
inline constexpr const char* kMsgCompositeSameImage = "合成画像が現在の画像と同一です。\n合成モードに入れません。";
// Strings 61466 and 61463: the how-to page and the manual, under the start folder.
inline constexpr const char* kHowToPagePath = "/Vivirared/Vivirared.htm";
inline constexpr const char* kManualPath = "/manual/index.html";
// The drawing program, under the start folder.
inline constexpr const char* kDrawProgramName = "Omberly";
inline constexpr const char* kMsgHowToFailed = "説明用ファイルを開けませんでした。";
inline constexpr const char* kMsgManualFailed = "マニュアルを起動できません。";
inline constexpr const char* kMsgDrawProgramFailed = "ドローを起動できません。";
inline constexpr const char* kMsgMakerPageFailed = "開けません。";
inline constexpr const char* kMsgMakerPageConfirm =
    "作者のホームページに接続します。\nインターネットに接続してもよろしいですか？";
inline constexpr const char* kMsgSplitTypeNextStart =
    "Window分割の設定は、次回Brisquelを起動したときに適用されます。";
// A document opened from a file is never written over that file.
inline constexpr const char* kMsgNoSaveOverOpened = "開いたファイルには上書きできません。";
// Opening a photo: the file dialog's filter, a file that cannot be decoded, the
// history row ("ファイルを開く ( name )").
inline constexpr const char* kPhotoFileFilter =
    "全ての対応ファイル(*.jpg,*.jpeg,*.png)|*.jpg;*.jpeg;*.png|Jpegファイル(*.jpg,*jpeg)|*.jp*g|pngファイル(*.png)|*.png||";
inline constexpr const char* kMsgCannotOpenPhoto = "ファイルを開けませんでした。";
// A file whose picture is beyond the size limits: the opening text, the width, the
// separator, the height, the closing text with the limits.
inline constexpr const char* kMsgPictureTooLarge = "ファイルを開けませんでした。\n画像が大きすぎます（";
inline constexpr const char* kMsgPictureTooLargeBy = " × ";
inline constexpr const char* kMsgPictureTooLargeEnd =
    " ピクセル）。\n開ける画像は縦横それぞれ 30000 ピクセル以内、"
    "合わせて 268,435,456 ピクセル（16384 × 16384）までです。";
inline constexpr const char* kHistoryOpenPhoto = "ファイルを開く";
// An arrow key in fit mode with a point selected.
inline constexpr const char* kMsgArrowKeysNeedActualSize =
    "ポイントが選択された状態で矢印キーが押されました。\n矢印キーによるポイントの移動は等倍表示の時に限られます。\n等倍表示に切り替えますか？";
// Printing the left pane without a printer, or a printer that cannot be painted on.
inline constexpr const char* kMsgPrintFailed = "印刷を開始できませんでした。";
// The hair commands' file dialogs: filters as the string table writes them, the
// proposed name, and the question before a result is saved over a file.
inline constexpr const char* kPointSetFileFilter = "ポイントセットファイル(*.pts)|*.pts||";
inline constexpr const char* kJpegFileFilter = "Jpegファイル(*.jpg)|*.jpg||";
inline constexpr const char* kPngFileFilter = "PNGファイル(*.png)|*.png||";
inline constexpr const char* kUntitledFileName = "名称未設定";
inline constexpr const char* kMsgReplaceFile = "%1 は既に存在します。\n上書きしますか？";
// Geometry commands that the picture's size rules out.
inline constexpr const char* kMsgTooSmallToRoll =
    "画像が小さすぎるため、ロールできません。\nロールする方向に 7 ピクセル以上の大きさが必要です。";
inline constexpr const char* kMsgReductionTooLarge =
    "縮小率が画像の幅または高さより大きいため、縮小画像を作れません。\n縮小率を小さくしてください。";
