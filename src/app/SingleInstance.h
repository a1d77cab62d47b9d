// One running instance per user. The first instance listens on a local socket whose
// name is derived from the user id; a later start connects, asks the running one to
// raise its window and ends.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

// The socket of the running user's instance: "Sorvane-<uid>" in the user's private
// runtime folder.
QString InstanceServerName();

// Asks the instance listening on `serverName` to raise its window. True when it
// answered within `timeoutMs`; false when nothing listens (or it did not answer).
bool AskRunningInstanceToRaise(const QString& serverName, int timeoutMs = 2000);

// The running instance's end of the handshake.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    // `raise` runs on the window thread for every request that arrives.
    InstanceServer(std::function<void()> raise, QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens on `serverName`. A name left behind by an instance that died is taken
    // over; a name that a live instance answers on is not (false).
    bool Listen(const QString& serverName);

private:
    void OnNewConnection();

    std::function<void()> raise_;
    QLocalServer* server_;
};

// The start-up decision: true when this process may run (it now listens on
// `serverName`), false when another instance runs (it was asked to raise its window)
// or the name could not be had.
bool ClaimSingleInstance(InstanceServer& server, const QString& serverName);
