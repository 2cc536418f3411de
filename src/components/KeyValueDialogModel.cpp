/*
 * Keeps the texts and errors of a value field and an optional key field, and closes with a result
 * once both pass. Each edit checks only the field being edited, so an untouched one shows no error
 * early. Confirming checks both again, since a field may never have been edited.
 */
#include "components/KeyValueDialogModel.h"

#include "l10n/AppLocalizations.h"

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

KeyValueDialogModel::KeyValueDialogModel(QObject* parent)
    : DialogModel(parent)
{
}

KeyValueDialogModel::KeyValueDialogModel(
    const QString& title, std::optional<Field> keyField, Field valueField, QObject* parent)
    : DialogModel(parent)
{
    setTitle(title);
    setFields(std::move(keyField), std::move(valueField));
}

void KeyValueDialogModel::setFields(std::optional<Field> keyField, Field valueField)
{
    m_key = std::move(keyField);
    m_value = std::move(valueField);
    // The texts start from the fields' own values and are not checked here, so a new dialog opens
    // without errors.
    m_keyText = m_key ? m_key->value : QString();
    m_valueText = m_value.value;
    Q_EMIT fieldsChanged();
    Q_EMIT textChanged();
}

std::optional<QString> KeyValueDialogModel::check(const Field& field, const QString& text, const QString& emptyLabel)
{
    // Two tests are needed: the field may have no validator, or hold one that is an empty
    // function.
    if (field.validator && *field.validator) {
        if (auto error = (*field.validator)(text))
            return error;
    }
    // Emptiness comes second, so a validator can give its own message for empty text, but it
    // cannot make empty text acceptable.
    if (text.isEmpty())
        return validation::emptyTip(emptyLabel);
    return std::nullopt;
}

void KeyValueDialogModel::setErrors(const QString& keyError, const QString& valueError)
{
    if (keyError == m_keyError && valueError == m_valueError)
        return;
    m_keyError = keyError;
    m_valueError = valueError;
    Q_EMIT errorsChanged();
}

void KeyValueDialogModel::editKey(const QString& text)
{
    m_keyTouched = true;
    m_keyText = text;
    Q_EMIT textChanged();
    const auto l10n = l10n::AppLocalizations::current();
    // The value's error is passed back unchanged, which leaves that field's message alone.
    setErrors(m_key ? check(*m_key, m_keyText, l10n.key()).value_or(QString()) : QString(), m_valueError);
}

void KeyValueDialogModel::editValue(const QString& text)
{
    m_valueTouched = true;
    m_valueText = text;
    Q_EMIT textChanged();
    const auto l10n = l10n::AppLocalizations::current();
    setErrors(m_keyError, check(m_value, m_valueText, l10n.value()).value_or(QString()));
}

void KeyValueDialogModel::confirm()
{
    const auto l10n = l10n::AppLocalizations::current();
    const auto keyError = m_key ? check(*m_key, m_keyText, l10n.key()) : std::nullopt;
    const auto valueError = check(m_value, m_valueText, l10n.value());
    setErrors(keyError.value_or(QString()), valueError.value_or(QString()));
    // The optionals decide, not the texts, so an error with an empty message still keeps the
    // dialog open.
    if (keyError || valueError)
        return;
    // Key "a" and value "1" give the list ["a", "1"]; without a key field the result is the plain
    // string "1".
    if (m_key)
        finish(QVariantList { m_keyText, m_valueText });
    else
        finish(m_valueText);
}

} // namespace vantorel
