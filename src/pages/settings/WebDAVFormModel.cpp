/*
 * Holds the form's text as it is typed and judges it only in save, which either fills the three
 * error texts or finishes the dialog with a DAVProps. The dialog's result is a QVariant that may
 * hold a binding or the text "delete"; savedBinding and isDelete tell the two apart by exact type,
 * so a caller can ask both. The restore dialog finishes with a plain number instead.
 */
#include "pages/settings/WebDAVFormModel.h"

#include "l10n/AppLocalizations.h"
#include "model/Enums.h"

#include <QRegularExpression>

namespace vantorel {

namespace {

l10n::AppLocalizations texts()
{
    return l10n::AppLocalizations::current();
}

QUrl settingsView(const char* name)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Settings/") + QString::fromLatin1(name));
}

} // namespace

WebDAVFormModel::WebDAVFormModel(std::optional<DAVProps> binding, QObject* parent)
    : DialogModel(parent)
    , m_address(binding ? binding->uri : QString())
    , m_account(binding ? binding->user : QString())
    , m_password(binding ? binding->password : QString())
    , m_hasBinding(binding.has_value())
{
    setTitle(texts().webDAVConfiguration());
}

void WebDAVFormModel::setAddress(const QString& text)
{
    // An unchanged text sends no signal, which also ends the round trip of a field bound both
    // ways.
    if (text == m_address)
        return;
    m_address = text;
    Q_EMIT fieldsChanged();
}

void WebDAVFormModel::setAccount(const QString& text)
{
    if (text == m_account)
        return;
    m_account = text;
    Q_EMIT fieldsChanged();
}

void WebDAVFormModel::setPassword(const QString& text)
{
    if (text == m_password)
        return;
    m_password = text;
    Q_EMIT fieldsChanged();
}

QUrl WebDAVFormModel::view() const
{
    return settingsView("WebDAVFormDialog.qml");
}

bool WebDAVFormModel::isWebDavAddress(const QString& text)
{
    // FTP cannot carry WebDAV; plain HTTP stays for servers at home.
    static const QRegularExpression scheme(QStringLiteral("^(http|https)://"));
    return scheme.match(text).hasMatch();
}

void WebDAVFormModel::save()
{
    // All three fields are checked before returning, so one press shows every message and clears
    // those of fields mended since.
    m_addressError = isWebDavAddress(m_address) ? QString() : texts().addressTip();
    m_accountError = m_account.isEmpty() ? texts().emptyTip(texts().account()) : QString();
    m_passwordError = m_password.isEmpty() ? texts().emptyTip(texts().password()) : QString();
    Q_EMIT errorsChanged();
    if (!m_addressError.isEmpty() || !m_accountError.isEmpty() || !m_passwordError.isEmpty())
        return;
    finish(QVariant::fromValue(DAVProps { m_address, m_account, m_password, QStringLiteral("backup.zip") }));
}

void WebDAVFormModel::remove()
{
    finish(QStringLiteral("delete"));
}

std::optional<DAVProps> WebDAVFormModel::savedBinding(const QVariant& result)
{
    // canConvert alone would also accept a type that merely converts to DAVProps; the second test
    // demands the type itself.
    if (!result.canConvert<DAVProps>() || result.metaType() != QMetaType::fromType<DAVProps>())
        return std::nullopt;
    return result.value<DAVProps>();
}

bool WebDAVFormModel::isDelete(const QVariant& result)
{
    // The type is tested first because toString would turn other types into text too.
    return result.metaType() == QMetaType::fromType<QString>() && result.toString() == QLatin1String("delete");
}

RestoreOptionModel::RestoreOptionModel(QObject* parent)
    : DialogModel(parent)
{
    setTitle(texts().restore());
}

QUrl RestoreOptionModel::view() const
{
    return settingsView("RestoreOptionDialog.qml");
}

void RestoreOptionModel::chooseOnlyProfiles()
{
    // Travels as an int, so the receiver compares with or casts back to RestoreOption.
    finish(int(RestoreOption::onlyProfiles));
}

void RestoreOptionModel::chooseAll()
{
    finish(int(RestoreOption::all));
}

} // namespace vantorel
