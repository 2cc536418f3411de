#pragma once

#include "common/Json.h"
#include "l10n/Localizer.h"
#include "pages/panel/auth/AuthPageModel.h"

#include <QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// The online store's plan list: the plans of the newest load, the cached
// plan name marking the current one. A first load that fails shows its
// message with Retry; a failed later load keeps the list and says so in a toast.
class OnlineStoreModel : public vantorel::AuthPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(OnlineStoreModel)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // Each entry: name, lines (the description), current, key.
    Q_PROPERTY(QVariantList plans READ plans NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString currentPlanName READ currentPlanName NOTIFY changed)

public:
    explicit OnlineStoreModel(QObject* parent = nullptr);

    bool loading() const { return m_loading; }
    QVariantList plans() const;
    QString errorText() const { return m_errorText; }
    QString currentPlanName() const { return m_currentPlanName; }
    const QList<Json>& planRecords() const { return m_plans; }

    // Starts a load; an older one still running no longer counts.
    Q_INVOKABLE void load();
    // The purchase page of the plan at the index, above this page.
    Q_INVOKABLE void selectPlan(int index);

Q_SIGNALS:
    void changed();

protected:
    void started() override { load(); }

private:
    QCoro::Task<void> runLoad(int generation);

    l10n::Localizer m_localizer;
    bool m_loading = true;
    QList<Json> m_plans;
    QString m_errorText;
    QString m_currentPlanName;
    int m_generation = 0;
};

} // namespace vantorel
