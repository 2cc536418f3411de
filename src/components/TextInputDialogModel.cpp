/*
 * Keeps the typed text apart from the value it started from; submit() closes with the text,
 * reset() with the default.
 */
#include "components/TextInputDialogModel.h"

namespace vantorel {

TextInputDialogModel::TextInputDialogModel(QObject* parent)
    : DialogModel(parent)
{
}

void TextInputDialogModel::setValue(const QString& value)
{
    // A new value also discards what was typed so far.
    m_value = value;
    m_text = value;
    Q_EMIT valueChanged();
    Q_EMIT textChanged();
}

void TextInputDialogModel::setDefaultValue(const QVariant& value)
{
    // Without a default, showReset is false and reset() does nothing.
    m_default = value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt;
    Q_EMIT valueChanged();
}

void TextInputDialogModel::edit(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

void TextInputDialogModel::submit()
{
    if (!m_text.isEmpty())
        finish(m_text);
}

void TextInputDialogModel::reset()
{
    if (m_default)
        finish(*m_default);
}

} // namespace vantorel
