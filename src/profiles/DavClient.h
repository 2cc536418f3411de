#pragma once

// The WebDAV client of one binding: the connectivity check, the remote folder
// "Vantorel" under the server address and the backup file in it, carried by
// Qt Network with the server's own authentication (credentials go only to the
// bound server), fixed default headers and limits on connecting, sending and
// receiving.

#include "model/config/DAVProps.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <optional>
#include <stdexcept>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

namespace vantorel {

// A request that failed; what() is the text shown to the user.
class DavError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DavTimeouts {
    // Until the request is on its way.
    std::chrono::milliseconds connect { 8000 };
    // Longest pause while the body is sent, and while the answer arrives.
    std::chrono::milliseconds send { 60000 };
    std::chrono::milliseconds receive { 60000 };
};

// Not final: made and owned by QML-side view models as a plain QObject.
class DAVClient : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DAVClient)

public:
    // Starts the connectivity check.
    explicit DAVClient(const DAVProps& props, DavTimeouts timeouts = {}, QObject* parent = nullptr);
    ~DAVClient() override;

    // The server address with a final "/".
    QUrl baseUrl() const { return m_base; }
    QString fileName() const { return m_fileName; }
    // "Vantorel/" and "Vantorel/" + the file name below the server address.
    QUrl remoteFolderUrl() const;
    QUrl remoteBackupUrl() const;

    // None while the check started with the client runs.
    std::optional<bool> connectivity() const { return m_connectivity; }

    // OPTIONS on the server address: true only for status 200; false for any
    // other answer, a failure or a time-out.
    QCoro::Task<bool> checkConnectivity();
    // MKCOL of the remote folder: 201 and 405 (already there) are fine. DavError.
    QCoro::Task<> ensureRemoteFolder();
    // The folder, then a PUT of the file streamed from disk, replacing the
    // remote file. DavError, FileError.
    QCoro::Task<> uploadBackup(QString archivePath);
    // The folder, then a GET of the remote file streamed into targetPath, which
    // gets the file only when it came whole and within maxDownloadBytes.
    // DavError, FileError.
    QCoro::Task<> downloadBackup(QString targetPath);

    // The largest backup a GET takes: no archive holds more than a restore
    // unpacks. A server that sends more is cut off.
    static constexpr qint64 kMaxBackupBytes = qint64(4) << 30;
    qint64 maxDownloadBytes() const { return m_maxDownloadBytes; }
    void setMaxDownloadBytes(qint64 bytes) { m_maxDownloadBytes = bytes; }

Q_SIGNALS:
    void connectivityChanged();

private:
    struct Answer {
        int status = 0;
        QString reason;
    };
    // Sends one request and waits for its end; DavError on a failed transfer.
    QCoro::Task<Answer> send(QByteArray verb, QUrl url, QIODevice* body, QIODevice* sink);
    QCoro::Task<> startConnectivityCheck();
    // The backup's URL; DavError when the binding names no file (the folder
    // itself would be addressed).
    QUrl backupUrlOrThrow() const;

    QUrl m_base;
    QString m_user;
    QString m_password;
    QString m_fileName;
    DavTimeouts m_timeouts;
    QNetworkAccessManager* m_network;
    std::optional<bool> m_connectivity;
    qint64 m_maxDownloadBytes = kMaxBackupBytes;
};

} // namespace vantorel
