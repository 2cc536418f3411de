#pragma once

#include <QMap>
#include <QString>

namespace vantorel::qlxcore {

// How tests bend the stand-in, one rule a line in a text file:
//   silent <method>        never answer it
//   slow <method> <ms>     answer it after a delay
//   crash <method>         abort on it
//   badutf8 <method>       answer it with bytes that are not UTF-8
// The file is the second argument, or "qlxcore-behaviour" in the home folder;
// it is read again before every request, so a test can change it on the fly.
class StandInBehaviour final {
public:
    enum class Kind { normal, silent, slow, crash, badUtf8 };
    struct Rule {
        Kind kind = Kind::normal;
        int delayMs = 0;
    };

    static StandInBehaviour read(const QStringList& files);
    Rule ruleFor(const QString& method) const { return m_rules.value(method); }

private:
    QMap<QString, Rule> m_rules;
};

} // namespace vantorel::qlxcore
