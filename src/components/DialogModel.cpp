#include "components/DialogModel.h"

#include "l10n/AppLocalizations.h"

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

DialogModel::DialogModel(QObject* parent)
    : QObject(parent)
{
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &DialogModel::textsChanged);
}

void DialogModel::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

QString DialogModel::confirmText()
{
    return l10n::AppLocalizations::current().confirm();
}

QString DialogModel::cancelText()
{
    return l10n::AppLocalizations::current().cancel();
}

QString DialogModel::submitText()
{
    return l10n::AppLocalizations::current().submit();
}

QString DialogModel::resetText()
{
    return l10n::AppLocalizations::current().reset();
}

void DialogModel::finish(const QVariant& result)
{
    if (m_closed)
        return;
    m_closed = true;
    Q_EMIT done(result);
}

QUrl componentsView(const char* fileName)
{
    return QUrl(u"qrc:/qt/qml/Vantorel/Components/"_s + QLatin1StringView(fileName));
}

} // namespace vantorel
