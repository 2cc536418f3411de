/*
 * Writes and reads zip archives with libzip, and deflates data ahead of time with zlib. create
 * hands out a LibZipWriting whose addFile and addDeflated only register entries; the source files
 * are read when close writes the archive, so they must stay in place until then. deflate needs no
 * archive: its target file and checksum, with the uncompressed size, are what addDeflated takes,
 * and DeflatedSource passes those bytes on. open hands out a LibZipReading, which opens entries by
 * index. The handed-out objects own their libzip handles and release them when destroyed.
 */
#include "LibZipArchivePlugin.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

namespace vantorel {

namespace {

// zlib's own default: the library's is its slowest level, which took a backup
// of large profiles several seconds for a few per cent of size.
constexpr int kDeflateLevel = 6;

// The text of a libzip error, which is then let go.
std::string takeErrorText(zip_error_t& error)
{
    // Copied before the error is finished, since the text belongs to the error.
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    return reason;
}

// The bytes of a file deflated beforehand, handed to the archive unchanged:
// the stat names them deflated, so the library copies instead of compressing.
struct DeflatedSource {
    std::string path;
    // The length before deflating, while compressedSize is the length of the file at path; the
    // checksum is also that of the data before deflating.
    zip_uint64_t size = 0;
    zip_uint64_t compressedSize = 0;
    zip_uint32_t crc = 0;
    int fd = -1;
    zip_error_t error {};

    // libzip drives the source through this one function, with state being the object itself. A
    // failing command stores its reason in error and answers -1; ZIP_SOURCE_ERROR then hands the
    // reason over.
    static zip_int64_t callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        auto* self = static_cast<DeflatedSource*>(state);
        switch (command) {
        case ZIP_SOURCE_OPEN:
            // Opened only when the library starts to read, so many registered entries do not each
            // hold a descriptor.
            self->fd = ::open(self->path.c_str(), O_RDONLY | O_CLOEXEC);
            if (self->fd < 0) {
                zip_error_set(&self->error, ZIP_ER_OPEN, errno);
                return -1;
            }
            return 0;
        case ZIP_SOURCE_READ:
            for (;;) {
                const ssize_t got = ::read(self->fd, data, length);
                if (got < 0 && errno == EINTR)
                    continue;
                if (got < 0) {
                    zip_error_set(&self->error, ZIP_ER_READ, errno);
                    return -1;
                }
                // The number of bytes read, which may be fewer than asked for; 0 is the end of the
                // file.
                return got;
            }
        case ZIP_SOURCE_CLOSE:
            ::close(self->fd);
            self->fd = -1;
            return 0;
        case ZIP_SOURCE_STAT: {
            // Checks that the buffer is large enough for the structure and sets the error if not.
            auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &self->error);
            if (!stat)
                return -1;
            zip_stat_init(stat);
            stat->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC
                | ZIP_STAT_ENCRYPTION_METHOD;
            stat->size = self->size;
            stat->comp_size = self->compressedSize;
            stat->comp_method = ZIP_CM_DEFLATE;
            stat->crc = self->crc;
            stat->encryption_method = ZIP_EM_NONE;
            return sizeof(*stat);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&self->error, data, length);
        case ZIP_SOURCE_FREE:
            // The last command the source gets: it closes a descriptor left open and deletes the
            // object, which must not be touched afterwards.
            if (self->fd >= 0)
                ::close(self->fd);
            zip_error_fini(&self->error);
            delete self;
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            // The commands answered above, ended by -1. Seeking is not among them, so the library
            // reads the file from front to back.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            zip_error_set(&self->error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};

// Repeats until everything is written, because write may take only part of the data; an
// interrupted call is tried again. A size of 0 succeeds without a call.
bool writeWhole(int fd, const unsigned char* data, std::size_t size)
{
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

class LibZipWriting final : public ZipWriting {
public:
    explicit LibZipWriting(zip_t* zip)
        : m_zip(zip)
    {
    }
    // Without a successful close the archive is dropped and its entries are never written.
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
        // From offset 0, with -1 standing for the rest of the file.
        zip_source_t* data = zip_source_file_create(source.c_str(), 0, -1, &error);
        if (!data)
            return { Added::Failure::read, takeErrorText(error) };
        const zip_int64_t index = addSource(entry, data);
        if (index < 0)
            return { Added::Failure::add, lastError() };
        // The entry is already registered here, so a failure from this point on does not take it
        // out of the archive again.
        if (zip_set_file_compression(m_zip, zip_uint64_t(index), ZIP_CM_DEFLATE, kDeflateLevel) < 0)
            return { Added::Failure::describe, lastError() };
        return describe(index, mtime, mode);
    }

    Added addDeflated(const std::string& entry, const std::string& source, std::uint64_t size, std::uint32_t crc,
        std::int64_t mtime, std::uint32_t mode) override
    {
        // The size of the deflated file as it is now; the file must not change between this call
        // and close.
        struct stat info { };
        if (::stat(source.c_str(), &info) != 0)
            return { Added::Failure::read, std::strerror(errno) };
        auto* state = new DeflatedSource;
        state->path = source;
        state->size = size;
        state->compressedSize = zip_uint64_t(info.st_size);
        state->crc = crc;
        zip_error_init(&state->error);
        zip_error_t error;
        zip_error_init(&error);
        // On success the source owns state and deletes it through ZIP_SOURCE_FREE; on failure no
        // source exists, so state is deleted by hand.
        zip_source_t* data = zip_source_function_create(&DeflatedSource::callback, state, &error);
        if (!data) {
            zip_error_fini(&state->error);
            delete state;
            return { Added::Failure::read, takeErrorText(error) };
        }
        const zip_int64_t index = addSource(entry, data);
        if (index < 0)
            return { Added::Failure::add, lastError() };
        return describe(index, mtime, mode);
    }

    std::string close() override
    {
        // After a failure libzip keeps the archive open: m_zip stays set, for the error text and
        // for the destructor to discard. Success frees it, hence the null.
        if (zip_close(m_zip) < 0)
            return lastError();
        m_zip = nullptr;
        return {};
    }

private:
    // The entry's index, or -1 with the source freed: the archive took it only
    // on success.
    zip_int64_t addSource(const std::string& entry, zip_source_t* data)
    {
        const zip_int64_t index = zip_file_add(m_zip, entry.c_str(), data, ZIP_FL_ENC_UTF_8);
        // For a deflated entry this also runs ZIP_SOURCE_FREE and so deletes its DeflatedSource.
        if (index < 0)
            zip_source_free(data);
        return index;
    }

    Added describe(zip_int64_t index, std::int64_t mtime, std::uint32_t mode)
    {
        // Unix keeps the file mode in the upper 16 bits: mode 0644 becomes 0100644 with the
        // regular-file type, which is 0x81A4, and is stored as 0x81A40000.
        const zip_uint32_t attributes = zip_uint32_t(S_IFREG | (mode & 07777)) << 16;
        if (zip_file_set_mtime(m_zip, zip_uint64_t(index), time_t(mtime), 0) < 0
            || zip_file_set_external_attributes(m_zip, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, attributes) < 0)
            return { Added::Failure::describe, lastError() };
        // The zip's own time counts in steps of two seconds; the extended
        // timestamp keeps the whole seconds for readers that know it.
        const auto seconds = std::uint32_t(mtime);
        // A flag byte saying that the modification time follows, then the seconds with the lowest
        // byte first: 0x01020304 gives 1, 4, 3, 2, 1.
        const zip_uint8_t stamp[5] = { 1, zip_uint8_t(seconds), zip_uint8_t(seconds >> 8), zip_uint8_t(seconds >> 16),
            zip_uint8_t(seconds >> 24) };
        if (zip_file_extra_field_set(m_zip, zip_uint64_t(index), 0x5455, ZIP_EXTRA_FIELD_NEW, stamp, sizeof stamp,
                ZIP_FL_LOCAL | ZIP_FL_CENTRAL)
            < 0)
            return { Added::Failure::describe, lastError() };
        return {};
    }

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
        // The number of bytes read, 0 at the end of the entry and -1 on an error.
        return zip_fread(m_file, buffer, zip_uint64_t(size));
    }

    bool close() override
    {
        // The handle is gone whatever the result, so it is forgotten at once and the destructor
        // does not close it again. A nonzero result is an error.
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
    // Nothing was changed, so the archive is discarded rather than closed.
    ~LibZipReading() override { zip_discard(m_zip); }
    LibZipReading(const LibZipReading&) = delete;
    LibZipReading& operator=(const LibZipReading&) = delete;

    std::int64_t entryCount() const override { return zip_get_num_entries(m_zip, 0); }

    std::optional<std::string> entryName(std::int64_t index) const override
    {
        // The name comes as UTF-8, converted if the library guesses another encoding; null, as for
        // an index out of range, becomes nullopt.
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
        // Only entries marked as Unix have their upper half read as a file mode.
        if (system != ZIP_OPSYS_UNIX)
            return true;
        // A symbolic link with mode 0120777 is stored as 0xA1FF0000; shifted and masked it leaves
        // 0xA000, which is not S_IFREG, so the answer is false. Type 0 means that the mode names
        // no type and counts as a plain file.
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
    // An existing file's entries are ignored; the new content reaches the path only in close.
    zip_t* zip = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_error_t failure;
        zip_error_init_with_code(&failure, error);
        reason = takeErrorText(failure);
        return nullptr;
    }
    return std::make_unique<LibZipWriting>(zip);
}

// Answers an empty text on success, otherwise the reason. crc covers the data before deflating and
// counts only when the text is empty.
std::string LibZipArchivePlugin::deflate(
    const char* data, std::int64_t size, const std::string& target, std::uint32_t& crc) const
{
    // O_NOFOLLOW makes the call fail if target is a symbolic link; a file made here is readable
    // and writable by its owner alone.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::strerror(errno);
    z_stream stream {};
    // Negative window bits: the raw stream a zip entry holds, no zlib header.
    if (deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        ::close(fd);
        return "cannot start deflating";
    }
    // zlib counts in unsigned ints: large inputs go in pieces.
    constexpr std::int64_t kPiece = std::int64_t(1) << 30;
    std::vector<unsigned char> out(256 * 1024);
    uLong sum = crc32(0L, Z_NULL, 0);
    std::string failure;
    std::int64_t offset = 0;
    int flush = Z_NO_FLUSH;
    // The piece that reaches the end is deflated with Z_FINISH: 2.5 GiB go as 1, 1 and 0.5 GiB,
    // the third finishing. With size 0 a single empty pass still writes a complete, empty stream.
    while (failure.empty() && flush != Z_FINISH) {
        const std::int64_t piece = std::min(kPiece, size - offset);
        const auto* in = reinterpret_cast<const Bytef*>(data + offset);
        sum = crc32(sum, in, uInt(piece));
        stream.next_in = const_cast<Bytef*>(in);
        stream.avail_in = uInt(piece);
        offset += piece;
        flush = offset >= size ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            // The leading colons pick zlib's function over this method of the same name.
            const int result = ::deflate(&stream, flush);
            // Z_BUF_ERROR is no failure: it only says that this call had nothing left to do, as
            // after output that exactly filled the buffer.
            if (result == Z_STREAM_ERROR) {
                failure = "deflating failed";
                break;
            }
            // The buffer's size less the room left is what this call produced. A full buffer may
            // mean that more is waiting, so the loop goes on until some room remains.
            if (!writeWhole(fd, out.data(), out.size() - stream.avail_out)) {
                failure = std::strerror(errno);
                break;
            }
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    // close can report a write error that came late; an earlier failure keeps its own text.
    if (::close(fd) != 0 && failure.empty())
        failure = std::strerror(errno);
    crc = std::uint32_t(sum);
    return failure;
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
