#pragma once

#include "l10n/Localizer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vantorel {

// The catalogue's texts for every view, following a change of language on a
// live page: `L10n.text("key", L10n.revision)`, `L10n.format("key", [n], L10n.revision)`.
// Not default-constructible, so that QML asks create() for the instance.
class AppTexts : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(L10n)
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(AppTexts)
    Q_PROPERTY(int revision READ revision NOTIFY languageChanged)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    explicit AppTexts(QObject* parent);

    static AppTexts* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    int revision() const { return m_localizer.revision(); }
    QString language() const { return m_localizer.language(); }
    Q_INVOKABLE QString text(const QString& key, int revision = 0) const { return m_localizer.text(key, revision); }
    Q_INVOKABLE QString format(const QString& key, const QVariantList& arguments, int revision = 0) const
    {
        return m_localizer.format(key, arguments, revision);
    }

Q_SIGNALS:
    void languageChanged();

private:
    l10n::Localizer m_localizer;
};

} // namespace vantorel
