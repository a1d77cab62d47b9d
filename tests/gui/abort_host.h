// The program's progress host with a hand on "中止": it clicks the processing window's
// button at a chosen pump, as a user would while an abortable operation runs, and keeps
// the peak of the pixel bytes held between pumps and whether the window was up.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

#include "document/Globals.h"
#include "image/PixelBuffers.h"
#include "platform/FrameProgressHost.h"
#include "views/ProcessingDlg.h"
#include "views/TavrelView.h"

class ClickingHost : public FrameProgressHost {
public:
    void PumpMessages() override {
        if (++pumps == clickAt) {
            QPushButton* button = TheLeftView->ProcessingDlg->AbortButton();
            const QPointF centre = QRectF(button->rect()).center();
            const QPointF global = button->mapToGlobal(centre);
            QApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            QApplication::postEvent(button, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        }
        if (TheLeftView && TheLeftView->ProcessingDlg && TheLeftView->ProcessingDlg->IsVisible()) ++pumpsWithWindow;
        FrameProgressHost::PumpMessages();
        peakPixelBytes = std::max(peakPixelBytes, PixelBytesHeld());
    }
    int pumps = 0;
    size_t peakPixelBytes = 0;
    int clickAt = -1;
    // Pumps that found the processing window shown.
    int pumpsWithWindow = 0;
};
