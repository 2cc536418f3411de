/*
 * A Qt plug-in that offers zip writing, zip reading and raw deflating behind the ZipArchivePlugin
 * interface; callers own the writer or reader they get and need no other type.
 */
#pragma once

#include "profiles/ZipArchivePlugin.h"

#include <QObject>

namespace vantorel {

class LibZipArchivePlugin : public QObject, public ZipArchivePlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VANTOREL_ZIPARCHIVE_PLUGIN_IID)
    Q_INTERFACES(vantorel::ZipArchivePlugin)

public:
    std::unique_ptr<ZipWriting> create(const std::string& path, std::string& reason) const override;
    std::unique_ptr<ZipReading> open(const std::string& path) const override;
    std::string deflate(const char* data, std::int64_t size, const std::string& target, std::uint32_t& crc) const override;
};

} // namespace vantorel
