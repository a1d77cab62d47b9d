// CCompositeSelectDlg (template 164, "合成画像の設定"): the chooser of compositing mode.
// It lists the history rows as the side bar holds them and previews the state a row
// stands for from a picture of its own, so the photo's size and buffers stay as they
// are until the caller acts on the choice; Cancel changes nothing at all.
#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

#include "platform/DialogTemplate.h"

class CTavrelDoc;

inline constexpr int IDC_COMPOSITE_PREVIEW = 1064;
inline constexpr int IDC_COMPOSITE_STATES = 1199;

const DialogTemplate& CompositeSelectTemplate();

class CCompositeSelectDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CCompositeSelectDlg(CTavrelDoc& doc, QWidget* parent = nullptr);

    // The state of the history row selected when the dialog opened (the current state
    // when no state's row was selected), and the state chosen; -1 for none.
    int32_t CurrentIndex = -1;
    int32_t SelectedIndex = -1;

    // The state list row `row` stands for; -1 for a row that is none (a text or a
    // frame of the photo tools, which cannot be chosen).
    int StateOfRow(int row) const;
    // The chosen state reduced to the preview's size; null when it could not be read.
    const QImage& Preview() const { return preview_; }

protected:
    // Fills the list from the side bar's history, selects the row of CurrentIndex and
    // shows its preview; OK is enabled only for a state that may be chosen.
    bool OnInitDialog() override;

private:
    // A row clicked: its state becomes the choice when it can be read and has the
    // photo's size; otherwise the reason is said and the selection goes back.
    void OnSelectionChanged();
    // Reads state n for the preview: true when it has the photo's size and could be
    // read; `say` reports why not.
    bool TryState(int n, bool say);
    void SelectRowOfChoice();
    void UpdateOk();

    CTavrelDoc& doc_;
    std::vector<int> rowStates_;
    QImage preview_;
    // Whether SelectedIndex could be read and has the photo's size.
    bool choiceReadable_ = false;
};
