/*
 * Derives the spellings under which a locale name is tried and offers them to the caller's test,
 * from the name as given down to the bare language. Both derived forms cut at the same first
 * separator.
 */
#include "l10n/LocaleNames.h"

namespace vantorel::l10n {

namespace {

qsizetype separatorIndex(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (name[i] == u'-' || name[i] == u'_')
            return i;
    }
    return -1;
}

} // namespace

QString canonicalLocaleName(const QString& name)
{
    const qsizetype separator = separatorIndex(name);
    if (separator < 0)
        return name;
    QString rest = name.mid(separator + 1);
    // The rest may hold several parts: "zh-Hans-CN" leaves "Hans-CN", which is too long to be
    // upper-cased, and gives "zh_Hans-CN".
    if (rest.size() <= 3)
        rest = rest.toUpper();
    return name.left(separator) + u'_' + rest;
}

QString languagePartOf(const QString& name)
{
    const qsizetype separator = separatorIndex(name);
    return (separator < 0 ? name : name.left(separator)).toLower();
}

std::optional<QString> matchLocaleName(const QString& name, const std::function<bool(const QString&)>& accepts)
{
    // Candidates can coincide: a refused "en" is tested three times.
    for (const QString& candidate : {name, canonicalLocaleName(name), languagePartOf(name)}) {
        if (accepts(candidate))
            return candidate;
    }
    return std::nullopt;
}

} // namespace vantorel::l10n
