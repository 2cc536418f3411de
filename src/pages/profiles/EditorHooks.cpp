/*
 * Connects a code editor written in QML to C++ handlers: its save and close requests are found by
 * signature at run time and passed on with title and text. The hooks are a child of the editor, so
 * they last as long as it does.
 */
#include "pages/profiles/EditorHooks.h"

#include "components/DialogModel.h"
#include "components/FramedCreation.h"
#include "components/RouteHelpers.h"

namespace vantorel {

namespace {

void connectByName(QObject* sender, const char* signal, QObject* receiver, const char* slot)
{
    // The signature must match exactly, without spaces. A missing signal or slot gives -1, and
    // then no connection is made and no warning appears.
    const int from = sender->metaObject()->indexOfSignal(signal);
    const int to = receiver->metaObject()->indexOfSlot(slot);
    if (from >= 0 && to >= 0)
        QObject::connect(sender, sender->metaObject()->method(from), receiver, receiver->metaObject()->method(to));
}

} // namespace

EditorHooks::EditorHooks(QQuickItem* editor, Handler save, Handler close)
    : QObject(editor)
    , m_editor(editor)
    , m_save(std::move(save))
    , m_close(std::move(close))
{
    connectByName(editor, "saveRequested(QString,QString)", this, "onSave(QString,QString)");
    connectByName(editor, "closeRequested(QString,QString)", this, "onClose(QString,QString)");
}

QCoro::Task<QQuickItem*> EditorHooks::createEditor(QQmlEngine* engine, QVariantMap properties)
{
    return createItemInFrames(engine, componentsView("CodeEditorPage.qml"), std::move(properties));
}

void EditorHooks::closeEditor(QQuickItem* editor)
{
    if (editor)
        popIfCurrent(editor);
}

void EditorHooks::onSave(const QString& title, const QString& text)
{
    if (m_save)
        m_save(title, text);
}

void EditorHooks::onClose(const QString& title, const QString& text)
{
    // A close handler takes over the decision and must close the editor itself; only without one
    // does the request close it directly.
    if (m_close)
        m_close(title, text);
    else
        closeEditor(m_editor);
}

} // namespace vantorel
