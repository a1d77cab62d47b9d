// The retouch tools' commands and the left/right compare on a real document and
// frame: every retouch row through its dialog against its member run directly on the
// photo, its history row, a stop part-way, Cancel; the enabling of every item through
// the edit states; confirm and undo confirm, also with a stopped run in between; the
// saves of the left and right pictures, failed saves; photo and work image of
// different sizes.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "effects/filters/LinearFilters.h"
#include "image/PixelBuffers.h"
#include "photo_tool_fixture.h"
#include "platform/Profile.h"
#include "resources/CommandIds.h"
#include "resources/Strings.h"
#include "support/TempDir.h"
#include "tools/PhotoToolTable.h"

namespace {

constexpr int kW = 64;
constexpr int kH = 48;

// The sliders of the dialogs: the unsharp-mask dialog's effect and strength, the
// colour-adjust dialog's three, the blur dialog's strength.
constexpr int kSlider1 = 1066, kSlider2 = 1067, kSlider3 = 1068;

using Member = std::function<bool(ZOvUrize&)>;

struct RetouchCase {
    int id;
    const char* dialogClass;
    int mode;
    const char* caption;
    std::vector<std::pair<int, int>> sliders;
    // The history row a finished run adds; empty for none.
    std::string history;
    Member member;
};

float Tenths(int v) { return static_cast<float>(0.1 * v); }

std::vector<RetouchCase> Cases() {
    return {
        {ID_FOCUS_CORRECTION, "CUnsharpMaskDlg", 4, "ピント修正", {{kSlider1, 3}, {kSlider2, 20}},
         "ピント修正 ( 効果：3 , 強度：200% )",
         [](ZOvUrize& im) {
             const filters::Kernel k = filters::FocusKernel(3);
             return im.CorrectFocus(k.cells.data(), k.size, k.divisor, Tenths(20));
         }},
        {ID_RETOUCH_BLUR, "CBlurDlg", 4, "ぼかし", {{kSlider1, 7}}, "",
         [](ZOvUrize& im) { return im.RetouchBlur(7.0); }},
        {ID_RETOUCH_DETAIL, "CUnsharpMaskDlg", 6, "精細", {{kSlider1, 9}, {kSlider2, 3}}, "精細 ( 効果：5 , 強度：30% )",
         [](ZOvUrize& im) { return im.RetouchDetail(9.0, Tenths(3)); }},
        {ID_RETOUCH_SKIN, "CUnsharpMaskDlg", 7, "美肌", {{kSlider1, 1}, {kSlider2, 128}},
         "美肌 ( 効果：1 , 強度：50% )", [](ZOvUrize& im) { return im.MedianBlend(1, 128.0); }},
        {ID_RETOUCH_ILLUSTRATION, "CUnsharpMaskDlg", 8, "イラスト", {{kSlider1, 6}, {kSlider2, 200}},
         "イラスト ( 効果：3 , 強度：78% )", [](ZOvUrize& im) { return im.MedianBlend(6, 200.0); }},
        // The hidden sliders are moved too: the row passes only the visible one.
        {ID_RETOUCH_BRIGHTNESS, "CColorAdjustDlg", 6, "明るさ", {{kSlider1, 30}, {kSlider2, 9}, {kSlider3, -12}},
         "明るさ ( 効果：-12 )", [](ZOvUrize& im) { return im.AdjustHueSatBright(0, 0, -12); }},
        {ID_RETOUCH_VIVIDNESS, "CColorAdjustDlg", 7, "鮮やかさ", {{kSlider1, -40}, {kSlider3, 11}, {kSlider2, 17}},
         "鮮やかさ ( 効果：17 )", [](ZOvUrize& im) { return im.AdjustHueSatBright(0, 17, 0); }},
        {ID_RETOUCH_NOISE_REMOVAL, "CUnsharpMaskDlg", 9, "ノイズ除去", {{kSlider1, 2}, {kSlider2, 200}},
         "ノイズ除去 ( 効果：2 , 強度：78% )", [](ZOvUrize& im) { return im.RemoveNoiseMedian(2, 56.0); }},
    };
}

const RetouchCase& CaseOf(int id) {
    static const std::vector<RetouchCase> cases = Cases();
    for (const RetouchCase& c : cases)
        if (c.id == id) return c;
    throw std::logic_error("no case");
}

// The compare items, in the order the enabling expectations list them.
constexpr int kCompareIds[] = {ID_CONFIRM_EDIT, ID_UNDO_CONFIRM, ID_SAVE_LEFT_IMAGE, ID_SAVE_RIGHT_IMAGE};

// Root writes into a read-only folder anyway: while this lives, the thread does
// without the capabilities that let it, when it has them to give up.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride() {
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        changed_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutPermissionOverride() {
        if (changed_) syscall(SYS_capset, &header_, saved_);
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool changed_ = false;
};

bool CanCreateIn(const std::string& folder) {
    const std::string probe = folder + "/probe";
    const int fd = ::open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

class RetouchCommandsTest : public PhotoToolTest {
protected:
    void SetUp() override {
        SetUpWithPhoto(kW, kH);
        setFileDialogHook([this](bool forSaving, const QString& filter, const QString& name) {
            fileDialogs.push_back({forSaving, filter, name});
            return std::exchange(saveAnswer, QString());
        });
    }

    std::string TopRow() { return frame->GetHistoryItemText(0).toStdString(); }

    // Runs a case with its sliders.
    bool RunCase(const RetouchCase& c) {
        sliders = c.sliders;
        return Run(c.id);
    }

    // What the member gives when run directly on an image whose base is a copy of the
    // photo and whose over layer is a copy of the centre pane (the detail reads it).
    Bytes Expected(const Member& member) {
        ZOvUrize image;
        image.width = Work().width;
        image.height = Work().height;
        image.bytesPerPixel = 3;
        const Bytes photo = Photo(), centre = Centre();
        image.basePixels = NewZeroedBuffer(image.BufferSize());
        std::copy(photo.begin(), photo.end(), image.basePixels);
        if (!centre.empty()) {
            image.overPixels = NewZeroedBuffer(image.BufferSize());
            std::copy(centre.begin(), centre.end(), image.overPixels);
        }
        setProgressHost(nullptr);
        EXPECT_TRUE(member(image));
        host.Install();
        return Of(image, image.currentPixels);
    }

    // The right pane set to a picture no member gives, so that a result shows it was
    // computed afresh.
    void ScribbleRightPane() {
        MakeWritable(Work().currentPixels, Work().BufferSize());
        FillCurrent(Work(), 0x5A);
    }

    // Runs `c` whole and gives the number of times it polled for a stop.
    int CountPolls(const RetouchCase& c) {
        const int before = host.pumps;
        EXPECT_TRUE(RunCase(c));
        return host.pumps - before;
    }
    // Runs `c` and clicks "中止" half-way through the polls a whole run makes.
    void RunStoppedHalfWay(const RetouchCase& c, int polls) {
        ASSERT_GT(polls, 6);
        host.clickAt = host.pumps + polls / 2 + 2;
        ASSERT_TRUE(RunCase(c));
        host.clickAt = -1;
    }

    // Confirm, undo confirm, save left, save right, and whether the eight retouch
    // rows are enabled.
    std::vector<bool> Enabling() {
        std::vector<bool> e;
        for (int id : kCompareIds) e.push_back(Enabled(id));
        bool retouch = true;
        for (const RetouchCase& c : Cases()) retouch = retouch && Enabled(c.id);
        bool none = true;
        for (const RetouchCase& c : Cases()) none = none && !Enabled(c.id);
        EXPECT_TRUE(retouch || none);
        e.push_back(retouch);
        return e;
    }

    struct FileDialog {
        bool forSaving;
        QString filter;
        QString name;
    };
    std::vector<FileDialog> fileDialogs;
    QString saveAnswer;
};

TEST_F(RetouchCommandsTest, TheTablesHoldTheEightRetouchRowsAndTheFourCompareCommands) {
    std::vector<int> retouch;
    for (const PhotoToolCommand& c : PhotoToolCommands())
        if (!c.inOutline) retouch.push_back(c.id);
    EXPECT_EQ(retouch, (std::vector<int>{33113, 33114, 33115, 33116, 33117, 33118, 33119, 33123}));
    std::vector<std::pair<int, std::string>> compare;
    for (const CompareCommand& c : CompareCommands()) compare.push_back({c.id, c.caption});
    EXPECT_EQ(compare, (std::vector<std::pair<int, std::string>>{{33103, "右の画像を保存　→"},
                                                                  {33120, "編集を確定"},
                                                                  {33121, "確定の取り消し"},
                                                                  {33122, "←　左の画像を保存"}}));
}

TEST_F(RetouchCommandsTest, EveryRowGivesItsMembersPictureAndItsHistoryRow) {
    // The blur's dialog starts at the region blurs' strength, which it leaves as it was.
    WriteProfileInt("bokashi", "gauss_ar", 9);
    for (const RetouchCase& c : Cases()) {
        SCOPED_TRACE(c.caption);
        shown.clear();
        captions.clear();
        rightRepaints = QRegion();
        doc->RetouchState = -1;
        doc->MosaicBackShown = 1;
        const Bytes expected = Expected(c.member), photo = Photo(), centre = Centre();
        ScribbleRightPane();
        const int rows = HistoryRows();
        const int pumps = host.pumps, pumpsWithWindow = host.pumpsWithWindow;

        ASSERT_TRUE(RunCase(c));

        EXPECT_EQ(shown, (std::vector<std::pair<std::string, int>>{{c.dialogClass, c.mode}}));
        EXPECT_EQ(captions, std::vector<std::string>{c.caption});
        // The processing window stood at every poll.
        EXPECT_GT(host.pumps, pumps);
        EXPECT_EQ(host.pumpsWithWindow - pumpsWithWindow, host.pumps - pumps);
        EXPECT_EQ(Right(), expected);
        EXPECT_EQ(Photo(), photo);
        EXPECT_EQ(Centre(), centre);
        if (c.history.empty()) {
            EXPECT_EQ(HistoryRows(), rows);
        } else {
            EXPECT_EQ(HistoryRows(), rows + 1);
            EXPECT_EQ(TopRow(), c.history);
        }
        EXPECT_TRUE(RightPaneRepainted());
        EXPECT_EQ(doc->RetouchState, 1);
        EXPECT_EQ(doc->MosaicBackShown, 0);
        EXPECT_TRUE(env.messages.empty());
        ExpectIdle();
    }
    EXPECT_EQ(GetProfileInt("bokashi", "gauss_ar", -1), 9);
}

TEST_F(RetouchCommandsTest, CancelAndAStopPartWayLeaveTheEditStateAndHistory) {
    Bytes photo, right;
    bool stoppedMidway = false;
    // The right pane at the stop's message: partly written.
    setMessageBoxHook([&](const QString& text, MsgButtons) {
        env.messages.push_back(text);
        stoppedMidway = Right() != photo && Right() != right;
        return IDOK;
    });
    for (const RetouchCase& c : Cases()) {
        SCOPED_TRACE(c.caption);
        const int polls = CountPolls(c);
        doc->RetouchState = -1;
        ScribbleRightPane();
        photo = Photo();
        right = Right();
        const int rows = HistoryRows();

        cancel = true;
        ASSERT_TRUE(RunCase(c));
        cancel = false;
        EXPECT_EQ(Right(), right);
        EXPECT_EQ(HistoryRows(), rows);
        EXPECT_EQ(doc->RetouchState, -1);
        ExpectIdle();

        env.messages.clear();
        stoppedMidway = false;
        rightRepaints = QRegion();
        RunStoppedHalfWay(c, polls);
        EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kMsgAborted)});
        EXPECT_TRUE(stoppedMidway);
        EXPECT_EQ(Right(), photo);
        EXPECT_TRUE(RightPaneRepainted());
        EXPECT_EQ(Photo(), photo);
        EXPECT_EQ(HistoryRows(), rows);
        EXPECT_EQ(doc->RetouchState, -1);
        ExpectIdle();
    }
    setMessageBoxHook({});
}

TEST_F(RetouchCommandsTest, TheItemsFollowTheEditState) {
    // Confirm, undo confirm, save left, save right, the retouch rows.
    using E = std::vector<bool>;
    const E opened{false, false, false, false, true};
    EXPECT_EQ(Enabling(), opened);
    EXPECT_EQ(doc->RetouchState, 0);

    ASSERT_TRUE(RunCase(CaseOf(ID_RETOUCH_SKIN)));
    EXPECT_EQ(doc->RetouchState, 1);
    const E edited{true, false, true, true, true};
    EXPECT_EQ(Enabling(), edited);

    ASSERT_TRUE(Run(ID_CONFIRM_EDIT));
    EXPECT_EQ(doc->RetouchState, -1);
    const E confirmed{false, true, true, true, true};
    EXPECT_EQ(Enabling(), confirmed);

    ASSERT_TRUE(Run(ID_UNDO_CONFIRM));
    EXPECT_EQ(doc->RetouchState, 1);
    EXPECT_EQ(Enabling(), edited);

    // A confirmation then a run: undo confirm goes off again.
    ASSERT_TRUE(Run(ID_CONFIRM_EDIT));
    ASSERT_TRUE(RunCase(CaseOf(ID_RETOUCH_BLUR)));
    EXPECT_EQ(doc->RetouchState, 1);
    EXPECT_EQ(Enabling(), edited);

    // Nothing while an operation runs.
    doc->Busy = 1;
    EXPECT_EQ(Enabling(), (E{false, false, false, false, false}));
    doc->Busy = 0;

    // Without a work image only the left save stays.
    ZOvUrize* work = std::exchange(doc->WorkImage, nullptr);
    EXPECT_EQ(Enabling(), (E{false, false, true, false, false}));
    doc->WorkImage = work;
    ZOvUrize* photo = std::exchange(doc->PhotoImage, nullptr);
    EXPECT_EQ(Enabling(), (E{true, false, false, true, true}));
    doc->PhotoImage = photo;

    // Opening a photo starts again from no edit, and forgets the confirmation.
    ASSERT_TRUE(Run(ID_CONFIRM_EDIT));
    ASSERT_TRUE(Open(photoPath));
    EXPECT_EQ(doc->RetouchState, 0);
    EXPECT_EQ(doc->PhotoBeforeConfirm, nullptr);
    EXPECT_EQ(Enabling(), opened);

    // Calls the rules would refuse change nothing: no edit, then busy with each state.
    const Bytes before = Photo();
    const int rows = HistoryRows();
    const auto callAll = [&] {
        for (void (*handler)(CTavrelDoc&) : {OnConfirmEdit, OnUndoConfirm, OnSaveLeftImage, OnSaveRightImage})
            handler(*doc);
    };
    callAll();
    EXPECT_EQ(doc->RetouchState, 0);
    doc->Busy = 1;
    for (int state : {1, -1}) {
        doc->RetouchState = state;
        callAll();
        EXPECT_EQ(doc->RetouchState, state);
    }
    EXPECT_EQ(doc->Busy, 1);
    doc->Busy = 0;
    EXPECT_EQ(Photo(), before);
    EXPECT_EQ(HistoryRows(), rows);
    EXPECT_TRUE(fileDialogs.empty());
    EXPECT_TRUE(env.messages.empty());
}

TEST_F(RetouchCommandsTest, UndoConfirmPutsBackThePhotoExactlyAlsoAfterAStoppedRun) {
    const RetouchCase& focus = CaseOf(ID_FOCUS_CORRECTION);
    const RetouchCase& blur = CaseOf(ID_RETOUCH_BLUR);
    // With nothing in between, and with a run stopped after the confirmation (it
    // refills the work image's base with the confirmed picture).
    const int blurPolls = CountPolls(blur);
    for (bool stopInBetween : {false, true}) {
        SCOPED_TRACE(stopInBetween);
        const Bytes before = Photo(), centre = Centre();
        ASSERT_TRUE(RunCase(focus));
        const Bytes result = Right();
        ASSERT_NE(result, before);
        leftRepaints = rightRepaints = QRegion();

        ASSERT_TRUE(Run(ID_CONFIRM_EDIT));
        EXPECT_EQ(Photo(), result);
        EXPECT_EQ(Right(), result);
        EXPECT_EQ(Centre(), centre);
        EXPECT_EQ(TopRow(), "編集を確定");
        EXPECT_TRUE(LeftPaneRepainted());
        EXPECT_TRUE(rightRepaints.isEmpty());
        EXPECT_EQ(doc->RetouchState, -1);
        ExpectIdle();

        if (stopInBetween) {
            RunStoppedHalfWay(blur, blurPolls);
            ASSERT_EQ(env.messages.size(), 1u);
            env.messages.clear();
            EXPECT_EQ(doc->RetouchState, -1);
        }
        const Bytes right = Right();
        leftRepaints = rightRepaints = QRegion();

        ASSERT_TRUE(Run(ID_UNDO_CONFIRM));
        EXPECT_EQ(Photo(), before);
        EXPECT_EQ(Right(), right);
        EXPECT_EQ(Centre(), centre);
        EXPECT_EQ(TopRow(), "確定の取り消し");
        EXPECT_TRUE(LeftPaneRepainted());
        EXPECT_TRUE(rightRepaints.isEmpty());
        EXPECT_EQ(doc->RetouchState, 1);
        EXPECT_TRUE(env.messages.empty());
        ExpectIdle();
    }
}

TEST_F(RetouchCommandsTest, ARunAfterAConfirmationStartsFromTheConfirmedPicture) {
    const RetouchCase& focus = CaseOf(ID_FOCUS_CORRECTION);
    ASSERT_TRUE(RunCase(focus));
    const Bytes once = Right();
    ASSERT_TRUE(Run(ID_CONFIRM_EDIT));
    const Bytes twice = Expected(focus.member);
    ASSERT_NE(twice, once);
    ASSERT_TRUE(RunCase(focus));
    EXPECT_EQ(Right(), twice);
    // Without a confirmation a second run starts from the photo again.
    ASSERT_TRUE(RunCase(focus));
    EXPECT_EQ(Right(), twice);
}

TEST_F(RetouchCommandsTest, SavesWriteThePanesPictureToTheChosenFolder) {
    ASSERT_TRUE(RunCase(CaseOf(ID_FOCUS_CORRECTION)));
    ASSERT_NE(Right(), Photo());
    TempDir out;
    // The working folder is another one: the file must land in the chosen folder.
    TempDir elsewhere;
    struct CurrentFolder {
        QString previous = QDir::currentPath();
        ~CurrentFolder() { QDir::setCurrent(previous); }
    } restore;
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(elsewhere.path(""))));

    // What the saver writes from each picture, as the reference.
    setProgressHost(nullptr);
    ASSERT_TRUE(doc->PhotoImage->SaveJpeg(out.path("left_ref.jpg")));
    ASSERT_TRUE(Work().SaveJpeg(out.path("right_ref.jpg")));
    host.Install();

    struct Save {
        int id;
        QString answer;
        std::string file;
        std::string history;
        std::string reference;
    };
    // A typed name without an extension gets ".jpg".
    for (const Save& s : {Save{ID_SAVE_LEFT_IMAGE, QString::fromStdString(out.path("left")), "left.jpg",
                               "左の画像を保存 ( left.jpg )", "left_ref.jpg"},
                          Save{ID_SAVE_RIGHT_IMAGE, QString::fromStdString(out.path("right.jpg")), "right.jpg",
                               "右の画像を保存 ( right.jpg )", "right_ref.jpg"}}) {
        SCOPED_TRACE(s.file);
        fileDialogs.clear();
        const Bytes photo = Photo(), right = Right();
        saveAnswer = s.answer;
        ASSERT_TRUE(Run(s.id));
        ASSERT_EQ(fileDialogs.size(), 1u);
        EXPECT_TRUE(fileDialogs[0].forSaving);
        EXPECT_EQ(fileDialogs[0].filter, "Jpegファイル(*.jpg)|*.jpg||");
        EXPECT_EQ(fileDialogs[0].name, "名称未設定");
        const Bytes written = ReadAllBytes(out.path(s.file));
        EXPECT_FALSE(written.empty());
        EXPECT_EQ(written, ReadAllBytes(out.path(s.reference)));
        EXPECT_EQ(TopRow(), s.history);
        EXPECT_EQ(Photo(), photo);
        EXPECT_EQ(Right(), right);
        EXPECT_EQ(doc->RetouchState, 1);
        ExpectIdle();
    }
    EXPECT_TRUE(QDir(QString::fromStdString(elsewhere.path(""))).entryList(QDir::Files).isEmpty());

    // An existing file, replaced when the user says yes.
    env.answer = IDYES;
    ASSERT_TRUE(Run(ID_CONFIRM_EDIT));
    saveAnswer = QString::fromStdString(out.path("right.jpg"));
    ASSERT_TRUE(Run(ID_SAVE_LEFT_IMAGE));
    EXPECT_EQ(env.messages, std::vector<QString>{"right.jpg は既に存在します。\n上書きしますか？"});
    EXPECT_EQ(ReadAllBytes(out.path("right.jpg")), ReadAllBytes(out.path("right_ref.jpg")));
    EXPECT_EQ(TopRow(), "左の画像を保存 ( right.jpg )");

    // Cancel in the dialog: nothing.
    fileDialogs.clear();
    const int rows = HistoryRows();
    ASSERT_TRUE(Run(ID_SAVE_RIGHT_IMAGE));
    EXPECT_EQ(fileDialogs.size(), 1u);
    EXPECT_EQ(HistoryRows(), rows);
}

TEST_F(RetouchCommandsTest, AFailedSaveSaysSoAndKeepsTheFileThatWasThere) {
    ASSERT_TRUE(RunCase(CaseOf(ID_FOCUS_CORRECTION)));
    TempDir out;
    const std::string locked = out.path("locked");
    ASSERT_TRUE(std::filesystem::create_directory(locked));
    const Bytes old{'o', 'l', 'd'};
    {
        std::ofstream f(locked + "/kept.jpg", std::ios::binary);
        f.write(reinterpret_cast<const char*>(old.data()), std::streamsize(old.size()));
    }
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
    env.answer = IDYES;
    {
        const WithoutPermissionOverride asUser;
        // Where the read-only folder takes files all the same, only the missing folder is
        // tried.
        const bool lockedHolds = !CanCreateIn(locked);
        struct Target {
            int id;
            std::string path;
            const char* reason;  // the message's second line
        };
        // A read-only folder with the file in it, and a folder that is not there.
        for (const Target& t : {Target{ID_SAVE_RIGHT_IMAGE, locked + "/kept.jpg", kMsgFileNoPermission},
                                Target{ID_SAVE_LEFT_IMAGE, locked + "/kept.jpg", kMsgFileNoPermission},
                                Target{ID_SAVE_RIGHT_IMAGE, out.path("missing/right.jpg"), kMsgFileMissing}}) {
            if (!lockedHolds && t.path.rfind(locked, 0) == 0) continue;
            SCOPED_TRACE(t.path);
            env.messages.clear();
            leftRepaints = QRegion();
            const int rows = HistoryRows();
            const Bytes photo = Photo(), right = Right();
            saveAnswer = QString::fromStdString(t.path);
            ASSERT_TRUE(Run(t.id));
            ASSERT_FALSE(env.messages.empty());
            EXPECT_EQ(env.messages.back(), QString::fromStdString(std::string(kMsgCannotSave) + "\n" + t.reason + "\n" + t.path));
            EXPECT_EQ(HistoryRows(), rows);
            EXPECT_EQ(Photo(), photo);
            EXPECT_EQ(Right(), right);
            EXPECT_FALSE(leftRepaints.isEmpty());
            ExpectIdle();
        }
    }
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(ReadAllBytes(locked + "/kept.jpg"), old);
    EXPECT_EQ(QDir(QString::fromStdString(locked)).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_EQ(doc->RetouchState, 1);
}

TEST_F(RetouchCommandsTest, AWorkImageOfAnotherSizeIsRefusedWithAMessage) {
    ASSERT_TRUE(RunCase(CaseOf(ID_RETOUCH_SKIN)));
    ASSERT_TRUE(Run(ID_CONFIRM_EDIT));
    // As the photo mosaic may leave it.
    delete doc->WorkImage;
    doc->WorkImage = MakePhoto(kW + 13, kH - 9, 77);
    doc->WorkImage->CopyToOver();
    const Bytes right = Right(), centre = Centre(), photo = Photo();
    const int rows = HistoryRows();

    // Undo confirm (state -1), then confirm, the retouch rows and the saves (state 1).
    TempDir out;
    saveAnswer = QString::fromStdString(out.path("right.jpg"));
    std::vector<int> ids{ID_UNDO_CONFIRM};
    for (int id : {ID_CONFIRM_EDIT, ID_FOCUS_CORRECTION, ID_RETOUCH_BLUR, ID_RETOUCH_BRIGHTNESS, ID_SAVE_LEFT_IMAGE,
                   ID_SAVE_RIGHT_IMAGE})
        ids.push_back(id);
    for (int id : ids) {
        SCOPED_TRACE(id);
        doc->RetouchState = id == ID_UNDO_CONFIRM ? -1 : 1;
        env.messages.clear();
        ASSERT_TRUE(Run(id));
        EXPECT_EQ(env.messages, std::vector<QString>{QString::fromUtf8(kMsgPhotoWorkSizeMismatch)});
        EXPECT_EQ(Work().width, kW + 13);
        EXPECT_EQ(Right(), right);
        EXPECT_EQ(Centre(), centre);
        EXPECT_EQ(Photo(), photo);
        EXPECT_EQ(doc->PhotoImage->width, kW);
        EXPECT_EQ(HistoryRows(), rows);
        EXPECT_EQ(doc->RetouchState, id == ID_UNDO_CONFIRM ? -1 : 1);
        ExpectIdle();
    }
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(out.path("right.jpg"))));
}

TEST_F(RetouchCommandsTest, TheRightPaneShowsTheRetouchedPictureBesideThePhoto) {
    constexpr int w = 380, h = 420;
    ASSERT_TRUE(OpenGenerated("large.png", w, h));
    sliders = {{kSlider1, 5}, {kSlider2, 40}};
    ASSERT_TRUE(Run(ID_FOCUS_CORRECTION));
    ASSERT_EQ(TopRow(), "ピント修正 ( 効果：5 , 強度：400% )");
    QApplication::processEvents();

    ASSERT_NE(Right(), Photo());
    // Both panes show their picture at 1:1, with no outline over it.
    EXPECT_EQ(DifferingPixels(frame->RightPane, Work()), 0);
    EXPECT_EQ(DifferingPixels(frame->LeftPane, *doc->PhotoImage), 0);
    SaveShot("retouch.png");
}
