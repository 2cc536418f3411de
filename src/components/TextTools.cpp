/*
 * Formats strings for QML without keeping any state: emoji markup through the rich text helpers,
 * and a usage line through the traffic and date formatters.
 */
#include "components/TextTools.h"

#include "common/Formatting.h"
#include "components/RichText.h"
#include "components/Theme.h"
#include "l10n/AppLocalizations.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

TextTools::TextTools(QObject* parent)
    : QObject(parent)
{
}

QString TextTools::emojiHtml(const QString& text) const
{
    return richtext::emojiToHtml(richtext::splitEmoji(text), Theme::emojiFont());
}

QString TextTools::usageText(double upload, double download, double total, double expire) const
{
    // A negative total also gives an empty line.
    if (total <= 0)
        return {};
    const QString used = toTrafficShow(upload + download).show();
    const QString all = toTrafficShow(total).show();
    // The expiry counts seconds since the epoch, with fractions dropped; 0 stands for no expiry.
    const QString expiry = expire != 0
        ? formatDateStamp(QDateTime::fromSecsSinceEpoch(qint64(expire)))
        : l10n::AppLocalizations::current().infiniteTime();
    return used + u" / "_s + all + u" · "_s + expiry;
}

} // namespace vantorel
