#pragma once

#include "components/BackBlockCounter.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace vantorel {

// The QML face of a back block: holds the app's block while it exists and is
// active (BackBlockScope.qml has one).
// Not final: QML makes its creatable types by deriving from them.
class BackBlockGuard : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(BackBlockGuard)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)

public:
    explicit BackBlockGuard(QObject* parent = nullptr);
    ~BackBlockGuard() override;

    bool active() const { return m_active; }
    void setActive(bool active);

Q_SIGNALS:
    void activeChanged();

private:
    bool m_active = true;
    std::unique_ptr<BackBlockHold> m_hold;
};

} // namespace vantorel
