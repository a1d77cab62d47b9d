// The processing window "処理中": a small modeless window with the one button "中止",
// shown while an abortable operation runs. The button asks the owning left pane to
// abort, which clears the document's busy flag through the busy protocol; the
// operation's loop sees that at its next poll.
#pragma once

#include <memory>

class CTavrelView;
class TemplateDialog;
class QPushButton;

class CProcessingDlg {
public:
    // Stores the owning pane; makes no window yet.
    explicit CProcessingDlg(CTavrelView* view);
    ~CProcessingDlg();
    CProcessingDlg(const CProcessingDlg&) = delete;
    CProcessingDlg& operator=(const CProcessingDlg&) = delete;

    // Makes the window from its template, shown at once.
    void CreateModeless();
    bool IsCreated() const { return window_ != nullptr; }
    void Show();
    void Hide();
    bool IsVisible() const;

    // Button 1248 "中止".
    void OnAbortButton();

    TemplateDialog* Window() const { return window_.get(); }
    QPushButton* AbortButton() const;

    CTavrelView* View;

private:
    std::unique_ptr<TemplateDialog> window_;
};
