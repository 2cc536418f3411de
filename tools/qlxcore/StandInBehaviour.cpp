#include "StandInBehaviour.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace vantorel::qlxcore {

StandInBehaviour StandInBehaviour::read(const QStringList& files)
{
    StandInBehaviour behaviour;
    for (const QString& path : files) {
        QFile file(path);
        if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
        for (const QString& line : lines) {
            const QStringList words = line.simplified().split(u' ', Qt::SkipEmptyParts);
            if (words.size() < 2)
                continue;
            Rule rule;
            if (words[0] == u"silent"_s)
                rule.kind = Kind::silent;
            else if (words[0] == u"slow"_s && words.size() >= 3)
                rule = {Kind::slow, words[2].toInt()};
            else if (words[0] == u"crash"_s)
                rule.kind = Kind::crash;
            else if (words[0] == u"badutf8"_s)
                rule.kind = Kind::badUtf8;
            else
                continue;
            behaviour.m_rules.insert(words[1], rule);
        }
    }
    return behaviour;
}

} // namespace vantorel::qlxcore
