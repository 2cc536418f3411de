/*
 * Holds a dialog's title and lets it end with a result a single time.
 */
#include "components/DialogModel.h"

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

DialogModel::DialogModel(QObject* parent)
    : QObject(parent)
{
}

void DialogModel::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT titleChanged();
}

void DialogModel::finish(const QVariant& result)
{
    if (m_closed)
        return;
    // Set before the signal, so a slot that calls finish() again returns at once and one that
    // reads closed sees true.
    m_closed = true;
    Q_EMIT done(result);
}

QUrl componentsView(const char* fileName)
{
    return QUrl(u"qrc:/qt/qml/Vantorel/Components/"_s + QLatin1StringView(fileName));
}

} // namespace vantorel
