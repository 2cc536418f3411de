#include "store/Preferences.h"

#include "common/AppPaths.h"
#include "common/DebugLogFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vantorel {

namespace {

std::unique_ptr<Preferences>& appInstance()
{
    static std::unique_ptr<Preferences> instance;
    return instance;
}

} // namespace

Preferences::Preferences(QString filePath)
    : m_filePath(std::move(filePath))
{
    load();
}

Preferences& Preferences::instance()
{
    auto& instance = appInstance();
    if (!instance)
        instance = std::make_unique<Preferences>(AppPaths::instance().getPreferencesFilePath());
    return *instance;
}

void Preferences::resetInstance(std::unique_ptr<Preferences> preferences)
{
    appInstance() = std::move(preferences);
}

void Preferences::load()
{
    if (m_filePath.isEmpty())
        return;
    QFile file(m_filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadError = QStringLiteral("cannot open %1: %2").arg(m_filePath, file.errorString());
        return;
    }
    const QByteArray bytes = file.readAll();
    try {
        Json parsed = json::parse(bytes);
        if (!parsed.is_object())
            throw JsonError(QStringLiteral("not a JSON object"));
        m_values = std::move(parsed);
    } catch (const JsonError& error) {
        m_loadError = QStringLiteral("cannot read %1: %2").arg(m_filePath, QString::fromUtf8(error.what()));
    }
    if (m_loadError)
        logError(QStringLiteral("[config] preferences unreadable"), *m_loadError);
}

void Preferences::throwIfUnreadable() const
{
    if (m_loadError)
        throw PreferencesError(m_loadError->toStdString());
}

bool Preferences::contains(const QString& key) const
{
    throwIfUnreadable();
    const auto it = m_values.find(json::toStdString(key));
    return it != m_values.end() && !it->is_null();
}

QStringList Preferences::keys() const
{
    throwIfUnreadable();
    QStringList result;
    for (auto it = m_values.begin(); it != m_values.end(); ++it)
        result << json::toQString(it.key());
    return result;
}

std::optional<Json> Preferences::value(const QString& key) const
{
    throwIfUnreadable();
    const auto it = m_values.find(json::toStdString(key));
    if (it == m_values.end() || it->is_null())
        return std::nullopt;
    return std::optional<Json>(std::in_place, *it);
}

std::optional<QString> Preferences::getString(const QString& key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (!v->is_string())
        throw PreferencesError(QStringLiteral("preference \"%1\" is not a text").arg(key).toStdString());
    return json::toQString(v->get<std::string>());
}

std::optional<qint64> Preferences::getInt(const QString& key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    if (!v->is_number_integer())
        throw PreferencesError(QStringLiteral("preference \"%1\" is not an integer").arg(key).toStdString());
    return v->get<qint64>();
}

bool Preferences::setValue(const QString& key, Json value)
{
    if (m_loadError)
        return false;
    Json next = m_values;
    next[json::toStdString(key)] = std::move(value);
    return save(next);
}

bool Preferences::remove(const QString& key)
{
    if (m_loadError)
        return false;
    const std::string name = json::toStdString(key);
    if (!m_values.contains(name))
        return true;
    Json next = m_values;
    next.erase(name);
    return save(next);
}

bool Preferences::save(const Json& next)
{
    if (m_filePath.isEmpty()) {
        m_values = next;
        return true;
    }
    const QString folder = QFileInfo(m_filePath).absolutePath();
    if (!QDir().mkpath(folder)) {
        logWarning(QStringLiteral("[config] preferences save failed: cannot create ") + folder);
        return false;
    }
    QSaveFile file(m_filePath);
    // Never fall back to writing the old file in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        logWarning(QStringLiteral("[config] preferences save failed: ") + file.errorString());
        return false;
    }
    const QByteArray bytes = json::dumpUtf8(next, 2);
    if (file.write(bytes) != bytes.size()) {
        logWarning(QStringLiteral("[config] preferences save failed: ") + file.errorString());
        file.cancelWriting();
        return false;
    }
    if (m_beforeCommit) {
        try {
            m_beforeCommit();
        } catch (...) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        logWarning(QStringLiteral("[config] preferences save failed: ") + file.errorString());
        return false;
    }
    m_values = next;
    return true;
}

} // namespace vantorel
