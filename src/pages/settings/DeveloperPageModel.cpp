/*
 * Backs the developer page by reading and writing the developer-mode flag in the settings provider
 * and by running options picked by name. The options list and the run dispatch both depend on the
 * same optional services, found at subscribe time unless they were handed in before. Options that
 * need consent pass through confirmThen, which holds the action back until the dialog is answered,
 * while the others act at once. Tasks started from run are detached, so run returns without
 * waiting for them.
 */
#include "pages/settings/DeveloperPageModel.h"

#include "common/CappedList.h"
#include "common/Detached.h"
#include "components/Dialogs.h"
#include "components/MessageQueue.h"
#include "model/protocol/Log.h"
#include "store/ProviderContainer.h"
#include "store/state/Announce.h"
#include "store/state/CappedListAppend.h"

#include <QPointer>
#include <QRandomGenerator>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {

QCoro::Task<> crashWith(std::function<void()> crash)
{
    crash();
    co_return;
}

} // namespace

QString testLogLine(int j)
{
    static const QString alphabet = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"_s;
    QRandomGenerator* random = QRandomGenerator::global();
    // The limit of bounded is exclusive: bounded(181) gives 0 to 180, so the length is 20 to 200,
    // not counting the "[j]" prefix.
    const int length = 20 + int(random->bounded(181));
    QString line = u'[' + QString::number(j) + u']';
    line.reserve(line.size() + length);
    // Each pass flips a coin between the alphabet and one ideograph from 0x4E00 to 0x9FA5 (0x4E00
    // + 20901), which fits a single char16_t, so a pass adds exactly one QChar.
    for (int i = 0; i < length; ++i) {
        if (random->bounded(2) == 0)
            line.append(alphabet.at(int(random->bounded(alphabet.size()))));
        else
            line.append(QChar(char16_t(0x4E00 + random->bounded(20902))));
    }
    return line;
}

DeveloperPageModel::DeveloperPageModel(QObject* parent)
    : SettingsPageModel(parent)
{
}

DeveloperPageModel::~DeveloperPageModel() = default;

void DeveloperPageModel::subscribe(ProviderContainer& c)
{
    // Services set through useServices win; the lookup runs only while none are held. It comes
    // before the signals below because options() reads them.
    if (!m_services) {
        if (const SettingsPageServices* found = settingsPageServices(this))
            m_services = *found;
    }
    keep(announceFields(c.appSettingProvider, this,
        onField(&AppSettingProps::developerMode, &DeveloperPageModel::developerModeChanged)));
    Q_EMIT developerModeChanged();
    Q_EMIT optionsChanged();
}

bool DeveloperPageModel::developerMode() const
{
    return container() && container()->appSettingProvider.value().developerMode;
}

void DeveloperPageModel::setDeveloperMode(bool on)
{
    if (!container())
        return;
    container()->appSettingProvider.updateState([on](const AppSettingProps& props) {
        AppSettingProps copy = props;
        copy.developerMode = on;
        return copy;
    });
}

QVariantList DeveloperPageModel::options() const
{
    QStringList names { u"messageTest"_s, u"logsTest"_s };
    // The crash row appears only with pre-release services and sits third; otherwise the list has
    // four rows.
    if (m_services && m_services->preRelease)
        names.append(u"crashTest"_s);
    names << u"clearData"_s << u"pruneCache"_s;
    QVariantList list;
    for (const QString& name : names)
        list.append(QVariantMap { { u"name"_s, name } });
    return list;
}

void DeveloperPageModel::setOverlayStack(OverlayStack* stack)
{
    if (m_stack == stack)
        return;
    m_stack = stack;
    Q_EMIT overlayStackChanged();
}

void DeveloperPageModel::run(const QString& option, QQuickItem* context)
{
    const SettingsPageServices services = m_services.value_or(SettingsPageServices {});
    if (option == u"messageTest") {
        const QString message = text(u"messageTestTip"_s);
        if (context)
            showMessageFromContext(context, message);
        else
            showMessage(message);
    } else if (option == u"logsTest") {
        addTestLogs();
    } else if (option == u"crashTest" && services.preRelease && services.crashCore) {
        // The function is copied into the lambda because services is a local that is gone by the
        // time the dialog is answered.
        const std::function<void()> crash = services.crashCore;
        runDetached(confirmThen(text(u"confirmForceCrashCore"_s), [crash] { return crashWith(crash); }), u"crash test"_s);
    } else if (option == u"clearData" && services.clearAllAppData) {
        runDetached(confirmThen(text(u"confirmClearAllData"_s), services.clearAllAppData), u"clear data"_s);
    } else if (option == u"pruneCache" && services.pruneUnusedData) {
        // Without a question and without a message; a failure goes to the debug log.
        runDetached(services.pruneUnusedData(), u"prune cache"_s);
    }
}

void DeveloperPageModel::addTestLogs()
{
    if (!container())
        return;
    QList<Log> lines;
    lines.reserve(1000);
    for (int j = 0; j < 1000; ++j)
        lines.append(Log::now(testLogLine(j), LogLevel::info));
    // The lines are handed over as one batch, numbered [0] to [999], instead of in 1000 separate
    // appends.
    appendAllTo(container()->logsProvider, std::move(lines));
}

QCoro::Task<> DeveloperPageModel::confirmThen(QString question, std::function<QCoro::Task<>()> action)
{
    QCoro::Task<std::optional<bool>> asking = showMessageDialog(question, std::nullopt, true, m_stack);
    const std::optional<bool> answer = co_await asking;
    // Only an explicit yes goes on; a no and a dialog closed without an answer both end here.
    // Nothing after the wait touches the model, as question and action live in the coroutine's own
    // frame.
    if (answer != std::optional<bool>(true))
        co_return;
    QCoro::Task<> acting = action();
    co_await acting;
}

} // namespace vantorel
