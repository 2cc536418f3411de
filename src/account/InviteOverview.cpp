/*
 * Reads the decoded invite answer in one pass, gathering the codes first and then the counters and
 * amounts, with 0 passed as the fallback for the numbers.
 */
#include "account/InviteOverview.h"

#include "account/AnswerRecords.h"

namespace vantorel {

namespace {

QString codeText(const Json& entry)
{
    if (entry.is_null())
        return {};
    if (entry.is_object())
        return answerrecord::textMember(entry, "code", QString());
    return answerrecord::textForm(entry);
}

} // namespace

InviteOverview inviteCodeFromJson(const Json& answer)
{
    using namespace answerrecord;
    requireObject(answer, QStringLiteral("Invite answer"));
    InviteOverview overview;
    const auto codes = answer.find("codes");
    if (codes != answer.end() && codes->is_array()) {
        for (const Json& entry : *codes) {
            const QString code = codeText(entry);
            if (!code.isEmpty())
                overview.codes.append(code);
        }
    }
    const QString code = textMember(answer, "code", QString());
    // A single code that the list already holds keeps its place there; otherwise it goes to the
    // front, so codes B, C and a code A give A, B, C.
    if (!code.isEmpty() && !overview.codes.contains(code))
        overview.codes.prepend(code);
    overview.invitedUsers = integerMember(answer, "invite_users", 0);
    overview.commissionRate = numberMember(answer, "invite_commission_rate", 0);
    // This amount and the two below arrive in hundredths: 1250 becomes 12.5. The rate above is not
    // divided.
    overview.pendingCommission = numberMember(answer, "invite_uncheck_commission_balance", 0) / 100;
    overview.totalCommission = numberMember(answer, "invite_get_amount", 0) / 100;
    overview.commissionBalance = numberMember(answer, "invite_commission_balance", 0) / 100;
    return overview;
}

} // namespace vantorel
