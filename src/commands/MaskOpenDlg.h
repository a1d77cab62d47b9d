// CMaskOpenDlg: how an opened mask file meets the mask being edited (template 172,
// "マスクを開く"): the file replaces it, or each byte keeps the brighter or the darker
// of the two.
#pragma once

#include <cstdint>

#include "platform/DialogTemplate.h"

inline constexpr int IDC_MASK_REPLACE = 1059;   // "新規に開く"
inline constexpr int IDC_MASK_LIGHTER = 1060;   // "明るい方を採用"
inline constexpr int IDC_MASK_DARKER = 1061;    // "暗い方を採用"

const DialogTemplate& MaskOpenTemplate();

class CMaskOpenDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CMaskOpenDlg(QWidget* parent = nullptr);
    // The checked radio after OK: 0 replace, 1 the larger byte, 2 the smaller; -1
    // before.
    int32_t CombineMode = -1;

protected:
    void DoDataExchange(DataExchange& dx) override;
    bool OnInitDialog() override;
};
