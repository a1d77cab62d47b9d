#include "app/SingleInstance.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {
// The request and its answer; anything else on the socket is ignored.
constexpr char kRaiseRequest[] = "raise\n";
constexpr char kRaiseAnswer[] = "ok\n";
}  // namespace

QString InstanceServerName() {
    // In the user's runtime folder, which no one else may enter: another user cannot
    // plant a server under the name and so keep the program from starting.
    const QString name = QStringLiteral("Sorvane-") + QString::number(static_cast<qulonglong>(geteuid()));
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return folder.isEmpty() ? name : folder + "/" + name;
}

bool AskRunningInstanceToRaise(const QString& serverName, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(kRaiseRequest);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    QByteArray answer;
    while (!answer.contains('\n')) {
        if (!socket.waitForReadyRead(timeoutMs)) return false;
        answer += socket.readAll();
        if (answer.size() > 64) return false;
    }
    return answer.startsWith(kRaiseAnswer);
}

InstanceServer::InstanceServer(std::function<void()> raise, QObject* parent)
    : QObject(parent), raise_(std::move(raise)), server_(new QLocalServer(this)) {
    // Only the running user may connect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::OnNewConnection);
}

InstanceServer::~InstanceServer() { server_->close(); }

bool InstanceServer::Listen(const QString& serverName) {
    if (server_->listen(serverName)) return true;
    if (server_->serverError() != QAbstractSocket::AddressInUseError) return false;
    // The name is taken: by a live instance, or by a socket file left by one that died.
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (probe.waitForConnected(500)) return false;
    QLocalServer::removeServer(serverName);
    return server_->listen(serverName);
}

void InstanceServer::OnNewConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > 64) socket->disconnectFromServer();
                return;
            }
            const QByteArray request = socket->readLine(64);
            if (request != kRaiseRequest) {
                socket->disconnectFromServer();
                return;
            }
            socket->write(kRaiseAnswer);
            socket->flush();
            if (raise_) raise_();
        });
    }
}

bool ClaimSingleInstance(InstanceServer& server, const QString& serverName) {
    // Two tries: a rival that starts at the same moment may win the name between our
    // question and our listen, and then it is the one to answer.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (AskRunningInstanceToRaise(serverName, 1000)) return false;
        if (server.Listen(serverName)) return true;
    }
    return false;
}
