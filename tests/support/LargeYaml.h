#pragma once

#include <QString>

namespace vantorel::test {

// A deterministic proxy configuration of about the given size: a key block,
// then one six-line entry per proxy under "proxies:".
inline QString makeLargeYaml(qsizetype bytes)
{
    using namespace Qt::Literals::StringLiterals;
    QString text = u"mixed-port: 7890\nproxies:\n"_s;
    for (int i = 0; text.size() < bytes; ++i) {
        text += u"  - name: \"node-"_s + QString::number(i) + u"\"\n    type: ss\n    server: 10.0."_s
            + QString::number(i % 250) + u'.' + QString::number(i % 200) + u"\n    port: "_s
            + QString::number(1000 + i % 5000) + u"\n    cipher: aes-128-gcm # default\n    udp: true\n"_s;
    }
    return text;
}

} // namespace vantorel::test
