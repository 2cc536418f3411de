/*
 * Combines a fixed table of four resources with the configured addresses and the files on disk
 * into one list for the page. The table index identifies a resource throughout: in blocks, in edit
 * and sync, and in the set of running updates. edit and sync check the index and start a detached
 * coroutine, which looks at the model again after each wait that it continues from. An edited
 * address goes into the config state, whose change signal redraws the list, while a download
 * redraws it when it starts and when it ends.
 */
#include "pages/settings/ExternalResourcesModel.h"

#include "common/AppPaths.h"
#include "common/Detached.h"
#include "common/Formatting.h"
#include "components/Dialogs.h"
#include "components/GuardedTask.h"
#include "components/TextInputDialogModel.h"
#include "components/Validation.h"
#include "l10n/RelativeTimeTexts.h"
#include "store/ProviderContainer.h"
#include "store/state/Announce.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <array>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {

struct GeoResource {
    const char* label;
    const char* key;
    const char* fileName;
};

// The label is also the geo type the core is sent; the key names the address.
constexpr std::array<GeoResource, 4> kResources { {
    { "GEOIP", "geoip", "GEOIP.dat" },
    { "GEOSITE", "geosite", "GEOSITE.dat" },
    { "MMDB", "mmdb", "GEOIP.metadb" },
    { "ASN", "asn", "ASN.mmdb" },
} };

std::optional<QString> addressOf(const GeoXUrl& urls, const char* key)
{
    // Going through JSON lets the table's key string pick the field. A missing or non-string value
    // gives none rather than an error.
    const Json json = urls.toJson();
    const auto found = json.find(key);
    if (found == json.end() || !found->is_string())
        return std::nullopt;
    return json::toQString(found->get<std::string>());
}

QString defaultAddressOf(const char* key)
{
    // A default-constructed GeoXUrl carries the built-in addresses, so these need no second table
    // here.
    return addressOf(GeoXUrl {}, key).value_or(QString());
}

// No answer is not a success: the core may not have downloaded anything.
QCoro::Task<> updateOrThrow(std::function<QCoro::Task<std::optional<QString>>(UpdateGeoDataParams)> update,
    UpdateGeoDataParams params, QString noAnswer)
{
    QCoro::Task<std::optional<QString>> asking = update(std::move(params));
    const std::optional<QString> answer = co_await asking;
    if (!answer)
        throw std::runtime_error(noAnswer.toStdString());
    // An empty answer means success. Other text is the error message itself and is thrown on as it
    // stands.
    if (!answer->isEmpty())
        throw std::runtime_error(answer->toStdString());
}

} // namespace

std::optional<GeoFileInfo> readGeoFileInfo(const QString& homeDir, const QString& fileName)
{
    const QFileInfo info(QDir(homeDir).filePath(fileName));
    // A directory of that name does not count as the file.
    if (!info.isFile() || !info.isReadable())
        return std::nullopt;
    return GeoFileInfo { info.size(), info.lastModified() };
}

ExternalResourcesModel::ExternalResourcesModel(QObject* parent)
    : SettingsPageModel(parent)
{
    // The file line contains relative time texts in the current language, so a language change has
    // to redraw the list.
    connect(this, &SettingsPageModel::languageChanged, this, &ExternalResourcesModel::blocksChanged);
}

ExternalResourcesModel::~ExternalResourcesModel() = default;

void ExternalResourcesModel::subscribe(ProviderContainer& c)
{
    // Services handed in through useServices win; the lookup only fills the gap.
    if (!m_services) {
        if (const SettingsPageServices* found = settingsPageServices(this))
            m_services = *found;
    }
    keep(announceFields(c.patchClashConfigProvider, this,
        onField(&ClashConfig::geoXUrl, &ExternalResourcesModel::blocksChanged)));
    // Announces the state as it stands now, without waiting for the first address change.
    Q_EMIT blocksChanged();
}

QString ExternalResourcesModel::homeDir() const
{
    // A home directory given by the services takes the place of the application's own path.
    if (m_services && !m_services->homeDir.isEmpty())
        return m_services->homeDir;
    return AppPaths::instance().getHomeDirPath();
}

QVariantList ExternalResourcesModel::blocks() const
{
    const GeoXUrl urls = container() ? container()->patchClashConfigProvider.value().geoXUrl : GeoXUrl {};
    const QString home = homeDir();
    QVariantList list;
    for (int i = 0; i < int(kResources.size()); ++i) {
        const GeoResource& resource = kResources.at(i);
        const std::optional<QString> address = addressOf(urls, resource.key);
        QString fileLine;
        if (const std::optional<GeoFileInfo> info = readGeoFileInfo(home, QLatin1String(resource.fileName))) {
            fileLine = describeFileInfo(info->size, info->modified, QDateTime::currentDateTime(),
                l10n::localRelativeTimeTexts());
        }
        list.append(QVariantMap { { u"label"_s, QLatin1String(resource.label) },
            { u"address"_s, address.value_or(QString()) }, { u"fileLine"_s, fileLine },
            { u"updating"_s, m_updating.contains(i) } });
    }
    return list;
}

void ExternalResourcesModel::edit(int index)
{
    if (index >= 0 && index < int(kResources.size()))
        runDetached(editFlow(index), u"edit geodata address"_s);
}

void ExternalResourcesModel::sync(int index)
{
    // A resource that is already updating is not started again. Its index enters the set in
    // onStart and leaves it in onEnd.
    if (index >= 0 && index < int(kResources.size()) && !m_updating.contains(index))
        runDetached(syncFlow(index), u"sync geodata"_s);
}

QCoro::Task<> ExternalResourcesModel::editFlow(int index)
{
    QPointer<ExternalResourcesModel> self(this);
    const GeoResource& resource = kResources.at(index);
    const QString label = QLatin1String(resource.label);
    // Read once before the dialog opens: it fills the input and later tells whether the user
    // changed anything.
    const QString current = container()
        ? addressOf(container()->patchClashConfigProvider.value().geoXUrl, resource.key).value_or(QString())
        : QString();
    auto* dialog = new TextInputDialogModel;
    dialog->setTitle(label);
    dialog->setValue(current);
    dialog->setDefaultValue(defaultAddressOf(resource.key));
    QCoro::Task<QVariant> shown = showAppDialog(dialog);
    const QVariant answer = co_await shown;
    // The self check comes first because container() is a member call and the model may be gone
    // after the wait. An invalid answer means there is no text to store.
    if (!self || !answer.isValid() || !container())
        co_return;
    const QString text = answer.toString();
    // This comes before the URL check, so confirming an unchanged address closes quietly even if
    // that address is empty or would not pass.
    if (text == current)
        co_return;
    if (!validation::validateUrl(text)) {
        QCoro::Task<std::optional<bool>> telling = showMessageDialog(u"Invalid url"_s, label, false);
        co_await telling;
        co_return;
    }
    const char* key = resource.key;
    // The change is applied to the config passed in, not to the one read before the dialog, so
    // other addresses altered in the meantime are kept. The key points to a string literal and
    // stays valid inside the lambda.
    container()->patchClashConfigProvider.updateState([key, text](const ClashConfig& config) {
        Json json = config.geoXUrl.toJson();
        json[key] = json::toStdString(text);
        ClashConfig copy = config;
        copy.geoXUrl = GeoXUrl::fromJson(json);
        return copy;
    });
}

QCoro::Task<> ExternalResourcesModel::syncFlow(int index)
{
    QPointer<ExternalResourcesModel> self(this);
    // The function is copied out of the services, so the coroutine does not need the model for it
    // after a wait. Without one, the flow ends before the row is marked as updating.
    const auto update = m_services ? m_services->updateGeoData : nullptr;
    if (!update)
        co_return;
    const GeoResource& resource = kResources.at(index);
    UpdateGeoDataParams params { QLatin1String(resource.label), QLatin1String(resource.fileName) };
    const QString noAnswer = text(u"geoDataNoAnswer"_s);
    GuardedTaskOptions options;
    options.silent = false;
    // Both callbacks hold the guarded pointer, since the page can be closed during a download.
    // Each signals after changing the set, so blocks reads the new updating flag.
    options.onStart = [self, index] {
        if (self) {
            self->m_updating.insert(index);
            Q_EMIT self->blocksChanged();
        }
    };
    options.onEnd = [self, index] {
        if (self) {
            self->m_updating.remove(index);
            Q_EMIT self->blocksChanged();
        }
    };
    // The lambda captures copies and not the model, so the download itself does not depend on the
    // page staying open.
    QCoro::Task<bool> syncing = runSafely([update, params, noAnswer] { return updateOrThrow(update, params, noAnswer); },
        std::move(options));
    co_await syncing;
}

} // namespace vantorel
