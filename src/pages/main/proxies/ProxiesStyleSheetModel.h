#pragma once

// The presentation sheet of the proxies page: one section of choice chips per
// field of the stored proxies style; a choice stores the style with only that
// field replaced.

#include "l10n/Localizer.h"
#include "store/state/Subscription.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vantorel {

class AppController;
struct ProxiesStyleProps;

// Not final: QML derives from element types.
class ProxiesStyleSheetModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(ProxiesStyleSheetModel)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    // Each: key, title, field, spacing and options (name, label, icon, selected).
    Q_PROPERTY(QVariantList sections READ sections NOTIFY sectionsChanged)

public:
    explicit ProxiesStyleSheetModel(QObject* parent = nullptr);
    ~ProxiesStyleSheetModel() override;

    // Made by QML, it attaches to the controller of its engine's proxies page services.
    void attach(AppController& controller);

    QString title() const;
    QVariantList sections() const;

    // field: "type", "sortType", "layout", "cardType" or "iconStyle"; option:
    // the value's name. Unknown fields or names store nothing.
    Q_INVOKABLE void choose(const QString& field, const QString& option);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void sectionsChanged();
    void titleChanged();

private:
    std::optional<ProxiesStyleProps> withChoice(const QString& field, const QString& option) const;

    AppController* m_controller = nullptr;
    Subscription m_subscription;
    l10n::Localizer m_localizer;
};

} // namespace vantorel
