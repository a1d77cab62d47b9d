#include "views/ProcessingDlg.h"

#include <QPushButton>
#include <QWindow>

#include "document/Globals.h"
#include "platform/DialogTemplate.h"
#include "resources/ShellResources.h"
#include "views/TavrelView.h"

namespace {

// Its hidden OK does nothing; Esc (the hidden cancel) aborts like the button, so the
// window never goes away while the operation still counts as running.
class ProcessingWindow : public TemplateDialog {
public:
    ProcessingWindow(CProcessingDlg& owner)
        : TemplateDialog(ProcessingDialogTemplate(), nullptr), owner_(owner) {
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        setModal(false);
        OnClicked(IDC_ABORT, [this] { owner_.OnAbortButton(); });
    }

protected:
    void OnOK() override {}
    void OnCancel() override { owner_.OnAbortButton(); }

private:
    CProcessingDlg& owner_;
};

}  // namespace

CProcessingDlg::CProcessingDlg(CTavrelView* view) : View(view) {}

CProcessingDlg::~CProcessingDlg() = default;

void CProcessingDlg::CreateModeless() {
    if (window_) return;
    window_ = std::make_unique<ProcessingWindow>(*this);
    // A window of its own, not a child of the frame: it keeps working while the frame
    // is disabled. It stays above the frame.
    window_->winId();
    if (QWidget* frame = View ? View->window() : nullptr; frame && frame->windowHandle())
        window_->windowHandle()->setTransientParent(frame->windowHandle());
    window_->show();
}

void CProcessingDlg::Show() {
    if (!window_) {
        CreateModeless();
        return;
    }
    window_->show();
    window_->raise();
}

void CProcessingDlg::Hide() {
    if (window_) window_->hide();
}

bool CProcessingDlg::IsVisible() const { return window_ && window_->isVisible(); }

void CProcessingDlg::OnAbortButton() {
    if (View) View->OnProcessingAbort();
}

QPushButton* CProcessingDlg::AbortButton() const {
    return window_ ? window_->control<QPushButton>(IDC_ABORT) : nullptr;
}
