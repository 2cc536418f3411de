#pragma once

#include "components/BackBlockCounter.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vantorel {

// The QML face of a back block: holds its engine's block (the overlay
// services' counter) while it exists and is active (BackBlockScope.qml has one).
// Not final: QML makes its creatable types by deriving from them.
class BackBlockGuard : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(BackBlockGuard)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit BackBlockGuard(QObject* parent = nullptr);
    // Outside QML: holds the given counter's block.
    explicit BackBlockGuard(BackBlockCounter* counter, QObject* parent = nullptr);
    ~BackBlockGuard() override;

    bool active() const { return m_active; }
    void setActive(bool active);

Q_SIGNALS:
    void activeChanged();

protected:
    void classBegin() override;
    void componentComplete() override { }

private:
    bool m_active = true;
    BackBlockCounter* m_counter = nullptr;
    std::unique_ptr<BackBlockHold> m_hold;
};

} // namespace vantorel
