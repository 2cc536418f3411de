#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

class InvitesModel;
class OverlayRoute;

// The state of an open withdrawal or transfer sheet, copied from the page
// when it opened; it goes with the sheet, while its request (the page's)
// runs to its end.
class CommissionSheetModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the invites page's model")
    Q_DISABLE_COPY_MOVE(CommissionSheetModel)
    Q_PROPERTY(QStringList methods READ methods CONSTANT)
    Q_PROPERTY(QString selectedMethod READ selectedMethod NOTIFY selectedMethodChanged)
    Q_PROPERTY(QString account READ account WRITE setAccount NOTIFY accountChanged)
    Q_PROPERTY(QString amount READ amount WRITE setAmount NOTIFY amountChanged)
    Q_PROPERTY(QString currencySymbol READ currencySymbol CONSTANT)
    Q_PROPERTY(double availableBalance READ availableBalance CONSTANT)
    Q_PROPERTY(QString availableBalanceText READ availableBalanceText CONSTANT)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)

public:
    enum class Kind { Withdraw, Transfer };

    CommissionSheetModel(Kind kind, InvitesModel* page, QStringList methods, QString currencySymbol,
        double availableBalance, QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    QStringList methods() const { return m_methods; }
    QString selectedMethod() const { return m_selectedMethod; }
    QString account() const { return m_account; }
    void setAccount(const QString& account);
    QString amount() const { return m_amount; }
    void setAmount(const QString& amount);
    QString currencySymbol() const { return m_currencySymbol; }
    double availableBalance() const { return m_availableBalance; }
    QString availableBalanceText() const;
    bool submitting() const { return m_submitting; }
    void setSubmitting(bool submitting);

    void setRoute(OverlayRoute* route) { m_route = route; }
    // Closes the sheet (it goes with its route).
    void close();

    // Taps are ignored while a submission runs.
    Q_INVOKABLE void selectMethod(const QString& method);
    Q_INVOKABLE void submit();

Q_SIGNALS:
    void selectedMethodChanged();
    void accountChanged();
    void amountChanged();
    void submittingChanged();

private:
    Kind m_kind;
    QPointer<InvitesModel> m_page;
    QStringList m_methods;
    QString m_selectedMethod;
    QString m_account;
    QString m_amount;
    QString m_currencySymbol;
    double m_availableBalance = 0;
    bool m_submitting = false;
    QPointer<OverlayRoute> m_route;
};

} // namespace vantorel
