/*
 * Drives the landing proxy page over a LandingConfig that it reaches through the page services and
 * does not own. subscribe() starts openPage(), which loads the settings; until that succeeds
 * ready() is false and the operations do nothing. After that an operation changes the config
 * through the LandingOperations functions, emits landingChanged so the tiles are read again, and
 * ends in saveLandingAndReapply(). Adding and editing first wait for the editor sheet, so they
 * check the page's state again afterwards.
 */
#include "pages/settings/LandingProxyModel.h"

#include "common/Detached.h"
#include "common/EnumInfo.h"
#include "components/PanelToasts.h"
#include "components/Sheets.h"
#include "core/LandingConfig.h"
#include "pages/settings/LandingOperations.h"
#include "store/ProviderContainer.h"

#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {

const QString kEditorUrl = u"qrc:/qt/qml/Vantorel/Pages/Settings/LandingProxyEditor.qml"_s;

QString typeLabel(LandingProxyType type)
{
    return type == LandingProxyType::http ? u"HTTP"_s : u"SOCKS5"_s;
}

// Taking the function by value keeps it in this coroutine's frame until the task ends; if it wraps
// a lambda coroutine, its captures must live that long.
QCoro::Task<> reapplyWith(std::function<QCoro::Task<>()> reapply)
{
    QCoro::Task<> applying = reapply();
    co_await applying;
}

// The text is a by-value parameter so that it outlives the caller, which starts this detached and
// returns.
QCoro::Task<> toast(QString text)
{
    QCoro::Task<> shown = showSuccessToast(text);
    co_await shown;
}

} // namespace

LandingProxyModel::LandingProxyModel(QObject* parent)
    : SettingsPageModel(parent)
{
}

LandingProxyModel::~LandingProxyModel() = default;

void LandingProxyModel::subscribe(ProviderContainer&)
{
    if (!m_services) {
        if (const SettingsPageServices* found = settingsPageServices(this))
            m_services = *found;
    }
    runDetached(openPage(), u"landing page"_s);
}

LandingConfig* LandingProxyModel::config() const
{
    return m_services ? m_services->landing : nullptr;
}

bool LandingProxyModel::enabled() const
{
    // ready() comes first because it also rules out a null config().
    return ready() && config()->enabled;
}

QVariantList LandingProxyModel::entries() const
{
    QVariantList list;
    if (!ready())
        return list;
    const LandingConfig& c = *config();
    for (const LandingProxy& entry : c.list) {
        // Doubles as the title of an unnamed entry: server "proxy" with port 1080 reads
        // "proxy:1080".
        const QString address = entry.server + u':' + QString::number(entry.port);
        const bool checked = c.activeId && *c.activeId == entry.id;
        list.append(QVariantMap { { u"id"_s, entry.id }, { u"title"_s, entry.name.isEmpty() ? address : entry.name },
            { u"address"_s, address }, { u"typeLabel"_s, typeLabel(entry.type) }, { u"checked"_s, checked },
            { u"highlighted"_s, checked && c.enabled } });
    }
    return list;
}

// Answers null for an index out of range or before loading. The pointer leads into the shared
// list, so it must not be used once the list has changed.
const LandingProxy* LandingProxyModel::entryAt(int index) const
{
    if (!ready() || index < 0 || index >= config()->list.size())
        return nullptr;
    return &config()->list.at(index);
}

QCoro::Task<> LandingProxyModel::openPage()
{
    QPointer<LandingProxyModel> self(this);
    // Taken before the wait and used after it, so the config must outlive the load even if the
    // page does not.
    LandingConfig* landing = config();
    if (!landing)
        co_return;
    QCoro::Task<> loading = landing->loadLandingConfig();
    co_await loading;
    if (!self)
        co_return;
    // After a failed read m_loaded still becomes true below, but ready() stays false, so the
    // stored settings are not overwritten by an operation on an unread list.
    m_readFailed = !landing->loaded;
    // The clean-up is stored without applying the profile. It can run before m_loaded is set
    // because saveLandingAndReapply() does not ask ready().
    if (!m_readFailed && switchOffWithoutUsableEntry(*landing))
        runDetached(saveLandingAndReapply(false), u"landing clean-up"_s);
    m_loaded = true;
    Q_EMIT landingChanged();
}

void LandingProxyModel::add()
{
    if (ready())
        runDetached(addFlow(), u"add landing proxy"_s);
}

void LandingProxyModel::edit(int index)
{
    // Only the id goes into the flow, since the entry's address may change while the sheet is
    // open.
    if (const LandingProxy* entry = entryAt(index))
        runDetached(editFlow(entry->id), u"edit landing proxy"_s);
}

void LandingProxyModel::remove(int index)
{
    const LandingProxy* entry = entryAt(index);
    if (!entry)
        return;
    // The entry pointer is dead after this call.
    const bool reapply = removeLandingEntry(*config(), entry->id);
    Q_EMIT landingChanged();
    runDetached(saveLandingAndReapply(reapply), u"remove landing proxy"_s);
}

void LandingProxyModel::select(int index)
{
    const LandingProxy* entry = entryAt(index);
    if (!entry)
        return;
    const bool reapply = selectLandingEntry(*config(), entry->id);
    Q_EMIT landingChanged();
    runDetached(saveLandingAndReapply(reapply), u"select landing proxy"_s);
}

void LandingProxyModel::setSwitch(bool on)
{
    if (!ready())
        return;
    // None means the switch was refused for want of a usable entry: a toast says so, and the state
    // is stored without applying. Both on and off otherwise answer true, so has_value() alone
    // decides about applying.
    const std::optional<bool> applied = switchLanding(*config(), on);
    Q_EMIT landingChanged();
    if (!applied)
        runDetached(showErrorToast(text(u"landingNeedConfig"_s)), u"landing toast"_s);
    runDetached(saveLandingAndReapply(applied.has_value()), u"landing switch"_s);
}

QCoro::Task<std::optional<LandingProxy>> LandingProxyModel::showLandingProxyDialog(std::optional<LandingProxy> entry)
{
    QQmlEngine* engine = qmlEngine(this);
    // Without a QML engine the editor cannot be created, which counts as cancelled.
    if (!engine)
        co_return std::nullopt;
    // Lives in the coroutine frame and is handed over by pointer; the co_await below keeps it
    // alive until the sheet has closed.
    QQmlComponent editor(engine, QUrl(kEditorUrl));
    QVariantMap properties { { u"entry"_s, entry ? landingEntryToMap(*entry) : QVariantMap() },
        { u"editing"_s, entry.has_value() } };
    QCoro::Task<QVariant> shown = showSheet(&editor, SheetProps { true }, nullptr, true, std::move(properties));
    const QVariant result = co_await shown;
    // A cancelled sheet closes without a map.
    if (result.typeId() != QMetaType::QVariantMap)
        co_return std::nullopt;
    co_return landingEntryFromMap(result.toMap());
}

QCoro::Task<> LandingProxyModel::addFlow()
{
    QPointer<LandingProxyModel> self(this);
    QCoro::Task<std::optional<LandingProxy>> asking = showLandingProxyDialog(std::nullopt);
    const std::optional<LandingProxy> added = co_await asking;
    // The page may be gone or no longer ready after the wait.
    if (!self || !added || !ready())
        co_return;
    const bool reapply = addLandingEntry(*config(), *added);
    Q_EMIT landingChanged();
    QCoro::Task<> saving = saveLandingAndReapply(reapply);
    co_await saving;
}

QCoro::Task<> LandingProxyModel::editFlow(QString id)
{
    QPointer<LandingProxyModel> self(this);
    // A copy, so that the sheet does not depend on the list staying unchanged.
    std::optional<LandingProxy> current;
    for (const LandingProxy& entry : config()->list) {
        if (entry.id == id)
            current = entry;
    }
    if (!current)
        co_return;
    QCoro::Task<std::optional<LandingProxy>> asking = showLandingProxyDialog(current);
    const std::optional<LandingProxy> edited = co_await asking;
    if (!self || !edited || !ready())
        co_return;
    // If the entry was removed meanwhile, this changes nothing and answers false; the settings are
    // then stored without applying.
    const bool reapply = editLandingEntry(*config(), *edited);
    Q_EMIT landingChanged();
    QCoro::Task<> saving = saveLandingAndReapply(reapply);
    co_await saving;
}

QCoro::Task<> LandingProxyModel::saveLandingAndReapply(bool reapply)
{
    QPointer<LandingProxyModel> self(this);
    // Everything needed later is fetched before the first wait, so saving and applying go on even
    // if the page is closed meanwhile.
    LandingConfig* landing = config();
    ProviderContainer* c = container();
    const std::function<QCoro::Task<>()> reapplyProfile = m_services ? m_services->reapplyProfile : nullptr;
    if (!landing)
        co_return;
    QCoro::Task<> saving = landing->saveLandingConfig();
    co_await saving;
    if (!reapply || !c)
        co_return;
    // Read after the save, so a core stopped in the meantime is not applied to.
    const bool started = c->isStartProvider.value();
    if (started && reapplyProfile) {
        QCoro::Task<> applying = reapplyWith(reapplyProfile);
        co_await applying;
    }
    // The toast needs the page for its translated text, unlike the steps before it.
    if (!started || !self)
        co_return;
    const QString message = landing->activeLandingProxy() ? text(u"landingSwitched"_s) : text(u"landingDisabled"_s);
    runDetached(toast(message), u"landing toast"_s);
}

} // namespace vantorel
