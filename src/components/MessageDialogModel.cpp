/*
 * Holds the text and choices of a message dialog for its QML view; the setters emit changed() only
 * when a value differs, so writing the same value again causes no updates.
 */
#include "components/MessageDialogModel.h"

#include "l10n/AppLocalizations.h"

namespace vantorel {

MessageDialogModel::MessageDialogModel(QObject* parent)
    : DialogModel(parent)
{
    setTitle(l10n::AppLocalizations::current().tip());
}

MessageDialogModel::MessageDialogModel(
    const QString& message, const std::optional<QString>& title, bool cancelable, QObject* parent)
    : MessageDialogModel(parent)
{
    // The fields are set directly, since nothing can be connected to changed() during
    // construction.
    m_message = message;
    m_cancelable = cancelable;
    // Without a title the `tip` set by the delegated constructor stays.
    if (title)
        setTitle(*title);
}

void MessageDialogModel::setMessage(const QString& message)
{
    if (m_message == message)
        return;
    m_message = message;
    Q_EMIT changed();
}

void MessageDialogModel::setCancelable(bool cancelable)
{
    if (m_cancelable == cancelable)
        return;
    m_cancelable = cancelable;
    Q_EMIT changed();
}

void MessageDialogModel::setRichText(bool richText)
{
    if (m_richText == richText)
        return;
    m_richText = richText;
    Q_EMIT changed();
}

} // namespace vantorel
