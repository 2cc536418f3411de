#pragma once

#include <QNetworkAccessManager>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace vantorel::test {

// The pages' network: it counts the requests it sends and the answers (or
// failures) it hands back. A page takes an answer in the same turn as the
// count moves, so a wait for the count has seen what the page did with it.
class CountingNetwork final : public QNetworkAccessManager {
public:
    CountingNetwork()
    {
        connect(this, &QNetworkAccessManager::finished, this, [this] { ++taken; });
    }
    int sent = 0;
    int taken = 0;

    // Every request sent has had its answer handled.
    bool idle() const { return taken == sent; }
    // Waits for that, then until the window has laid out what it changed.
    [[nodiscard]] bool waitUntilAnswered(QQuickWindow* window)
    {
        return QTest::qWaitFor([this] { return idle(); }) && (!window || QQuickTest::qWaitForPolish(window));
    }

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* data) override
    {
        ++sent;
        return QNetworkAccessManager::createRequest(op, request, data);
    }
};

} // namespace vantorel::test
