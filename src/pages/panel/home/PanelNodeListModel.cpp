/*
 * Lists the nodes of the main group and carries out picks, delay tests, mode changes and syncs on
 * them. componentComplete subscribes to the container and calls rebuild, which makes one row per
 * node and then watchSelection; later group changes take the same path. Selection and delay
 * changes skip the rebuild and reach the view as dataChanged for the rows concerned. Picks go to
 * the container through record and to the core through switchCore. The two long operations are
 * coroutines guarded by a busy flag, and they check a QPointer before using the model after a
 * wait.
 */
#include "pages/panel/home/PanelNodeListModel.h"

#include "account/SubscriptionSync.h"
#include "common/Detached.h"
#include "components/PageClock.h"
#include "components/PanelToasts.h"
#include "l10n/Localizer.h"
#include "pages/panel/PanelPageServices.h"
#include "pages/panel/home/ProxyFamilies.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/state/Announce.h"

#include <QTimer>

namespace vantorel {

namespace {

const QString kGlobal = QStringLiteral("GLOBAL");

QString text(const QString& key)
{
    return l10n::Localizer().text(key);
}

// The message is a by-value parameter, so the coroutine frame keeps the text alive for as long as
// the toast is showing.
QCoro::Task<void> toastDetached(QString message, bool success)
{
    QCoro::Task<void> showing = success ? showSuccessToast(message) : showErrorToast(message);
    co_await showing;
}

// Expects a positive delay. The bounds are exclusive: 299 is green, 300 and 699 are amber, 700 is
// red.
QColor delayColorOf(qint64 delay)
{
    if (delay < 300)
        return QColor(0x10B981);
    if (delay < 700)
        return QColor(0xF59E0B);
    return QColor(0xEF4444);
}

} // namespace

// The number carries a state as well as a measurement: no value gives "-", 0 gives "Testing", -1
// gives "Timeout", and 250 gives "250ms" in green. The branches for no value and for 0 leave the
// colour invalid.
NodeDelayBadge nodeDelayBadgeOf(std::optional<qint64> delay)
{
    NodeDelayBadge badge;
    if (!delay) {
        badge.text = QStringLiteral("-");
        return badge;
    }
    if (*delay == 0) {
        badge.kind = NodeDelayBadge::Kind::testing;
        badge.text = QStringLiteral("Testing");
        return badge;
    }
    if (*delay < 0) {
        badge.kind = NodeDelayBadge::Kind::timeout;
        badge.text = QStringLiteral("Timeout");
        badge.color = QColor(0xEF4444);
        return badge;
    }
    // Shown as measured: the thresholds apply to the measured delay.
    badge.kind = NodeDelayBadge::Kind::value;
    badge.text = QString::number(*delay) + QStringLiteral("ms");
    badge.color = delayColorOf(*delay);
    return badge;
}

QString nodeTypeGlyph(const QString& type)
{
    // Lower-cased first, so "URLTest" and "Fallback" match whatever their capitals.
    const QString lower = type.toLower();
    if (lower == u"urltest")
        return QStringLiteral("\ue65f"); // auto awesome
    if (lower == u"fallback")
        return QStringLiteral("\ueaf4"); // alt route
    return QStringLiteral("\ueb9b"); // rocket launch
}

PanelNodeListModel::PanelNodeListModel(QObject* parent)
    : QAbstractListModel(parent)
{
}

PanelNodeListModel::~PanelNodeListModel() = default;

void PanelNodeListModel::componentComplete()
{
    m_services = panelPageServices(this);
    if (!m_services || !m_services->container)
        return;
    ProviderContainer& c = *m_services->container;
    m_subscriptions.push_back(c.groupsProvider.listen([this](const QList<Group>&, const QList<Group>&) { rebuild(); }));
    // The core may connect before or after the nodes arrive, so the automatic test is tried from
    // here and from rebuild.
    m_subscriptions.push_back(
        c.coreStatusProvider.listen([this](const CoreStatus&, const CoreStatus&) { maybeAutoTest(); }));
    m_subscriptions.push_back(announceFields(
        c.patchClashConfigProvider, this, onField(&ClashConfig::mode, &PanelNodeListModel::globalModeChanged)));
    rebuild();
    Q_EMIT globalModeChanged();
}

bool PanelNodeListModel::globalMode() const
{
    return m_services && m_services->container
        && m_services->container->patchClashConfigProvider.value().mode == Mode::global;
}

// Brings the rows in line with the current groups. It uses m_services->container unchecked, so it
// may run only after componentComplete has found one. The model is reset only when the main
// group's name, its test URL or the order, names or types of its nodes differ.
void PanelNodeListModel::rebuild()
{
    const QList<Group>& groups = m_services->container->groupsProvider.value();
    const Group* main = nullptr;
    std::optional<QString> global;
    for (const Group& group : groups) {
        if (!main && group.name != kGlobal)
            main = &group;
        if (!global && group.name == kGlobal)
            global = group.name;
    }
    // Set before the early return, because GLOBAL can appear or vanish while the main group's
    // nodes stay the same.
    m_globalGroup = global;
    const QString mainName = main ? main->name : QString();
    const std::optional<QString> testUrl = main ? main->testUrl : std::nullopt;
    const QList<Proxy> nodes = main ? main->all : QList<Proxy> {};

    // The size is compared first, and the loop stops at the first difference, so m_rows is not
    // read past its end.
    bool same = mainName == m_mainGroup && testUrl == m_testUrl && qsizetype(m_rows.size()) == nodes.size();
    for (qsizetype i = 0; same && i < nodes.size(); ++i)
        same = m_rows[size_t(i)]->proxy.name == nodes[i].name && m_rows[size_t(i)]->proxy.type == nodes[i].type;
    // Keeping the rows keeps their delay watches and country counters, and spares the view a
    // reset.
    if (same) {
        maybeAutoTest();
        return;
    }

    const bool countChange = qsizetype(m_rows.size()) != nodes.size();
    beginResetModel();
    m_rows.clear();
    m_rowOfName.clear();
    m_mainGroup = mainName;
    m_testUrl = testUrl;
    for (const Proxy& proxy : nodes) {
        auto row = std::make_unique<Row>();
        row->proxy = proxy;
        if (m_services->families) {
            row->delay = &m_services->families->getDelayProvider(DelayKey { proxy.name, testUrl });
            // Starts from the present delay, so a node that was already measured does not count as
            // newly reachable at its next change: 120 to 130 raises no country ask.
            row->lastDelay = row->delay->value();
        }
        const int index = int(m_rows.size());
        m_rowOfName.insert(proxy.name, index);
        // The index stays right because rows are not moved on their own; a rebuild discards them
        // together with their watches.
        if (row->delay)
            row->delayWatch = row->delay->listen(
                [this, index](const std::optional<qint64>&, const std::optional<qint64>&) { onDelayChanged(index); });
        m_rows.push_back(std::move(row));
    }
    // Done before the reset ends, so a view that reads the rows again at endResetModel finds the
    // new group's selection.
    watchSelection();
    endResetModel();
    if (countChange)
        Q_EMIT countChanged();
    maybeAutoTest();
}

// Follows the selected node of m_mainGroup. The old watch and name are cleared first, so without a
// main group or families no row is marked as selected.
void PanelNodeListModel::watchSelection()
{
    m_selectionWatch = {};
    m_selection = nullptr;
    m_selected.clear();
    if (m_mainGroup.isEmpty() || !m_services->families)
        return;
    m_selection = &m_services->families->getSelectedProxyNameProvider(m_mainGroup);
    m_selected = m_selection->value().value_or(QString());
    m_selectionWatch
        = m_selection->listen([this](const std::optional<QString>&, const std::optional<QString>& next) {
              // The old name is kept because two rows change: the one that loses the mark and the
              // one that gains it. A name that is not in the list gives -1 and is passed over.
              const QString before = m_selected;
              m_selected = next.value_or(QString());
              for (const QString& name : { before, m_selected }) {
                  const int row = m_rowOfName.value(name, -1);
                  if (row >= 0)
                      Q_EMIT dataChanged(index(row), index(row), { SelectedRole });
              }
          });
}

void PanelNodeListModel::onDelayChanged(int row)
{
    if (row < 0 || row >= int(m_rows.size()))
        return;
    Row& r = *m_rows[size_t(row)];
    const std::optional<qint64> delay = r.delay->value();
    QList<int> roles { DelayKindRole, DelayTextRole, DelayColorRole };
    // True when a node becomes reachable: from no value, 0 or a negative delay to a positive one.
    // Going 0 to 85 raises countryAsks from 0 to 1, and 85 to 90 then leaves it at 1.
    if (delay && *delay > 0 && (!r.lastDelay || *r.lastDelay < 1)) {
        ++r.countryAsks;
        roles.append(CountryAskRole);
    }
    r.lastDelay = delay;
    Q_EMIT dataChanged(index(row), index(row), roles);
}

// Runs one delay test per model, once there are rows and the core is connected. A later reconnect
// or a new node list does not repeat it.
void PanelNodeListModel::maybeAutoTest()
{
    if (m_autoTestDone || m_rows.empty() || m_services->container->coreStatusProvider.value() != CoreStatus::connected)
        return;
    // Set before the timer fires, so a second trigger in the meantime cannot queue another test.
    m_autoTestDone = true;
    // Deferred to the event loop, so the test does not start inside the provider callback or
    // rebuild that led here.
    QTimer::singleShot(0, this, [this] { runDetached(runDelayTestWithLoading(), QStringLiteral("node delay test")); });
}

int PanelNodeListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, which would be a row, has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PanelNodeListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    const Row& r = *m_rows[size_t(index.row())];
    switch (role) {
    case NameRole:
        return r.proxy.name;
    case TypeRole:
        return r.proxy.type;
    case SelectedRole:
        return !m_selected.isEmpty() && m_selected == r.proxy.name;
    case GlyphRole:
        return nodeTypeGlyph(r.proxy.type);
    case CountryAskRole:
        return r.countryAsks;
    case DelayKindRole:
    case DelayTextRole:
    case DelayColorRole: {
        // Reads the live delay, not lastDelay, which serves just to detect changes.
        const NodeDelayBadge badge = nodeDelayBadgeOf(r.delay ? r.delay->value() : std::nullopt);
        if (role == DelayTextRole)
            return badge.text;
        if (role == DelayColorRole)
            return badge.color;
        // Indexed by the enum value, so the order must match NodeDelayBadge::Kind.
        static const char* kinds[] = { "none", "testing", "timeout", "value" };
        return QString::fromLatin1(kinds[int(badge.kind)]);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> PanelNodeListModel::roleNames() const
{
    return { { NameRole, "name" }, { TypeRole, "type" }, { SelectedRole, "selected" }, { DelayKindRole, "delayKind" },
        { DelayTextRole, "delayText" }, { DelayColorRole, "delayColor" }, { GlyphRole, "glyph" },
        { CountryAskRole, "countryAsks" } };
}

void PanelNodeListModel::record(const QString& group, const QString& proxy)
{
    if (m_services && m_services->container)
        updateSelectedProxyIn(*m_services->container, group, proxy);
}

void PanelNodeListModel::switchCore(const QString& group, const QString& proxy)
{
    if (m_services && m_services->switchGlobalToLanding)
        m_services->switchGlobalToLanding(group, proxy);
}

// Expects m_services to be set; toggleGlobalMode checks that before calling.
std::optional<QString> PanelNodeListModel::selectedOf(const QString& group) const
{
    if (!m_services->families)
        return std::nullopt;
    return m_services->families->getSelectedProxyNameProvider(group).value();
}

// Records the node for the main group and, if there is one, for GLOBAL, but switches the core just
// for the group that the current mode uses. Picking "B" in rule mode switches the main group to
// "B" and only records it for GLOBAL; in global mode the roles are reversed.
void PanelNodeListModel::pick(int row)
{
    if (!m_services || row < 0 || row >= int(m_rows.size()))
        return;
    const QString name = m_rows[size_t(row)]->proxy.name;
    // Global mode without a GLOBAL group also lands here, since the main group is then the one
    // that can be switched.
    if (!globalMode() || !m_globalGroup) {
        record(m_mainGroup, name);
        switchCore(m_mainGroup, name);
        if (m_globalGroup)
            record(*m_globalGroup, name);
    } else {
        record(*m_globalGroup, name);
        switchCore(*m_globalGroup, name);
        record(m_mainGroup, name);
    }
    // Later picks still change the node, but they do not move the closing time set by the first
    // one.
    if (m_picked)
        return;
    m_picked = true;
    m_closeAlarm = pageClockOf(this).after(std::chrono::milliseconds(kCloseDelayMs), [this] {
        if (m_closing)
            return;
        m_closing = true;
        Q_EMIT closeRequested();
    });
}

void PanelNodeListModel::toggleGlobalMode(bool global)
{
    if (!m_services || !m_services->container)
        return;
    const QString main = m_mainGroup;
    if (!main.isEmpty()) {
        // Takes the node from the group in use until now: the main group when global mode goes on,
        // GLOBAL when it goes off. If the main group is on "A" and global goes on, GLOBAL is set
        // to "A", so the switch keeps the node.
        const std::optional<QString> carried = selectedOf(global ? main : kGlobal);
        if (carried && !carried->isEmpty()) {
            const QString target = global ? kGlobal : main;
            record(target, *carried);
            switchCore(target, *carried);
        }
    }
    // The mode changes after the node was carried over, so the target group has already been given
    // its node by then.
    const Mode mode = global ? Mode::global : Mode::rule;
    if (m_services->changeMode) {
        m_services->changeMode(mode);
        return;
    }
    m_services->container->patchClashConfigProvider.updateState([mode](const ClashConfig& config) {
        // Changes a copy, which leaves the other config fields as they were.
        ClashConfig next = config;
        next.mode = mode;
        return next;
    });
}

void PanelNodeListModel::runDelayTest()
{
    if (m_rows.empty())
        return;
    runDetached(runDelayTestWithLoading(), QStringLiteral("node delay test"));
}

QCoro::Task<void> PanelNodeListModel::runDelayTestWithLoading()
{
    if (m_testing || !m_services || !m_services->delayTestProxies)
        co_return;
    QPointer<PanelNodeListModel> self(this);
    m_testing = true;
    Q_EMIT testingChanged();
    QList<Proxy> nodes;
    // Copied up front, because a groups change during the test can rebuild m_rows.
    for (const auto& row : m_rows)
        nodes.append(row->proxy);
    try {
        QCoro::Task<void> testing = m_services->delayTestProxies(nodes, m_testUrl);
        co_await testing;
    } catch (...) {
        // A failed test shows as the nodes' timeouts.
    }
    if (!self)
        co_return;
    m_testing = false;
    Q_EMIT testingChanged();
}

void PanelNodeListModel::sync()
{
    runDetached(syncPanelSubscription(), QStringLiteral("panel subscription sync"));
}

QCoro::Task<void> PanelNodeListModel::syncPanelSubscription()
{
    if (m_syncing || !m_services)
        co_return;
    QPointer<PanelNodeListModel> self(this);
    // Copied: the restart runs even after the page has gone.
    SubscriptionSync* sync = m_services->sync;
    const auto restart = m_services->restartCore;
    ProviderContainer* container = m_services->container;
    m_syncing = true;
    Q_EMIT syncingChanged();
    // Shared by the normal end and the error path, so the busy flag drops in both. It does nothing
    // once the page has gone.
    auto clear = [self] {
        if (!self)
            return;
        self->m_syncing = false;
        Q_EMIT self->syncingChanged();
    };
    try {
        // Stays false without a sync service, which then ends in the failure toast.
        bool ok = false;
        if (sync) {
            QCoro::Task<bool> syncing = sync->runManualSync(true);
            ok = co_await syncing;
        }
        if (ok) {
            if (self) {
                // Read before the restart to choose the message: a running session reports a
                // reload, a stopped one a plain success.
                const bool running = container && container->isStartProvider.value();
                runDetached(toastDetached(text(running ? QStringLiteral("panelReloadingConfig")
                                                       : QStringLiteral("panelSyncSuccess")),
                                true),
                    QStringLiteral("sync toast"));
            }
            if (restart) {
                QCoro::Task<void> restarting = restart();
                co_await restarting;
            }
        } else if (self) {
            runDetached(toastDetached(text(QStringLiteral("panelRefreshFailed")), false), QStringLiteral("sync toast"));
        }
    } catch (...) {
        // The exception leaves before the last line is reached, so the flag is cleared here before
        // it is passed on.
        clear();
        throw;
    }
    clear();
}

} // namespace vantorel
