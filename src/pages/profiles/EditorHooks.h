#pragma once

// Turns a code-editor page's save and close requests into calls: the editor
// is a QML item, its requests are signals with the title and the text.

#include <QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QPointer>
#include <QQuickItem>
#include <QVariantMap>

#include <functional>

namespace vantorel {

class EditorHooks final : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const QString& title, const QString& text)>;

    // Lives as long as the editor. Without a close handler a close request closes the editor.
    EditorHooks(QQuickItem* editor, Handler save, Handler close);

    // A code-editor page with the properties, made across the window's frames
    // and owned by the caller (the route that shows it); none when it cannot be made.
    static QCoro::Task<QQuickItem*> createEditor(QQmlEngine* engine, QVariantMap properties);
    // Closes the editor's route while it is on top.
    static void closeEditor(QQuickItem* editor);

private Q_SLOTS:
    void onSave(const QString& title, const QString& text);
    void onClose(const QString& title, const QString& text);

private:
    QPointer<QQuickItem> m_editor;
    Handler m_save;
    Handler m_close;
};

} // namespace vantorel
