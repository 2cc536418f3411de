#pragma once

#include <QString>

#include <stdexcept>

namespace vantorel {

// A profile operation that failed with a text for the user: a network failure
// as the subscription download words it, or the core's answer to a rejected
// configuration.
class ProfileError final : public std::runtime_error {
public:
    explicit ProfileError(const QString& text)
        : std::runtime_error(text.toStdString())
        , m_text(text)
    {
    }

    const QString& text() const noexcept { return m_text; }

private:
    QString m_text;
};

// The text to show for any exception a profile operation raised.
inline QString errorText(const std::exception& error)
{
    if (const auto* profile = dynamic_cast<const ProfileError*>(&error))
        return profile->text();
    return QString::fromUtf8(error.what());
}

} // namespace vantorel
