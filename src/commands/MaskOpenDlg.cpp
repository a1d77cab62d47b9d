/*
 * Describes the "マスクを開く" dialog as a template and links its radio group to CombineMode. The
 * template is built once and shared by every dialog. OnInitDialog checks the first radio after the
 * base set-up, and the data exchange reads the checked radio back into CombineMode.
 */
#include "commands/MaskOpenDlg.h"

#include <QRadioButton>

const DialogTemplate& MaskOpenTemplate() {
    // A function-local static, built on the first call and returned by reference to every
    // CMaskOpenDlg afterwards.
    static const DialogTemplate t{
        172, "マスクを開く", 179, 94,
        {
            {ControlKind::DefPushButton, IDOK, "OK", 62, 73, 50, 14, 0},
            {ControlKind::PushButton, IDCANCEL, "ｷｬﾝｾﾙ", 119, 73, 50, 14, 0},
            {ControlKind::GroupBox, kStaticId, "現在のマスクとの合成方法", 10, 7, 159, 58, 0},
            {ControlKind::RadioButton, IDC_MASK_REPLACE, "新規に開く", 24, 21, 100, 10, GroupStart},
            {ControlKind::RadioButton, IDC_MASK_LIGHTER, "明るい方を採用", 24, 35, 100, 10, 0},
            {ControlKind::RadioButton, IDC_MASK_DARKER, "暗い方を採用", 24, 49, 100, 10, 0},
        }};
    return t;
}

CMaskOpenDlg::CMaskOpenDlg(QWidget* parent) : TemplateDialog(MaskOpenTemplate(), parent) {}

// GroupStart on IDC_MASK_REPLACE opens the group, so the three radios in template order give
// CombineMode 0, 1 and 2.
void CMaskOpenDlg::DoDataExchange(DataExchange& dx) { dx.Radio(IDC_MASK_REPLACE, CombineMode); }

bool CMaskOpenDlg::OnInitDialog() {
    TemplateDialog::OnInitDialog();
    // Whatever was chosen last time, the dialog opens on "新規に開く".
    control<QRadioButton>(IDC_MASK_REPLACE)->setChecked(true);
    return true;
}
