#pragma once

#include "common/Clock.h"
#include "model/Enums.h"
#include "model/protocol/Proxy.h"
#include "store/state/Subscription.h"

#include <QAbstractListModel>
#include <QColor>
#include <QCoroTask>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

namespace vantorel {

class DelayWatch;
struct PanelPageServices;
template <class T> class Selector;

// What a node's delay chip shows: the delay as measured, coloured by it.
struct NodeDelayBadge {
    enum class Kind { none, testing, timeout, value };
    Kind kind = Kind::none;
    QString text;
    // Invalid for the muted text colour; the primary colour while testing.
    QColor color;
};
NodeDelayBadge nodeDelayBadgeOf(std::optional<qint64> delay);

// The glyph of a node without a flag: by its type (url-test, fallback, other).
QString nodeTypeGlyph(const QString& type);

// The nodes of the subscription's main group (the first group that is not
// GLOBAL): the pick, the delay test, the Global Mode switch and the
// subscription sync. Each row watches its own selection and delay.
class PanelNodeListModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_DISABLE_COPY_MOVE(PanelNodeListModel)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool testing READ testing NOTIFY testingChanged)
    Q_PROPERTY(bool syncing READ syncing NOTIFY syncingChanged)
    Q_PROPERTY(bool globalMode READ globalMode NOTIFY globalModeChanged)

public:
    enum Roles {
        NameRole = Qt::UserRole + 1,
        TypeRole,
        SelectedRole,
        DelayKindRole,
        DelayTextRole,
        DelayColorRole,
        GlyphRole,
        // Grows when the row should ask for its exit country again.
        CountryAskRole,
    };
    static constexpr int kCloseDelayMs = 400;

    explicit PanelNodeListModel(QObject* parent = nullptr);
    ~PanelNodeListModel() override;

    void classBegin() override { }
    void componentComplete() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(m_rows.size()); }
    bool testing() const { return m_testing; }
    bool syncing() const { return m_syncing; }
    bool globalMode() const;
    QString mainGroupName() const { return m_mainGroup; }
    std::optional<QString> globalGroupName() const { return m_globalGroup; }

    Q_INVOKABLE void pick(int row);
    Q_INVOKABLE void toggleGlobalMode(bool global);
    Q_INVOKABLE void runDelayTest();
    Q_INVOKABLE void sync();

    QCoro::Task<void> runDelayTestWithLoading();
    QCoro::Task<void> syncPanelSubscription();

Q_SIGNALS:
    void countChanged();
    void testingChanged();
    void syncingChanged();
    void globalModeChanged();
    // Once, 400 ms after the first pick.
    void closeRequested();

private:
    struct Row {
        Proxy proxy;
        DelayWatch* delay = nullptr;
        Subscription delayWatch;
        std::optional<qint64> lastDelay;
        int countryAsks = 0;
    };

    void rebuild();
    void watchSelection();
    void onDelayChanged(int row);
    void maybeAutoTest();
    void record(const QString& group, const QString& proxy);
    void switchCore(const QString& group, const QString& proxy);
    std::optional<QString> selectedOf(const QString& group) const;

    const PanelPageServices* m_services = nullptr;
    std::vector<std::unique_ptr<Row>> m_rows;
    QHash<QString, int> m_rowOfName;
    QString m_mainGroup;
    std::optional<QString> m_globalGroup;
    std::optional<QString> m_testUrl;
    QString m_selected;
    Selector<std::optional<QString>>* m_selection = nullptr;
    Subscription m_selectionWatch;
    std::vector<Subscription> m_subscriptions;
    bool m_testing = false;
    bool m_syncing = false;
    bool m_autoTestDone = false;
    bool m_picked = false;
    bool m_closing = false;
    std::unique_ptr<Clock::Alarm> m_closeAlarm;
};

} // namespace vantorel
