#pragma once

// The pure steps of the profile operations: new records, unique labels and the
// list step of a store.

#include "model/profile/Profile.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vantorel {

// A new record with the defaults of a new profile and a fresh time-ordered id.
Profile newProfile(const std::optional<QString>& label = std::nullopt, const QString& url = {});
// As newProfile with a given id (tests, callers that have one).
Profile newProfileWithId(qint64 id, const std::optional<QString>& label = std::nullopt, const QString& url = {});

// "Home" → "Home(1)", "Home(9)" → "Home(10)", "Home (1)" → "Home (2)".
QString nextNumberedLabel(const QString& label);
// The label as given when no other profile carries it (compared trimmed, a
// blank label as the id); else the next free numbered form.
QString uniqueProfileLabel(const QList<Profile>& list, const QString& label, qint64 id);
// The new list and the profile as stored in it: a known id keeps its place,
// a new one goes to the end; the label is made unique.
std::pair<QList<Profile>, Profile> putProfileIntoList(const QList<Profile>& list, const Profile& profile);
std::optional<Profile> findProfileById(const QList<Profile>& list, std::optional<qint64> id);

} // namespace vantorel
