/*
 * Checks a text against either a custom validator or one of the built-in rules, giving an error
 * text or nothing. Setters emit changed() so that bindings can check again.
 */
#include "components/TextValidator.h"

namespace vantorel {

TextValidator::TextValidator(QObject* parent)
    : QObject(parent)
{
}

void TextValidator::setRule(Rule rule)
{
    if (m_rule == rule)
        return;
    m_rule = rule;
    Q_EMIT changed();
}

void TextValidator::setLabel(const QString& label)
{
    if (m_label == label)
        return;
    m_label = label;
    Q_EMIT changed();
}

void TextValidator::setExisting(const QStringList& existing)
{
    if (m_existing == existing)
        return;
    m_existing = existing;
    Q_EMIT changed();
}

void TextValidator::setCustom(validation::Validator custom)
{
    // Emitted without comparing, unlike in the other setters.
    m_custom = std::move(custom);
    Q_EMIT changed();
}

std::optional<QString> TextValidator::validate(const QString& text) const
{
    using namespace validation;
    // The custom validator decides alone: neither the rule nor the empty check runs after it.
    if (m_custom)
        return m_custom(text);
    if (m_rule == Rule::None)
        return std::nullopt;
    // Checked before the switch, so the cases below can count on a non-empty text.
    if (text.isEmpty())
        return emptyTip(m_label);
    switch (m_rule) {
    case Rule::None:
    case Rule::NotEmpty:
        return std::nullopt;
    case Rule::Url:
        if (!validateUrl(text))
            return urlTip(m_label);
        return std::nullopt;
    case Rule::Number:
    case Rule::Port: {
        bool ok = false;
        // Decimals and values beyond 64 bits fail here too.
        const qlonglong number = text.toLongLong(&ok);
        if (!ok)
            return numberTip(m_label);
        // Both ends are allowed: 1024 passes, 1023 does not.
        if (m_rule == Rule::Port && (number < 1024 || number > 49151))
            return portTip(m_label);
        return std::nullopt;
    }
    case Rule::Unique:
        if (m_existing.contains(text))
            return existsTip(m_label);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace vantorel
