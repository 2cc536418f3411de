#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// Only the current page of a StackView takes taps, also while a push or pop
// plays its transition. StackView itself drops every press while busy, so a
// tap right after Back or a push was lost; here the leaving page (fading out
// or covered) takes none instead, and the page the user sees does.
class CurrentPageInput : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(CurrentPageInput)
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)

public:
    explicit CurrentPageInput(QObject* parent = nullptr);
    ~CurrentPageInput() override;

    QQuickItem* view() const { return m_view; }
    void setView(QQuickItem* view);

Q_SIGNALS:
    void viewChanged();

private Q_SLOTS:
    void update();

private:
    QPointer<QQuickItem> m_view;
    QMetaObject::Connection m_busy;
    QMetaObject::Connection m_current;
};

} // namespace vantorel
