#pragma once

// The cards of the profiles grid, one row per profile in list order: what a
// card shows, its current mark and its progress while it is refreshed.

#include "l10n/Localizer.h"
#include "model/profile/Profile.h"
#include "store/state/Subscription.h"

#include <QAbstractListModel>
#include <QHash>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <optional>
#include <vector>

namespace vantorel {

class ProviderContainer;

// Not final: QML derives from element types.
class ProfileCardsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The profiles page's cards")
    Q_DISABLE_COPY_MOVE(ProfileCardsModel)

public:
    enum Role {
        KeyRole = Qt::UserRole + 1,
        LabelRole,
        CurrentRole,
        FileRole,
        UploadRole,
        DownloadRole,
        TotalRole,
        ExpireRole,
        TimeTextRole,
        UpdatingRole,
    };

    explicit ProfileCardsModel(QObject* parent = nullptr);
    ~ProfileCardsModel() override;

    void attach(ProviderContainer& container);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Profile>& profiles() const { return m_profiles; }
    std::optional<Profile> profileOf(const QString& key) const;

private:
    void refresh();
    void watchUpdating();
    bool isUpdating(qint64 id) const;

    ProviderContainer* m_container = nullptr;
    QList<Profile> m_profiles;
    std::optional<qint64> m_currentId;
    std::vector<Subscription> m_subscriptions;
    std::map<qint64, Subscription> m_updating;
    // The relative times move on while the page is shown.
    QTimer m_clock;
    l10n::Localizer m_localizer;
};

} // namespace vantorel
