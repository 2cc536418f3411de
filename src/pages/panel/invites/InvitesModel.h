#pragma once

#include "account/InviteOverview.h"
#include "account/PanelAppConfig.h"
#include "components/OverlayStack.h"
#include "pages/panel/PanelPageModel.h"
#include "pages/panel/invites/CommissionLogListModel.h"
#include "pages/panel/invites/CommissionSheetModel.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace vantorel {

class AccountApi;

// The "Invite Friends" page: the overview, the invite codes with their link,
// the commission actions (transfer and withdrawal sheets) and the paged
// commission records. The config and invite data load when the page opens;
// the records when their tab first shows. Of overlapping record fetches only
// the newest applies, and the pager steps from the newest page asked for.
class InvitesModel : public vantorel::PanelPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(InvitesModel)
    Q_PROPERTY(int tabIndex READ tabIndex NOTIFY tabIndexChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)
    Q_PROPERTY(QString currencySymbol READ currencySymbol NOTIFY overviewChanged)
    Q_PROPERTY(QString invitedUsersText READ invitedUsersText NOTIFY overviewChanged)
    Q_PROPERTY(QString commissionRateText READ commissionRateText NOTIFY overviewChanged)
    Q_PROPERTY(QString pendingCommissionText READ pendingCommissionText NOTIFY overviewChanged)
    Q_PROPERTY(QString totalCommissionText READ totalCommissionText NOTIFY overviewChanged)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY overviewChanged)
    Q_PROPERTY(QStringList codes READ codes NOTIFY overviewChanged)
    Q_PROPERTY(QString selectedCode READ selectedCode NOTIFY selectedCodeChanged)
    Q_PROPERTY(QString inviteLink READ inviteLink NOTIFY selectedCodeChanged)
    Q_PROPERTY(bool generatingCode READ generatingCode NOTIFY generatingCodeChanged)
    Q_PROPERTY(bool withdrawalHidden READ withdrawalHidden NOTIFY configChanged)
    Q_PROPERTY(QStringList withdrawMethods READ withdrawMethods NOTIFY configChanged)
    Q_PROPERTY(vantorel::CommissionLogListModel* records READ records CONSTANT)
    Q_PROPERTY(bool recordsLoading READ recordsLoading NOTIFY recordsChanged)
    Q_PROPERTY(int recordsPage READ recordsPage NOTIFY recordsChanged)
    Q_PROPERTY(int recordsTotal READ recordsTotal NOTIFY recordsChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY recordsChanged)
    Q_PROPERTY(bool canPageBack READ canPageBack NOTIFY recordsChanged)
    Q_PROPERTY(bool canPageForward READ canPageForward NOTIFY recordsChanged)
    // How long a tap on a code waits for a second one.
    Q_PROPERTY(int doubleTapInterval READ doubleTapInterval CONSTANT)

public:
    explicit InvitesModel(QObject* parent = nullptr);
    ~InvitesModel() override;

    int tabIndex() const { return m_tabIndex; }
    bool loading() const { return m_loading; }
    QString errorText() const { return m_errorText; }
    QString currencySymbol() const { return m_currencySymbol; }
    const std::optional<InviteOverview>& overview() const { return m_overview; }
    QString invitedUsersText() const;
    QString commissionRateText() const;
    QString pendingCommissionText() const;
    QString totalCommissionText() const;
    QString balanceText() const;
    QStringList codes() const { return m_overview ? m_overview->codes : QStringList(); }
    QString selectedCode() const { return m_selectedCode; }
    QString inviteLink() const;
    bool generatingCode() const { return m_generatingCode; }
    bool withdrawalHidden() const { return m_withdrawalHidden; }
    QStringList withdrawMethods() const { return m_withdrawMethods; }
    QString token() const { return m_token; }
    CommissionLogListModel* records() { return &m_records; }
    bool recordsLoading() const { return m_recordsLoading; }
    int recordsPage() const { return m_shownPage; }
    int recordsTotal() const { return int(m_recordsTotal); }
    int totalPages() const;
    bool canPageBack() const { return m_requestedPage > 1; }
    bool canPageForward() const { return m_requestedPage < totalPages(); }
    static int doubleTapInterval();
    // Where the sheets open; the app-wide stack when none.
    void setSheetStack(OverlayStack* stack) { m_sheetStack = stack; }

    // The refresh button (nothing while loading) and Retry.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadInviteData(bool silent = false);
    Q_INVOKABLE void createInviteCode();
    Q_INVOKABLE void selectInviteCode(const QString& code);
    Q_INVOKABLE void copyInviteCode(const QString& code);
    Q_INVOKABLE void copyInviteLink();
    // A tab tap: the page view animates there.
    Q_INVOKABLE void selectTab(int index);
    // The page view came to rest on a page (a swipe).
    Q_INVOKABLE void pageChanged(int index);
    // Where a swipe that ended at the position (in pages) with the velocity goes.
    Q_INVOKABLE void swipeEnded(double position, double velocity);
    // A wheel or trackpad scroll of the page view paused at the position (in
    // pages): the view rests on the nearest page.
    Q_INVOKABLE void scrollEnded(double position);
    Q_INVOKABLE void fetchCommissionLogs(int page = 1);
    Q_INVOKABLE void previousRecordsPage();
    Q_INVOKABLE void nextRecordsPage();
    Q_INVOKABLE void openWithdrawSheet();
    Q_INVOKABLE void openTransferSheet();

    // The submits of the sheets.
    void requestWithdraw(CommissionSheetModel* sheet);
    void requestTransfer(CommissionSheetModel* sheet);

    QCoro::Task<void> load(bool silent);
    QCoro::Task<void> generateCode();
    QCoro::Task<void> loadRecords(int page);
    QCoro::Task<void> sendWithdraw(QPointer<CommissionSheetModel> sheet);
    QCoro::Task<void> sendTransfer(QPointer<CommissionSheetModel> sheet);

    // A sheet's request and what its answer shows; a success closes the sheet.
    struct SheetRequest {
        std::function<QCoro::Task<Json>(AccountApi&)> send;
        QString successText;
        QString failedText;
        QString context;
        // The balances reload quietly after a success.
        bool reloadAfter = false;
    };
    QCoro::Task<void> submitSheet(QPointer<CommissionSheetModel> sheet, SheetRequest request);

    static constexpr int kRecordsPageSize = 10;
    static constexpr int kMaxRecordsPages = 9999;

Q_SIGNALS:
    void tabIndexChanged();
    void loadingChanged();
    void errorTextChanged();
    void overviewChanged();
    void selectedCodeChanged();
    void generatingCodeChanged();
    void configChanged();
    void recordsChanged();
    // The page view moves to the page: over 300 ms when animated.
    void pageRequested(int index, bool animated);

protected:
    void started() override;

private:
    void setLoading(bool loading);
    void setErrorText(const QString& text);
    void setGeneratingCode(bool generating);
    void setRecordsLoading(bool loading);
    void applyConfig(const std::optional<PanelAppConfig>& config);
    void setWithdrawMethods(const Json& value);
    void showTab(int index, bool animated);
    void openSheet(CommissionSheetModel::Kind kind);

    int m_tabIndex = 0;
    bool m_loading = true;
    QString m_errorText;
    std::optional<InviteOverview> m_overview;
    QString m_currencySymbol = QStringLiteral("¥");
    QString m_token;
    QString m_linkBase;
    QString m_selectedCode;
    bool m_generatingCode = false;
    bool m_withdrawalHidden = false;
    QStringList m_withdrawMethods;
    quint64 m_loadGeneration = 0;

    CommissionLogListModel m_records;
    bool m_recordsLoading = false;
    int m_shownPage = 1;
    int m_requestedPage = 1;
    qint64 m_recordsTotal = 0;
    quint64 m_recordsGeneration = 0;

    QPointer<OverlayStack> m_sheetStack;
};

} // namespace vantorel
