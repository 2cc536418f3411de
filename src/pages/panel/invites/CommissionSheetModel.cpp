/*
 * Keeps what the user enters in a sheet and hands a submission to the page. The page reads the
 * fields, raises the submitting flag for the length of the request, and on success closes the
 * sheet through its route.
 */
#include "pages/panel/invites/CommissionSheetModel.h"

#include "components/OverlayRoute.h"
#include "pages/panel/invites/InviteHelpers.h"
#include "pages/panel/invites/InvitesModel.h"

namespace vantorel {

// The methods are declared before the selected one, so the first is picked from the filled list;
// an empty list gives an empty selection.
CommissionSheetModel::CommissionSheetModel(Kind kind, InvitesModel* page, QStringList methods, QString currencySymbol,
    double availableBalance, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_page(page)
    , m_methods(std::move(methods))
    , m_selectedMethod(m_methods.value(0))
    , m_currencySymbol(std::move(currencySymbol))
    , m_availableBalance(availableBalance)
{
}

void CommissionSheetModel::setAccount(const QString& account)
{
    if (m_account == account)
        return;
    m_account = account;
    Q_EMIT accountChanged();
}

void CommissionSheetModel::setAmount(const QString& amount)
{
    if (m_amount == amount)
        return;
    m_amount = amount;
    Q_EMIT amountChanged();
}

QString CommissionSheetModel::availableBalanceText() const
{
    return formatAmount(m_currencySymbol, m_availableBalance);
}

void CommissionSheetModel::setSubmitting(bool submitting)
{
    if (m_submitting == submitting)
        return;
    m_submitting = submitting;
    Q_EMIT submittingChanged();
}

void CommissionSheetModel::close()
{
    // The route pointer clears itself when the route is destroyed, so a late close does nothing.
    if (m_route)
        m_route->close();
}

void CommissionSheetModel::selectMethod(const QString& method)
{
    if (m_submitting || method == m_selectedMethod || !m_methods.contains(method))
        return;
    m_selectedMethod = method;
    Q_EMIT selectedMethodChanged();
}

void CommissionSheetModel::submit()
{
    // The page can be gone before the sheet is.
    if (m_submitting || !m_page)
        return;
    if (m_kind == Kind::Withdraw)
        m_page->requestWithdraw(this);
    else
        m_page->requestTransfer(this);
}

} // namespace vantorel
