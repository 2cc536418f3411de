#include "LibZipArchivePlugin.h"

#include <sys/stat.h>
#include <zip.h>

namespace vantorel {

namespace {

class LibZipWriting final : public ZipWriting {
public:
    explicit LibZipWriting(zip_t* zip)
        : m_zip(zip)
    {
    }
    ~LibZipWriting() override
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    LibZipWriting(const LibZipWriting&) = delete;
    LibZipWriting& operator=(const LibZipWriting&) = delete;

    Added addFile(const std::string& entry, const std::string& source, std::int64_t mtime, std::uint32_t mode) override
    {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* data = zip_source_file_create(source.c_str(), 0, -1, &error);
        if (!data) {
            std::string reason = zip_error_strerror(&error);
            zip_error_fini(&error);
            return { Added::Failure::read, std::move(reason) };
        }
        const zip_int64_t index = zip_file_add(m_zip, entry.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            return { Added::Failure::add, lastError() };
        }
        const zip_uint32_t attributes = zip_uint32_t(S_IFREG | (mode & 07777)) << 16;
        if (zip_file_set_mtime(m_zip, zip_uint64_t(index), time_t(mtime), 0) < 0
            || zip_file_set_external_attributes(m_zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, attributes) < 0)
            return { Added::Failure::describe, lastError() };
        // The zip's own time counts in steps of two seconds; the extended
        // timestamp keeps the whole seconds for readers that know it.
        const auto seconds = std::uint32_t(mtime);
        const zip_uint8_t stamp[5] = { 1, zip_uint8_t(seconds), zip_uint8_t(seconds >> 8), zip_uint8_t(seconds >> 16),
            zip_uint8_t(seconds >> 24) };
        if (zip_file_extra_field_set(m_zip, zip_uint64_t(index), 0x5455, ZIP_EXTRA_FIELD_NEW, stamp, sizeof stamp,
                ZIP_FL_LOCAL | ZIP_FL_CENTRAL)
            < 0)
            return { Added::Failure::describe, lastError() };
        return {};
    }

    std::string close() override
    {
        if (zip_close(m_zip) < 0)
            return lastError();
        m_zip = nullptr;
        return {};
    }

private:
    std::string lastError() const { return zip_strerror(m_zip); }

    zip_t* m_zip = nullptr;
};

class LibZipEntryReading final : public ZipEntryReading {
public:
    explicit LibZipEntryReading(zip_file_t* file)
        : m_file(file)
    {
    }
    ~LibZipEntryReading() override
    {
        if (m_file)
            zip_fclose(m_file);
    }
    LibZipEntryReading(const LibZipEntryReading&) = delete;
    LibZipEntryReading& operator=(const LibZipEntryReading&) = delete;

    std::int64_t read(char* buffer, std::int64_t size) override
    {
        return zip_fread(m_file, buffer, zip_uint64_t(size));
    }

    bool close() override
    {
        const int result = zip_fclose(m_file);
        m_file = nullptr;
        return result == 0;
    }

private:
    zip_file_t* m_file = nullptr;
};

class LibZipReading final : public ZipReading {
public:
    explicit LibZipReading(zip_t* zip)
        : m_zip(zip)
    {
    }
    ~LibZipReading() override { zip_discard(m_zip); }
    LibZipReading(const LibZipReading&) = delete;
    LibZipReading& operator=(const LibZipReading&) = delete;

    std::int64_t entryCount() const override { return zip_get_num_entries(m_zip, 0); }

    std::optional<std::string> entryName(std::int64_t index) const override
    {
        const char* raw = zip_get_name(m_zip, zip_uint64_t(index), ZIP_FL_ENC_GUESS);
        if (!raw)
            return std::nullopt;
        return std::string(raw);
    }

    bool isPlainFile(std::int64_t index) const override
    {
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(m_zip, zip_uint64_t(index), 0, &system, &attributes) < 0)
            return false;
        if (system != ZIP_OPSYS_UNIX)
            return true;
        const mode_t type = mode_t(attributes >> 16) & S_IFMT;
        return type == 0 || type == S_IFREG;
    }

    std::unique_ptr<ZipEntryReading> openEntry(std::int64_t index) override
    {
        zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file)
            return nullptr;
        return std::make_unique<LibZipEntryReading>(file);
    }

private:
    zip_t* m_zip = nullptr;
};

} // namespace

std::unique_ptr<ZipWriting> LibZipArchivePlugin::create(const std::string& path, std::string& reason) const
{
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_error_t failure;
        zip_error_init_with_code(&failure, error);
        reason = zip_error_strerror(&failure);
        zip_error_fini(&failure);
        return nullptr;
    }
    return std::make_unique<LibZipWriting>(zip);
}

std::unique_ptr<ZipReading> LibZipArchivePlugin::open(const std::string& path) const
{
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!zip)
        return nullptr;
    return std::make_unique<LibZipReading>(zip);
}

} // namespace vantorel
