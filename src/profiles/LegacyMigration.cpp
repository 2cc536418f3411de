/*
 * Converts a version 0 state map into current settings, table rows and files. One Converter serves
 * one run: it renames settings inside the map, then reads scripts, global rules and profiles in
 * that order, handing out a numeric id for each text id through the shared m_ids table. The order
 * matters because profiles refer to scripts and rules by their old ids, which resolve only if
 * already in the table. A value of the wrong kind raises JsonError and ends the run, while some
 * incomplete list entries are merely skipped.
 */
#include "profiles/LegacyMigration.h"

#include "common/AppPaths.h"
#include "common/SnowflakeGenerator.h"
#include "model/DateTime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace vantorel {

namespace {

const char* const kRecord = "legacy data";

QString textOf(const Json& json)
{
    return QString::fromStdString(json.get<std::string>());
}

// A key holding null is treated like a missing key, so callers test one pointer for both. The
// pointer refers into the map and is good only while that element stays in place.
const Json* member(const Json& map, const char* key)
{
    const auto it = map.find(key);
    return it == map.end() || it->is_null() ? nullptr : &*it;
}

// A map where one is required, else a type error naming the key.
Json& requireMap(Json& json, const char* key)
{
    if (!json.is_object())
        throw JsonError(QStringLiteral("a map is required"), QString::fromUtf8(kRecord), QString::fromUtf8(key));
    return json;
}

// Unlike a missing key, which the callers accept, a value of another kind is an error.
const Json& requireList(const Json& json, const char* key)
{
    if (!json.is_array())
        throw JsonError(QStringLiteral("a list is required"), QString::fromUtf8(kRecord), QString::fromUtf8(key));
    return json;
}

// Raises for a missing, null or non-text value, whereas optionalText returns none in the same
// cases.
QString requireText(const Json& map, const char* key)
{
    const Json* value = map.is_object() ? member(map, key) : nullptr;
    if (!value || !value->is_string())
        throw JsonError(QStringLiteral("a text is required"), QString::fromUtf8(kRecord), QString::fromUtf8(key));
    return textOf(*value);
}

std::optional<QString> optionalText(const Json& map, const char* key)
{
    const Json* value = member(map, key);
    if (!value || !value->is_string())
        return std::nullopt;
    return textOf(*value);
}

// Holds the state of a single conversion. The id table and rule lists fill up as the steps run and
// are never reset, so a second run on the same object would mix two backups.
class Converter {
public:
    Converter(const QString& sourceDir, const QString& targetDir, FileTexts texts, IdSource newId)
        : m_source(sourceDir)
        , m_target(targetDir)
        , m_texts(std::move(texts))
        , m_newId(std::move(newId))
    {
    }

    // The map is taken by value because it is edited in place and then becomes the settings map of
    // the result.
    MigrationData run(Json map)
    {
        requireMap(map, "config");
        migrateSettings(map);
        MigrationData data;
        migrateScripts(map, data);
        migrateGlobalRules(map, data);
        migrateProfiles(map, data);
        // Has to wait for migrateProfiles, which collects the added rules. Global rules g1 and g2
        // with one added rule a1 give g1, g2, a1.
        data.rules = m_globalRules + m_addedRules;
        // m_ids also holds script and rule ids, so the second set proves that the text names a
        // profile. An id found only among the scripts gives null.
        if (const std::optional<QString> current = optionalText(map, "currentProfileId");
            current && m_ids.contains(*current) && m_profileIds.contains(*current))
            map["currentProfileId"] = m_ids.value(*current);
        else
            map["currentProfileId"] = nullptr;
        data.configMap = fromJson<OrderedMap<QString, AnyValue>>(map);
        return data;
    }

private:
    // The same text gives the same number throughout the run, which is what keeps references
    // between the lists intact. A new number is drawn only on first sight.
    qint64 idFor(const QString& legacy)
    {
        const auto it = m_ids.constFind(legacy);
        if (it != m_ids.constEnd())
            return *it;
        const qint64 id = m_newId();
        m_ids.insert(legacy, id);
        return id;
    }

    // Writes the current keys beside the old ones, which stay in the map. Where an old key is
    // absent, a current key of that setting is erased or set to null, so a value already stored
    // under it is not carried over.
    static void migrateSettings(Json& map)
    {
        // The on/off switch was a separate top-level key, so it is folded into the access map as
        // "enable" before that map is copied into vpnProps. With isAccessControl true,
        // vpnProps.accessControl ends up with enable true; with no switch, enable is null.
        if (Json* access = const_cast<Json*>(member(map, "accessControl"))) {
            requireMap(*access, "accessControl");
            const Json* enabled = member(map, "isAccessControl");
            (*access)["enable"] = enabled ? *enabled : Json();
            if (Json* vpn = const_cast<Json*>(member(map, "vpnProps")))
                requireMap(*vpn, "vpnProps")["accessControl"] = *access;
        }
        // Runs after the copy above, so a top-level accessControl wins over one already inside
        // vpnProps. Without a top-level one, the map's own value is used.
        if (Json* vpn = const_cast<Json*>(member(map, "vpnProps"))) {
            requireMap(*vpn, "vpnProps");
            const Json* access = member(*vpn, "accessControl");
            (*vpn)["accessControlProps"] = access ? *access : Json();
        }
        if (const Json* dav = member(map, "dav"))
            map["davProps"] = *dav;
        else
            map.erase("davProps");
        // Starting from an empty object means appSettingProps is written even when nothing was
        // stored; it then holds just a null restoreStrategy.
        Json appSetting = Json::object();
        if (const Json* stored = member(map, "appSetting"))
            appSetting = *stored;
        requireMap(appSetting, "appSetting");
        const Json* strategy = member(appSetting, "recoveryStrategy");
        appSetting["restoreStrategy"] = strategy ? *strategy : Json();
        map["appSettingProps"] = appSetting;
        if (const Json* style = member(map, "proxiesStyle"))
            map["proxiesStyleProps"] = *style;
        else
            map.erase("proxiesStyleProps");
    }

    void migrateScripts(const Json& map, MigrationData& data)
    {
        const Json* scripts = member(map, "scripts");
        // An empty list counts as missing here, so the scripts are then looked for under
        // scriptProps.
        if (!scripts || (scripts->is_array() && scripts->empty())) {
            scripts = nullptr;
            if (const Json* props = member(map, "scriptProps")) {
                if (!props->is_object())
                    throw JsonError(
                        QStringLiteral("a map is required"), QString::fromUtf8(kRecord), QStringLiteral("scriptProps"));
                scripts = member(*props, "scripts");
            }
        }
        if (!scripts)
            return;
        for (const Json& item : requireList(*scripts, "scripts")) {
            const std::optional<QString> id = item.is_object() ? optionalText(item, "id") : std::nullopt;
            const std::optional<QString> content = item.is_object() ? optionalText(item, "content") : std::nullopt;
            const std::optional<QString> label = item.is_object() ? optionalText(item, "label") : std::nullopt;
            // An incomplete script is skipped before idFor is called. Its old id stays unknown,
            // and a profile that names it gets a null scriptId.
            if (!id || !content || !label)
                continue;
            Script script;
            script.id = idFor(*id);
            script.label = *label;
            script.lastUpdateTime = DateTime::now();
            // The path is made of the new numeric id, whatever the legacy one was.
            writeTextFile(QDir(m_target).filePath(QStringLiteral("scripts/%1.js").arg(script.id)), *content);
            data.scripts.append(script);
        }
    }

    // The text id is swapped for the number in the JSON itself, before Rule::fromJson reads it.
    // The rule is a copy, so the source list keeps its old ids.
    Rule readRule(Json rule)
    {
        const QString legacy = requireText(requireMap(rule, "rules"), "id");
        rule["id"] = idFor(legacy);
        return Rule::fromJson(rule);
    }

    void migrateGlobalRules(const Json& map, MigrationData& data)
    {
        const Json* rules = member(map, "rules");
        if (!rules)
            return;
        for (const Json& item : requireList(*rules, "rules")) {
            const Rule rule = readRule(item);
            m_globalRules.append(rule);
            // A link without a profile id or scene marks the rule as global rather than tied to
            // one profile.
            data.links.append(ProfileRuleLink { std::nullopt, rule.id, std::nullopt, std::nullopt });
        }
    }

    // Turns the nested overwrite map into links, plus scriptId and overwriteType on the profile.
    // Added rules come before disabled ids, so a profile can also disable a rule it adds itself.
    void migrateOverwrite(Json& profile, qint64 profileId, const Json& overwrite, MigrationData& data)
    {
        if (!overwrite.is_object())
            throw JsonError(
                QStringLiteral("a map is required"), QString::fromUtf8(kRecord), QStringLiteral("overwrite"));
        if (const Json* standard = member(overwrite, "standardOverwrite")) {
            if (!standard->is_object())
                throw JsonError(QStringLiteral("a map is required"), QString::fromUtf8(kRecord),
                    QStringLiteral("standardOverwrite"));
            if (const Json* added = member(*standard, "addedRules")) {
                for (const Json& item : requireList(*added, "addedRules")) {
                    const Rule rule = readRule(item);
                    m_addedRules.append(rule);
                    data.links.append(ProfileRuleLink { profileId, rule.id, RuleScene::added, std::nullopt });
                }
            }
            if (const Json* disabled = member(*standard, "disabledRuleIds")) {
                for (const Json& item : requireList(*disabled, "disabledRuleIds")) {
                    if (!item.is_string())
                        throw JsonError(QStringLiteral("a text is required"), QString::fromUtf8(kRecord),
                            QStringLiteral("disabledRuleIds"));
                    // Looked up without creating an id: a disabled id that matches nothing
                    // converted so far is dropped, since a link to it would point at no row.
                    const auto it = m_ids.constFind(textOf(item));
                    if (it != m_ids.constEnd())
                        data.links.append(ProfileRuleLink { profileId, *it, RuleScene::disabled, std::nullopt });
                }
            }
        }
        if (const Json* script = member(overwrite, "scriptOverwrite")) {
            const std::optional<QString> legacy
                = script->is_object() ? optionalText(*script, "scriptId") : std::nullopt;
            // A script that was not converted leaves null, not the old text id. Without a
            // scriptOverwrite map, scriptId isn't touched at all.
            if (legacy && m_ids.contains(*legacy))
                profile["scriptId"] = m_ids.value(*legacy);
            else
                profile["scriptId"] = nullptr;
        }
        const Json* type = member(overwrite, "type");
        profile["overwriteType"] = type ? *type : Json();
    }

    void migrateProfiles(const Json& map, MigrationData& data)
    {
        const Json* profiles = member(map, "profiles");
        if (!profiles)
            return;
        // Each profile is copied, as its id and overwrite fields are rewritten before
        // Profile::fromJson reads it. Entries without a text id are skipped.
        for (Json item : requireList(*profiles, "profiles")) {
            const std::optional<QString> legacy = item.is_object() ? optionalText(item, "id") : std::nullopt;
            if (!legacy)
                continue;
            const qint64 id = idFor(*legacy);
            m_profileIds.insert(*legacy);
            item["id"] = id;
            if (const Json* overwrite = member(item, "overwrite")) {
                // migrateOverwrite adds keys to the item while it reads the overwrite, so it reads
                // from a copy and not from inside the object being changed.
                const Json copy = *overwrite;
                migrateOverwrite(item, id, copy, data);
            }
            // An id that could leave the profiles folder keeps its row but brings no file.
            if (isSafeLegacyId(*legacy)) {
                copyFileIfExists(
                    QDir(m_source).filePath(QStringLiteral("profiles/") + *legacy + QStringLiteral(".yaml")),
                    QDir(m_target).filePath(QStringLiteral("profiles/%1.yaml").arg(id)), m_texts);
            }
            data.profiles.append(Profile::fromJson(item));
        }
    }

    QString m_source;
    QString m_target;
    FileTexts m_texts;
    IdSource m_newId;
    QHash<QString, qint64> m_ids;
    QSet<QString> m_profileIds;
    QList<Rule> m_globalRules;
    QList<Rule> m_addedRules;
};

} // namespace

bool isSafeLegacyId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

// Raises FileError with the caller's wording when the copy fails.
void copyFileIfExists(const QString& source, const QString& target, const FileTexts& texts)
{
    const QFileInfo info(source);
    if (!info.isFile())
        return;
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy refuses to overwrite an existing file, so the target has to go first.
    QFile::remove(target);
    // Passing both paths in one arg call fills the placeholders in a single pass, so a "%2" inside
    // a file name is not replaced.
    if (!QFile::copy(source, target))
        throw FileError(texts.cannotCopy.arg(source, target).toStdString());
}

MigrationData migrateLegacyBackup(
    Json map, const QString& sourceDir, const QString& targetDir, const FileTexts& texts, IdSource newId)
{
    // The default argument is an empty function, and calling that would throw, so the generator is
    // put in before the Converter gets it.
    if (!newId)
        newId = [] { return nextSnowflakeId(); };
    return Converter(sourceDir, targetDir, texts, std::move(newId)).run(std::move(map));
}

std::function<MigrationData(OrderedMap<QString, AnyValue>, QString, QString)> legacyDataConverter(FileTexts texts)
{
    // The texts are moved into the closure because it is called after this function has returned.
    return [texts = std::move(texts)](OrderedMap<QString, AnyValue> map, QString sourceDir, QString targetDir) {
        return migrateLegacyBackup(toJson(map), sourceDir, targetDir, texts);
    };
}

} // namespace vantorel
