#pragma once

// The external resources page: the four geodata files with their download
// addresses, each file's size and age read anew at every redraw, editing an
// address (checked as a URL) and asking the core to download a file again.

#include "pages/settings/SettingsPageModel.h"
#include "pages/settings/SettingsPageServices.h"

#include <QSet>
#include <QVariantList>

namespace vantorel {

struct GeoFileInfo {
    qint64 size = 0;
    QDateTime modified;
};

// The file's size and last change, or none when it is missing or unreadable.
std::optional<GeoFileInfo> readGeoFileInfo(const QString& homeDir, const QString& fileName);

// Not final: QML derives from element types.
class ExternalResourcesModel : public vantorel::SettingsPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ExternalResourcesModel)
    // One map per resource in table order: label, address (empty: no block
    // body), fileLine (empty while the file cannot be read), updating.
    // Read anew every time the page draws it.
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY blocksChanged)

public:
    explicit ExternalResourcesModel(QObject* parent = nullptr);
    ~ExternalResourcesModel() override;

    void useServices(SettingsPageServices services) { m_services = std::move(services); }
    QVariantList blocks() const;

    Q_INVOKABLE void edit(int index);
    Q_INVOKABLE void sync(int index);

    QCoro::Task<> editFlow(int index);
    QCoro::Task<> syncFlow(int index);

Q_SIGNALS:
    void blocksChanged();

protected:
    void subscribe(ProviderContainer& container) override;

private:
    QString homeDir() const;

    std::optional<SettingsPageServices> m_services;
    QSet<int> m_updating;
};

} // namespace vantorel
