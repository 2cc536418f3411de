#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

namespace vantorel::l10n {

class MessageRegistry;

// The texts for QML. Bindings pass `revision` along so that a change of
// language re-evaluates them and every text redraws in the new language:
//     text: L10n.text("confirm", L10n.revision)
//     text: L10n.format("deleteTip", [name], L10n.revision)
// The answers are those of the AppLocalizations getter of the same key; a key
// without a getter (one formed at run time) answers as messageForKey.
class Localizer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Localizer)
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)
    Q_PROPERTY(int revision READ revision NOTIFY languageChanged)

public:
    // Follows the registry that lookups read when it is made.
    explicit Localizer(QObject* parent = nullptr);

    // The current locale name ("en", "zh_CN", ...).
    QString language() const;
    // Counts the loads seen; only there to make bindings depend on them.
    int revision() const { return m_revision; }

    Q_INVOKABLE QString text(const QString& key, int revision = 0) const;
    Q_INVOKABLE QString format(const QString& key, const QVariantList& arguments, int revision = 0) const;
    Q_INVOKABLE QString messageForKey(const QString& key, int revision = 0) const;

Q_SIGNALS:
    void languageChanged();

private:
    QPointer<MessageRegistry> m_registry;
    int m_revision = 0;
};

} // namespace vantorel::l10n
