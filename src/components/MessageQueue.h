#pragma once

#include "components/MessageActionState.h"
#include "model/view/CommonMessage.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <deque>
#include <memory>

class QTimer;
#include <QQuickItem>

namespace vantorel {

// The state behind the toast host (MessageManager.qml): a first-in first-out
// queue shown one message at a time, each for its duration. The root view's
// instance is the app-wide one that showMessage reaches.
// Not final: QML makes its creatable types by deriving from them.
class MessageQueue : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(MessageQueue)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY shownChanged)
    Q_PROPERTY(QString currentId READ currentId NOTIFY shownChanged)
    Q_PROPERTY(QString currentText READ currentText NOTIFY shownChanged)
    Q_PROPERTY(QString currentActionLabel READ currentActionLabel NOTIFY shownChanged)
    Q_PROPERTY(bool currentHasAction READ currentHasAction NOTIFY shownChanged)
    Q_PROPERTY(int waitingCount READ waitingCount NOTIFY waitingChanged)
    // Makes this queue the one that showMessage reaches (the root view sets it).
    Q_PROPERTY(bool appWide READ appWide WRITE setAppWide NOTIFY appWideChanged)

public:
    explicit MessageQueue(QObject* parent = nullptr);
    ~MessageQueue() override;

    // Tests shorten the time each message shows.
    void setDuration(std::chrono::milliseconds duration) { m_duration = duration; }

    void enqueueMessage(const QString& text, std::optional<MessageActionState> actionState = std::nullopt);
    Q_INVOKABLE void enqueue(const QString& text) { enqueueMessage(text); }
    Q_INVOKABLE void removeMessage(const QString& id);
    Q_INVOKABLE void dismissMessage(const QString& id);
    // The toast's button: dismisses the message, then runs its action.
    Q_INVOKABLE void triggerAction(const QString& id);
    // A sideways swipe of the card ended at offset dx of a card of the given width.
    Q_INVOKABLE bool swipeEnded(const QString& id, double dx, double width);

    const QList<CommonMessage>& shownMessages() const { return m_shown; }
    bool showing() const { return m_showing; }
    bool hasMessage() const { return !m_shown.isEmpty(); }
    QString currentId() const { return hasMessage() ? m_shown.last().id : QString(); }
    QString currentText() const { return hasMessage() ? m_shown.last().text : QString(); }
    QString currentActionLabel() const;
    bool currentHasAction() const { return hasMessage() && m_actions.contains(m_shown.last().id); }
    int waitingCount() const { return int(m_waiting.size()); }

    bool appWide() const;
    void setAppWide(bool appWide);
    static MessageQueue* app();

    // The nearest queue of a toast host above the item, else none.
    static MessageQueue* nearest(QQuickItem* context);

Q_SIGNALS:
    void shownChanged();
    void waitingChanged();
    void appWideChanged();

private:
    void showNextMessage();

    std::chrono::milliseconds m_duration { 3000 };
    QList<CommonMessage> m_shown;
    std::deque<CommonMessage> m_waiting;
    QHash<QString, QTimer*> m_timers;
    // The buttons of the messages that have one, by id.
    QHash<QString, MessageActionState> m_actions;
    bool m_showing = false;
};

// App-wide: ignores an empty text; nothing when no root queue exists.
void showMessage(const QString& text, std::optional<MessageActionState> actionState = std::nullopt);
// From a view: the nearest enclosing toast host; no test for the empty text.
void showMessageFromContext(QQuickItem* context, const QString& text,
    std::optional<MessageActionState> actionState = std::nullopt);

} // namespace vantorel
