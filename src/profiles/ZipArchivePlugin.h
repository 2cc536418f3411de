#pragma once

#include <QtPlugin>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vantorel {

// Paths are the file system's bytes, entry names UTF-8, failures the zip
// library's own text.

// An archive being written; discarded unless closed.
class ZipWriting {
public:
    virtual ~ZipWriting() = default;

    struct Added {
        // What failed: reading the source, adding the entry, or its time and mode.
        enum class Failure { none, read, add, describe };
        Failure failure = Failure::none;
        std::string reason;
    };
    // The file's bytes are read when the archive is closed; the entry keeps
    // the file's time (in whole seconds) and Unix mode.
    virtual Added addFile(const std::string& entry, const std::string& source, std::int64_t mtime, std::uint32_t mode)
        = 0;
    // An entry whose bytes were deflated beforehand (ZipArchivePlugin::deflate):
    // the source holds them and goes in unchanged when the archive is closed.
    virtual Added addDeflated(const std::string& entry, const std::string& source, std::uint64_t size,
        std::uint32_t crc, std::int64_t mtime, std::uint32_t mode)
        = 0;
    // The failure, empty when the archive is written.
    virtual std::string close() = 0;
};

// One entry being read.
class ZipEntryReading {
public:
    virtual ~ZipEntryReading() = default;
    // The bytes read into the buffer, 0 at the entry's end, negative on a failure.
    virtual std::int64_t read(char* buffer, std::int64_t size) = 0;
    // False when the entry's check fails.
    virtual bool close() = 0;
};

// An archive being read.
class ZipReading {
public:
    virtual ~ZipReading() = default;
    // Negative when the archive's directory cannot be read.
    virtual std::int64_t entryCount() const = 0;
    virtual std::optional<std::string> entryName(std::int64_t index) const = 0;
    // A regular file, or an entry of a system that marks no types; not a
    // link, device or folder.
    virtual bool isPlainFile(std::int64_t index) const = 0;
    // None when the entry cannot be opened.
    virtual std::unique_ptr<ZipEntryReading> openEntry(std::int64_t index) = 0;
};

// What backups need of the zip library, implemented by a plug-in of its own
// (src/plugins/ziparchive) and loaded on the first backup or restore: the
// library, linked into the program, costs every start. Runs on any thread.
class ZipArchivePlugin {
public:
    virtual ~ZipArchivePlugin() = default;

    // A new archive at the path, replacing a file there; none with the reason.
    virtual std::unique_ptr<ZipWriting> create(const std::string& path, std::string& reason) const = 0;
    // None when the file is not a readable zip.
    virtual std::unique_ptr<ZipReading> open(const std::string& path) const = 0;

    // Writes the bytes deflated to the target for addDeflated and gives their
    // CRC-32; the failure's text, empty on success. Entries deflated this way
    // on several threads at once make a large archive in a fraction of the
    // time the library takes at close, which compresses one entry after another.
    virtual std::string deflate(
        const char* data, std::int64_t size, const std::string& target, std::uint32_t& crc) const
        = 0;
};

} // namespace vantorel

#define VANTOREL_ZIPARCHIVE_PLUGIN_IID "app.vantorel.ZipArchivePlugin/2"
Q_DECLARE_INTERFACE(vantorel::ZipArchivePlugin, VANTOREL_ZIPARCHIVE_PLUGIN_IID)
