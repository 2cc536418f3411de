/*
 * Queues toast messages and shows them one at a time. enqueueMessage() puts a message in
 * m_waiting, and showNextMessage() moves the front one to m_shown and starts its timer. The timer,
 * a swipe or the button leads to removeMessage(), which frees the place and shows the next.
 * Actions are kept apart from the messages, by id, until the message goes. A global pointer names
 * the queue that showMessage() uses.
 */
#include "components/MessageQueue.h"

#include "common/AppLog.h"

#include <QQuickItem>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {
QPointer<MessageQueue> g_appQueue;
} // namespace

MessageQueue::MessageQueue(QObject* parent)
    : QObject(parent)
{
}

MessageQueue::~MessageQueue()
{
    // Another queue may have become the app-wide one since, and that one must stay.
    if (g_appQueue == this)
        g_appQueue = nullptr;
}

void MessageQueue::enqueueMessage(const QString& text, std::optional<MessageActionState> actionState)
{
    CommonMessage message = CommonMessage::make(text);
    // The duration is fixed here, so a later setDuration() affects only messages queued after it.
    message.duration = Duration::fromMilliseconds(m_duration.count());
    if (actionState)
        m_actions.insert(message.id, std::move(*actionState));
    m_waiting.push_back(std::move(message));
    logAppMessage(u"message: "_s + text);
    Q_EMIT waitingChanged();
    showNextMessage();
}

void MessageQueue::showNextMessage()
{
    // With A and B queued in a row, A shows at once and B stops here; removeMessage() calls again
    // once A is gone.
    if (m_showing || m_waiting.empty())
        return;
    m_showing = true;
    CommonMessage message = std::move(m_waiting.front());
    m_waiting.pop_front();
    // Copied before the message is moved into m_shown, as the timer's lambda needs the id later.
    const QString id = message.id;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(std::chrono::milliseconds(message.duration.inMilliseconds()));
    connect(timer, &QTimer::timeout, this, [this, id] { removeMessage(id); });
    m_timers.insert(id, timer);
    m_shown.append(std::move(message));
    timer->start();
    Q_EMIT waitingChanged();
    Q_EMIT shownChanged();
}

void MessageQueue::removeMessage(const QString& id)
{
    if (QTimer* timer = m_timers.take(id)) {
        timer->stop();
        // This can run inside the timer's own timeout signal, so the timer must not be deleted on
        // the spot.
        timer->deleteLater();
    }
    m_shown.removeIf([&](const CommonMessage& m) { return m.id == id; });
    m_actions.remove(id);
    // Must be cleared before showNextMessage(), which otherwise returns without showing anything.
    m_showing = false;
    Q_EMIT shownChanged();
    showNextMessage();
}

void MessageQueue::dismissMessage(const QString& id)
{
    const auto before = m_waiting.size();
    std::erase_if(m_waiting, [&](const CommonMessage& m) { return m.id == id; });
    if (before != m_waiting.size()) {
        m_actions.remove(id);
        Q_EMIT waitingChanged();
    }
    // Only a message on show has a timer, so this tells it from one still waiting.
    if (m_timers.contains(id))
        removeMessage(id);
}

void MessageQueue::triggerAction(const QString& id)
{
    // Copied first, because dismissMessage() drops the entry from m_actions. An unknown id gives
    // an empty function, which is not called.
    const std::function<void()> action = m_actions.value(id).action;
    dismissMessage(id);
    if (action)
        action();
}

bool MessageQueue::swipeEnded(const QString& id, double dx, double width)
{
    // A third of the card, or 80 points on a narrow card, counts as a swipe.
    const double threshold = std::min(80.0, std::max(width, 1.0) / 3.0);
    // The direction does not matter. A card 300 wide needs 80, as a third would be 100; one 150
    // wide needs 50, so dx = -60 dismisses it.
    if (std::abs(dx) < threshold)
        return false;
    dismissMessage(id);
    return true;
}

QString MessageQueue::currentActionLabel() const
{
    return currentHasAction() ? m_actions.value(m_shown.last().id).label : QString();
}

bool MessageQueue::appWide() const
{
    return g_appQueue == this;
}

void MessageQueue::setAppWide(bool appWide)
{
    if (appWide == this->appWide())
        return;
    if (appWide)
        g_appQueue = this;
    else
        g_appQueue = nullptr;
    Q_EMIT appWideChanged();
}

MessageQueue* MessageQueue::app()
{
    return g_appQueue.data();
}

MessageQueue* MessageQueue::nearest(QQuickItem* context)
{
    for (QQuickItem* item = context; item; item = item->parentItem()) {
        // Looks only at the direct children of each item, beginning with the context itself, then
        // climbs the visual parents; the innermost host wins.
        if (auto* queue = item->findChild<MessageQueue*>(QString(), Qt::FindDirectChildrenOnly))
            return queue;
    }
    return nullptr;
}

void showMessage(const QString& text, std::optional<MessageActionState> actionState)
{
    if (text.isEmpty())
        return;
    if (MessageQueue* queue = MessageQueue::app())
        queue->enqueueMessage(text, std::move(actionState));
}

void showMessageFromContext(QQuickItem* context, const QString& text, std::optional<MessageActionState> actionState)
{
    if (MessageQueue* queue = MessageQueue::nearest(context))
        queue->enqueueMessage(text, std::move(actionState));
}

} // namespace vantorel
