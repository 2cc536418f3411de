/*
 * Holds the state of a one-field dialog, from the opening value through the user's edits to the
 * result it closes with. Edits and focus loss run the check according to the validate mode, while
 * submitting runs it in either mode. Both ways of closing here go through finish, but only
 * submitting is subject to the check.
 */
#include "components/InputDialogModel.h"

namespace vantorel {

InputDialogModel::InputDialogModel(QObject* parent)
    : DialogModel(parent)
{
}

void InputDialogModel::setValue(const QString& value)
{
    // Both are compared: after the user has typed, setting the same value again still puts the
    // text back.
    if (m_value == value && m_text == value)
        return;
    m_value = value;
    m_text = value;
    Q_EMIT valueChanged();
    Q_EMIT textChanged();
}

void InputDialogModel::setSuffixText(const QString& text)
{
    m_suffixText = text;
    Q_EMIT changed();
}

void InputDialogModel::setLabelText(const QString& text)
{
    m_labelText = text;
    Q_EMIT changed();
}

void InputDialogModel::setHintText(const QString& text)
{
    m_hintText = text;
    Q_EMIT changed();
}

void InputDialogModel::setResetValue(const QVariant& value)
{
    // Undefined and null from QML mean no reset value; an empty string counts as one.
    setResetText(value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt);
}

void InputDialogModel::setResetText(std::optional<QString> value)
{
    m_resetValue = std::move(value);
    // This signal also notifies showReset, which depends on the reset value and the opening value.
    Q_EMIT valueChanged();
}

void InputDialogModel::setValidator(TextValidator* validator)
{
    m_validator = validator;
    Q_EMIT changed();
}

void InputDialogModel::setRule(validation::Validator rule)
{
    m_rule = std::move(rule);
    Q_EMIT changed();
}

void InputDialogModel::setValidateMode(ValidateMode mode)
{
    m_mode = mode;
    Q_EMIT changed();
}

std::optional<QString> InputDialogModel::check(const QString& text) const
{
    // A rule hides the validator entirely, even when it accepts the text. With neither, any text
    // passes.
    if (m_rule)
        return m_rule(text);
    if (m_validator)
        return m_validator->validate(text);
    return std::nullopt;
}

bool InputDialogModel::validateNow()
{
    const QString error = check(m_text).value_or(QString());
    if (error != m_errorText) {
        m_errorText = error;
        Q_EMIT errorTextChanged();
    }
    // The optional is asked again because a check may fail with an empty message: nothing is
    // displayed then, but the text is still refused.
    return error.isEmpty() && !check(m_text);
}

void InputDialogModel::edit(const QString& text)
{
    if (text != m_text) {
        m_text = text;
        Q_EMIT textChanged();
    }
    // Runs even when the text did not change, so the error follows a rule replaced since the last
    // edit.
    if (m_mode == ValidateMode::OnUserInteraction)
        validateNow();
}

void InputDialogModel::leaveField()
{
    if (m_mode == ValidateMode::OnUnfocus)
        validateNow();
}

void InputDialogModel::submit()
{
    if (!validateNow())
        return;
    finish(m_text);
}

void InputDialogModel::reset()
{
    // The reset value is not validated; without one the dialog stays open.
    if (m_resetValue)
        finish(*m_resetValue);
}

} // namespace vantorel
