/*
 * Keeps the patch names of the group types in one table ordered like GroupType and uses it in both
 * directions, by index and by search; order statuses come from a range check followed by a cast.
 */
#include "model/Enums.h"

namespace vantorel {

namespace {
constexpr std::array<std::string_view, 5> kGroupTypePatchNames
    = { "select", "url-test", "fallback", "load-balance", "relay" };
}

QString groupTypePatchName(GroupType type)
{
    const auto name = kGroupTypePatchNames.at(size_t(type));
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

std::optional<GroupType> groupTypeFromPatchName(QStringView text)
{
    for (size_t i = 0; i < kGroupTypePatchNames.size(); ++i) {
        if (text == QLatin1String(kGroupTypePatchNames[i].data(), qsizetype(kGroupTypePatchNames[i].size())))
            return GroupType(i);
    }
    return std::nullopt;
}

OrderStatus orderStatusFromNumber(qint64 number)
{
    if (number >= 0 && number <= 4)
        return OrderStatus(number);
    return OrderStatus::unknown;
}

} // namespace vantorel
