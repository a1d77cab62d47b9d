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
// String 61461
inline constexpr const char* kMsgCannotSave = "ファイルを保存できませんでした。";
