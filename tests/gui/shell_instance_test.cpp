// One instance per user: the handshake on the local socket, with names of the test's
// own so that a running Sorvane is never touched.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QUuid>
#include <atomic>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <gtest/gtest.h>

#include <QLocalSocket>

#include "app/SingleInstance.h"

namespace {

QString UniqueName() {
    return "SorvaneTest-" + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8);
}

// Runs `work` on another thread while this one serves events, as a second process
// would meet the first one's event loop.
template <class Work>
void WhileServing(Work work) {
    std::atomic<bool> done{false};
    std::thread t([&] {
        work();
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!done && clock.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 10);
    t.join();
}

}  // namespace

TEST(SingleInstance, SecondStartRaisesTheFirstAndGivesWay) {
    const QString name = UniqueName();
    int raised = 0;
    InstanceServer first([&] { ++raised; });
    ASSERT_TRUE(first.Listen(name));

    bool answered = false;
    WhileServing([&] { answered = AskRunningInstanceToRaise(name); });
    EXPECT_TRUE(answered);
    EXPECT_EQ(raised, 1);

    // The whole start-up decision of a second process.
    bool mayRun = true;
    WhileServing([&] {
        InstanceServer second(nullptr);
        mayRun = ClaimSingleInstance(second, name);
    });
    EXPECT_FALSE(mayRun);
    EXPECT_EQ(raised, 2);
}

TEST(SingleInstance, NobodyListeningMeansThisOneRuns) {
    const QString name = UniqueName();
    EXPECT_FALSE(AskRunningInstanceToRaise(name, 200));
    InstanceServer server(nullptr);
    EXPECT_TRUE(ClaimSingleInstance(server, name));
}

TEST(SingleInstance, NameLeftByADeadInstanceIsTakenOver) {
    const QString name = UniqueName();
    // A socket file that nothing accepts on, as a crashed instance leaves it.
    const QByteArray path = QFile::encodeName(QDir::tempPath() + "/" + name);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof(addr.sun_path));
    memcpy(addr.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    close(fd);

    int raised = 0;
    InstanceServer server([&] { ++raised; });
    EXPECT_TRUE(server.Listen(name));
    bool answered = false;
    WhileServing([&] { answered = AskRunningInstanceToRaise(name); });
    EXPECT_TRUE(answered);
    EXPECT_EQ(raised, 1);
}

TEST(SingleInstance, OtherRequestsAreIgnored) {
    const QString name = UniqueName();
    int raised = 0;
    InstanceServer server([&] { ++raised; });
    ASSERT_TRUE(server.Listen(name));
    WhileServing([&] {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(1000)) return;
        socket.write("quit\n");
        socket.waitForBytesWritten(1000);
        socket.waitForReadyRead(300);
    });
    EXPECT_EQ(raised, 0);
}

TEST(SingleInstance, ServerNameBelongsToTheUser) {
    const QFileInfo socket(InstanceServerName());
    EXPECT_EQ(socket.fileName(), "Sorvane-" + QString::number(geteuid()));
    const QFileInfo folder(socket.absolutePath());
    EXPECT_EQ(folder.ownerId(), geteuid());
    EXPECT_EQ(folder.permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup),
              QFileDevice::Permissions());
}
