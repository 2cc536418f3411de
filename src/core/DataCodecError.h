#pragma once

#include <stdexcept>
#include <string>

namespace vantorel {

// Why an encrypted file could not be written or read.
class DataCodecError final : public std::runtime_error {
public:
    enum class Kind {
        KeyNotInitialized, // no key, or not 32 bytes
        BodyTooShort,      // starts with the magic but cannot hold nonce and tag
        Authentication,    // the tag does not verify: damaged, or another key
        Crypto,            // the cipher itself failed
    };

    DataCodecError(Kind kind, const std::string& message)
        : std::runtime_error(message)
        , m_kind(kind)
    {
    }

    Kind kind() const noexcept { return m_kind; }

private:
    Kind m_kind;
};

} // namespace vantorel
