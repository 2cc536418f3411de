#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace vantorel::validation {

// A field rule: the error text for a value, or none when it passes.
using Validator = std::function<std::optional<QString>(const QString&)>;

// True when the text starts with http://, https:// or ftp:// (case-sensitive).
bool validateUrl(const QString& text);
// True when it starts with http:// or https:// (case-sensitive): an address
// a profile can be downloaded from.
bool validateWebUrl(const QString& text);

// The shared messages, each with the field's label first.
QString emptyTip(const QString& label);
QString urlTip(const QString& label);
QString numberTip(const QString& label);
QString portTip(const QString& label);
QString existsTip(const QString& label);

// Empty gives emptyTip, a text that is not a URL urlTip, both for `value`.
std::optional<QString> validateUrlField(const QString& text);

} // namespace vantorel::validation
