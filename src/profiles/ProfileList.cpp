/*
 * Builds and rearranges profile records without touching state, database or files: each function
 * works on its arguments and returns new values. Storing goes through putProfileIntoList, which
 * asks uniqueProfileLabel for a label, and that in turn steps through nextNumberedLabel until
 * nothing in the list matches.
 */
#include "profiles/ProfileList.h"

#include "common/SnowflakeGenerator.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vantorel {

namespace {

// Decimal text plus one, however many digits it has.
QString incremented(QString digits)
{
    // Adds with carry from the last digit: "199" turns to "100" from the right and stops at the 1,
    // giving "200".
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != u'9') {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = u'0';
    }
    // Reached only when every digit was 9, so "99" has become "00" and now gets its leading 1:
    // "100". Working on text means a long number cannot overflow.
    return u'1' + digits;
}

} // namespace

Profile newProfileWithId(qint64 id, const std::optional<QString>& label, const QString& url)
{
    Profile profile;
    profile.id = id;
    profile.label = label.value_or(QString());
    profile.url = url;
    // 86400 seconds are 24 × 60 × 60, one day.
    profile.autoUpdateDuration = Duration::fromSeconds(86400);
    profile.autoUpdate = true;
    profile.overwriteType = OverwriteType::standard;
    return profile;
}

Profile newProfile(const std::optional<QString>& label, const QString& url)
{
    return newProfileWithId(nextSnowflakeId(), label, url);
}

QString nextNumberedLabel(const QString& label)
{
    static const QRegularExpression numbered(u"\\(([0-9]+)\\)$"_s);
    const QRegularExpressionMatch match = numbered.match(label);
    if (!match.hasMatch())
        return label + u"(1)";
    return label.left(match.capturedStart(0)) + u'(' + incremented(match.captured(1)) + u')';
}

QString uniqueProfileLabel(const QList<Profile>& list, const QString& label, qint64 id)
{
    QString current = label;
    for (;;) {
        const QString trimmed = current.trimmed();
        const QString candidate = trimmed.isEmpty() ? QString::number(id) : trimmed;
        // The profile's own entry is left out, so storing it again does not renumber its label.
        const bool taken = std::any_of(list.cbegin(), list.cend(),
            [&](const Profile& other) { return other.id != id && other.label == candidate; });
        if (!taken)
            return current;
        // With "Home" and "Home(1)" taken, "Home" goes to "Home(1)" and then to "Home(2)", which
        // is returned.
        current = nextNumberedLabel(candidate);
    }
}

std::pair<QList<Profile>, Profile> putProfileIntoList(const QList<Profile>& list, const Profile& profile)
{
    QList<Profile> next = list;
    // Found in the old list and used below as an index, since an iterator of one list cannot
    // address its copy.
    const auto position = std::find_if(
        list.cbegin(), list.cend(), [&](const Profile& other) { return other.id == profile.id; });
    Profile stored = profile;
    stored.label = uniqueProfileLabel(list, profile.label, profile.id);
    if (position == list.cend())
        next.append(stored);
    else
        next[position - list.cbegin()] = stored;
    return {std::move(next), std::move(stored)};
}

std::optional<Profile> findProfileById(const QList<Profile>& list, std::optional<qint64> id)
{
    if (!id)
        return std::nullopt;
    for (const Profile& profile : list) {
        if (profile.id == *id)
            return profile;
    }
    return std::nullopt;
}

} // namespace vantorel
