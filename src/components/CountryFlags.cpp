#include "components/CountryFlags.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace vantorel {

QString flagAssetFor(const QString& countryCode)
{
    // Only two ASCII letters reach the resource path, so no code names
    // another file.
    if (countryCode.size() != 2)
        return {};
    for (QChar unit : countryCode) {
        if (!(unit >= u'a' && unit <= u'z') && !(unit >= u'A' && unit <= u'Z'))
            return {};
    }
    const QString path = u":/qt/qml/Vantorel/Components/flags/"_s + countryCode.toLower() + u".png"_s;
    return QFile::exists(path) ? u"qrc"_s + path : QString();
}

} // namespace vantorel
