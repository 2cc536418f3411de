/*
 * Hands text lookups from QML to a Localizer held by value. Both properties share one change
 * signal, so a language change makes the views' bindings ask for their texts again.
 */
#pragma once

#include "l10n/Localizer.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vantorel {

// The app's texts for the shell's views: `L10n.text(key, L10n.revision)`.
// Not default-constructible, so that QML asks create() for the instance.
class ShellTexts : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(L10n)
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(ShellTexts)
    Q_PROPERTY(int revision READ revision NOTIFY languageChanged)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    explicit ShellTexts(QObject* parent);

    static ShellTexts* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    int revision() const { return m_localizer.revision(); }
    QString language() const { return m_localizer.language(); }
    // A call alone gives a QML binding nothing to watch; reading the revision property for this
    // argument makes the binding run again after a language change.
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
