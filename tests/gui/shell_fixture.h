// Isolation for the application shell's tests: a profile and a temp-folder parent of
// their own (never the user's), and message boxes answered and recorded in place of
// modal boxes.
#pragma once

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "app/MainFrame.h"
#include "document/DocumentDialogs.h"
#include "document/TavrelDoc.h"
#include "image/ZOvUrize.h"
#include "platform/MessageBox.h"
#include "views/CommonDialogs.h"

struct ShellEnvironment {
    QTemporaryDir dir;
    std::vector<QString> messages;
    int answer = 1;  // IDOK

    ShellEnvironment() {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path() + "/profile");
        QDir().mkpath(TempParent());
        CTavrelDoc::SetTempFolderParent(TempParent().toStdString());
        setMessageBoxHook([this](const QString& text, MsgButtons) {
            messages.push_back(text);
            return answer;
        });
        // The document asks through the windows' dialogs, as the program sets up at start.
        InstallDocumentDialogs();
    }
    ~ShellEnvironment() {
        setDocumentDialogs(nullptr);
        setMessageBoxHook({});
        CTavrelDoc::SetTempFolderParent(std::string());
    }
    QString TempParent() const { return dir.path() + "/tmp"; }
};

// A document and a main frame built for a 1920 x 1080 screen.
class ShellTest : public ::testing::Test {
protected:
    void Build(QSize screen = QSize(1920, 1080)) {
        doc = std::make_unique<CTavrelDoc>();
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->Create(screen));
        frame->InitialUpdateFrame();
    }
    void TearDown() override {
        frame.reset();
        doc.reset();
    }

    // A photo of w x h whose every byte is `value`, in the current buffer.
    static ZOvUrize* MakePhoto(int w, int h, uint8_t value) {
        auto* image = new ZOvUrize(w, h, value, value, value);
        image->CopyBaseToOver();
        image->CopyOverToCurrent();
        image->FreeBase();
        image->FreeOver();
        return image;
    }
    static void FillCurrent(ZOvUrize& image, uint8_t value) {
        std::fill(image.currentPixels, image.currentPixels + image.BufferSize(), value);
    }

    ShellEnvironment env;
    std::unique_ptr<CTavrelDoc> doc;
    std::unique_ptr<CMainFrame> frame;
};
