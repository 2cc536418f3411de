#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace vantorel::l10n {

// "zh-cn" and "zh_cn" give "zh_CN", "en-us" gives "en_US": the part after the
// first "-" or "_" is upper-cased when it has at most three characters and is
// joined to the first part with "_". A name without a separator stays as it is.
QString canonicalLocaleName(const QString& name);

// The part before the first "-" or "_", in lower case: "en_US" gives "en".
QString languagePartOf(const QString& name);

// The first of the name itself, its canonical form and its language part that
// the test accepts.
std::optional<QString> matchLocaleName(const QString& name, const std::function<bool(const QString&)>& accepts);

} // namespace vantorel::l10n
