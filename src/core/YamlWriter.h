#pragma once

#include <QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace vantorel {

// A value that YAML cannot carry: binary data, or text that is not UTF-8.
class YamlError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the core's configuration as YAML: block style, two blanks of
// indentation, every text value in double quotes or as a literal block, keys
// plain unless a YAML 1.1 or 1.2 reader would take them for something else.
// What it writes reads back, with either kind of reader, as the same value.
// Stateless: one writer may serve any number of threads.
class YamlWriter final {
public:
    // The YAML text (UTF-8), ending in one line break. Throws YamlError.
    static std::string write(const nlohmann::ordered_json& value);
};

// Encodes the configuration in a background worker on a copy of it and
// answers the text. Throws YamlError when the value cannot be written.
QCoro::Task<QString> encodeToYaml(nlohmann::ordered_json config);

} // namespace vantorel
