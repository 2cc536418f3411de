#pragma once

#include "components/DialogModel.h"

#include <optional>

namespace vantorel {

// The multi-line text dialog: Submit closes with a non-empty text, Reset with
// the default value.
// Not final: QML makes its creatable types by deriving from them.
class TextInputDialogModel : public vantorel::DialogModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(TextInputDialogModel)
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QVariant defaultValue READ defaultValue WRITE setDefaultValue NOTIFY valueChanged)
    Q_PROPERTY(bool showReset READ showReset NOTIFY valueChanged)

public:
    explicit TextInputDialogModel(QObject* parent = nullptr);

    QString value() const { return m_value; }
    void setValue(const QString& value);
    QString text() const { return m_text; }
    QVariant defaultValue() const { return m_default ? QVariant(*m_default) : QVariant(); }
    void setDefaultValue(const QVariant& value);
    bool showReset() const { return m_default && *m_default != m_value; }
    QUrl view() const override { return componentsView("TextInputDialog.qml"); }

    Q_INVOKABLE void edit(const QString& text);
    Q_INVOKABLE void submit();
    Q_INVOKABLE void reset();

Q_SIGNALS:
    void valueChanged();
    void textChanged();

private:
    QString m_value;
    QString m_text;
    std::optional<QString> m_default;
};

} // namespace vantorel
