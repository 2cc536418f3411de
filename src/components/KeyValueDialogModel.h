/*
 * Declares the model behind a dialog that asks for a value and optionally a key. The view reads
 * the texts through read-only properties and reports typing through the edit calls, which store
 * the text and refresh that field's error. Confirming either updates the errors or closes the
 * dialog.
 */
#pragma once

#include "components/DialogModel.h"
#include "components/Validation.h"
#include "model/view/Field.h"

#include <optional>

namespace vantorel {

// The key/value dialog: Confirm closes with the value text, or with the list
// [key, value] when the dialog has a key field.
// Not final: QML makes its creatable types by deriving from them.
class KeyValueDialogModel : public vantorel::DialogModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(KeyValueDialogModel)
    Q_PROPERTY(bool hasKey READ hasKey NOTIFY fieldsChanged)
    Q_PROPERTY(QString keyLabel READ keyLabel NOTIFY fieldsChanged)
    Q_PROPERTY(QString valueLabel READ valueLabel NOTIFY fieldsChanged)
    Q_PROPERTY(QString keyText READ keyText NOTIFY textChanged)
    Q_PROPERTY(QString valueText READ valueText NOTIFY textChanged)
    Q_PROPERTY(QString keyError READ keyError NOTIFY errorsChanged)
    Q_PROPERTY(QString valueError READ valueError NOTIFY errorsChanged)

public:
    // Starts without a key field and with an empty value field, until setFields is called.
    explicit KeyValueDialogModel(QObject* parent = nullptr);
    KeyValueDialogModel(const QString& title, std::optional<Field> keyField, Field valueField,
        QObject* parent = nullptr);

    // Replaces both texts, discarding what the user has typed.
    void setFields(std::optional<Field> keyField, Field valueField);
    bool hasKey() const { return m_key.has_value(); }
    QString keyLabel() const { return m_key ? m_key->label : QString(); }
    QString valueLabel() const { return m_value.label; }
    QString keyText() const { return m_keyText; }
    QString valueText() const { return m_valueText; }
    QString keyError() const { return m_keyError; }
    QString valueError() const { return m_valueError; }
    QUrl view() const override { return componentsView("KeyValueDialog.qml"); }

    Q_INVOKABLE void editKey(const QString& text);
    Q_INVOKABLE void editValue(const QString& text);
    Q_INVOKABLE void confirm();

Q_SIGNALS:
    // Covers the labels and the presence of the key; texts and errors have their own signals, so
    // typing does not refresh the labels.
    void fieldsChanged();
    void textChanged();
    void errorsChanged();

private:
    // The label is used only in the message for empty text.
    static std::optional<QString> check(const Field& field, const QString& text, const QString& emptyLabel);
    void setErrors(const QString& keyError, const QString& valueError);

    // Being none is what makes the dialog value-only and decides the type of its result.
    std::optional<Field> m_key;
    Field m_value;
    QString m_keyText;
    QString m_valueText;
    // Empty means there is no message to show.
    QString m_keyError;
    QString m_valueError;
    bool m_keyTouched = false;
    bool m_valueTouched = false;
};

} // namespace vantorel
