#pragma once

#include <QObject>

namespace vantorel {

// A one-shot event that coroutines wait on with a time limit:
// co_await qCoro(latch, &CoreLatch::fired, limit). Fires at most once.
class CoreLatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CoreLatch)

public:
    explicit CoreLatch(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    bool isFired() const { return m_fired; }
    void fire()
    {
        if (m_fired)
            return;
        m_fired = true;
        Q_EMIT fired();
    }

Q_SIGNALS:
    void fired();

private:
    bool m_fired = false;
};

} // namespace vantorel
