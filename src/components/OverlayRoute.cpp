#include "components/OverlayRoute.h"

#include "common/Identifiers.h"
#include "components/OverlayStack.h"

#include <QTimer>
#include <QKeyEvent>
#include <QQuickWindow>

namespace vantorel {

OverlayRoute::OverlayRoute(Options options, QObject* model, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_id(generateUniqueId())
    , m_model(model)
{
    if (model && !model->parent())
        model->setParent(this);
}

OverlayRoute::~OverlayRoute()
{
    // Whoever awaits the route is never left waiting; the focus is not moved
    // while the views around may be going too.
    m_focusBefore = nullptr;
    close();
    if (m_content)
        delete m_content.data();
}

void OverlayRoute::setAnchor(QPointF anchor)
{
    if (m_anchor == anchor)
        return;
    m_anchor = anchor;
    Q_EMIT anchorChanged();
}

void OverlayRoute::setContent(QQuickItem* content)
{
    m_content = content;
    Q_EMIT contentChanged();
}

void OverlayRoute::close(const QVariant& result)
{
    if (m_finished)
        return;
    m_finished = true;
    m_result = result;
    if (QQuickWindow* window = m_focusScope ? m_focusScope->window() : nullptr)
        window->removeEventFilter(this);
    // Back where it was, unless the focus has moved on to another overlay.
    QQuickItem* focused = m_focusScope && m_focusScope->window() ? m_focusScope->window()->activeFocusItem() : nullptr;
    const bool holdsFocus = m_focusScope && (!focused || focused == m_focusScope || m_focusScope->isAncestorOf(focused));
    if (holdsFocus && m_focusBefore && m_focusBefore->isVisible() && m_focusBefore->isEnabled())
        m_focusBefore->forceActiveFocus(Qt::PopupFocusReason);
    Q_EMIT finished(result);
}

namespace {

// The innermost item of the content that takes back itself: one that declares
// it intercepts (a pop scope with interceptPop set) and offers back().
QQuickItem* backHandlerIn(QQuickItem* item)
{
    if (!item)
        return nullptr;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = backHandlerIn(child))
            return found;
    }
    if (item->property("interceptPop").toBool() && item->metaObject()->indexOfMethod("back()") >= 0)
        return item;
    return nullptr;
}

} // namespace

void OverlayRoute::dismiss()
{
    if (m_options.barrierDismissible)
        back();
}

void OverlayRoute::back()
{
    if (m_finished)
        return;
    // Content that decides on leaving (unsaved changes) is asked; it closes
    // the route itself when it may.
    if (QQuickItem* handler = backHandlerIn(m_content)) {
        QMetaObject::invokeMethod(handler, "back");
        return;
    }
    close();
}

namespace {

// The item of the content that asks for the focus (focus: true), if any.
QQuickItem* focusWantedIn(QQuickItem* item)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->hasFocus() && item->isEnabled() && !item->isFocusScope())
        return item;
    const QList<QQuickItem*> children = item->childItems();
    for (QQuickItem* child : children) {
        if (QQuickItem* found = focusWantedIn(child))
            return found;
    }
    return nullptr;
}

} // namespace

void OverlayRoute::takeFocus()
{
    QQuickWindow* window = m_focusScope ? m_focusScope->window() : nullptr;
    if (!window || m_finished)
        return;
    m_focusBefore = window->activeFocusItem();
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &OverlayRoute::keepFocusInside, Qt::UniqueConnection);
    window->installEventFilter(this);
    m_focusScope->forceActiveFocus(Qt::PopupFocusReason);
    if (QQuickItem* wanted = focusWantedIn(m_content))
        wanted->forceActiveFocus(Qt::PopupFocusReason);
}

void OverlayRoute::keepFocusInside()
{
    QQuickWindow* window = m_focusScope ? m_focusScope->window() : nullptr;
    const auto* stack = qobject_cast<const OverlayStack*>(parent());
    if (m_finished || !window || (stack && stack->top() != this))
        return;
    QQuickItem* focused = window->activeFocusItem();
    if (!focused)
        return;
    if (focused == m_focusScope || m_focusScope->isAncestorOf(focused)) {
        m_lastFocusInside = focused;
        return;
    }
    // Only Tab is kept inside; any other move of the focus is the app's own.
    if (!m_tabbing)
        return;
    // Out of a modal overlay: the way it left tells which end it comes back at.
    if (m_lastFocusInside)
        moveFocusFrom(m_lastFocusInside, m_lastFocusInside->nextItemInFocusChain(true) == focused);
}

bool OverlayRoute::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !m_tabbing) {
            m_tabbing = true;
            QMetaObject::invokeMethod(this, [this] { m_tabbing = false; }, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

void OverlayRoute::moveFocusFrom(QQuickItem* from, bool forward)
{
    QQuickItem* next = from;
    for (int steps = 0; steps < 1000; ++steps) {
        next = next->nextItemInFocusChain(forward);
        if (!next || next == from)
            break;
        if (m_focusScope->isAncestorOf(next) && next->isVisible() && next->isEnabled()) {
            next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
    from->forceActiveFocus(Qt::OtherFocusReason);
}

void OverlayRoute::closeAfter(int milliseconds)
{
    QTimer::singleShot(milliseconds, this, [this] { close(); });
}

void OverlayRoute::host(QQuickItem* frame, QQuickItem* focusScope)
{
    if (!m_content || !frame)
        return;
    m_content->setParentItem(frame);
    if (focusScope && m_options.kind != Kind::PanelToast) {
        m_focusScope = focusScope;
        if (focusScope->window())
            takeFocus();
        else
            connect(focusScope, &QQuickItem::windowChanged, this, &OverlayRoute::takeFocus, Qt::SingleShotConnection);
    }
    // The content takes its frame's size; the frame sizes itself from the
    // content's implicit size where its kind allows.
    QPointer<QQuickItem> content = m_content;
    auto follow = [content, frame] {
        if (content)
            content->setSize(frame->size());
    };
    follow();
    connect(frame, &QQuickItem::widthChanged, content, follow);
    connect(frame, &QQuickItem::heightChanged, content, follow);
}

} // namespace vantorel
