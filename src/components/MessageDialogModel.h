#pragma once

#include "components/DialogModel.h"

#include <optional>

namespace vantorel {

// A message, or a yes/no question: Confirm gives true, Cancel false.
// Not final: QML makes its creatable types by deriving from them.
class MessageDialogModel : public vantorel::DialogModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(MessageDialogModel)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY changed)
    Q_PROPERTY(bool cancelable READ cancelable WRITE setCancelable NOTIFY changed)
    Q_PROPERTY(bool richText READ richText WRITE setRichText NOTIFY changed)

public:
    // The title is `tip` until one is given.
    explicit MessageDialogModel(QObject* parent = nullptr);
    MessageDialogModel(const QString& message, const std::optional<QString>& title, bool cancelable,
        QObject* parent = nullptr);

    QString message() const { return m_message; }
    void setMessage(const QString& message);
    bool cancelable() const { return m_cancelable; }
    void setCancelable(bool cancelable);
    // The message is shown as typed unless it is rich text the app composed.
    bool richText() const { return m_richText; }
    void setRichText(bool richText);
    QUrl view() const override { return componentsView("MessageDialog.qml"); }

    Q_INVOKABLE void confirm() { finish(true); }
    Q_INVOKABLE void cancel() { finish(false); }

Q_SIGNALS:
    void changed();

private:
    QString m_message;
    bool m_cancelable = true;
    bool m_richText = false;
};

} // namespace vantorel
