/*
 * Edits five ports as text and writes them to the configuration only once all of them pass. Texts
 * and errors are parallel arrays in one fixed field order, which the labels, the check and the
 * final write share. Each edit stores the text and checks that field, while submitting checks
 * every field again before it writes and closes. Resetting skips the texts and writes the defaults
 * directly after a confirmation.
 */
#include "pages/settings/PortsDialogModel.h"

#include "components/Dialogs.h"
#include "components/Validation.h"
#include "l10n/AppLocalizations.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"

#include <QPointer>

namespace vantorel {

namespace {

// Parses base 10 after trimming, so " 7890 " gives 7890. Empty text, "80a", "80.5" and numbers too
// large for 64 bits give none.
std::optional<qint64> portNumber(const QString& text)
{
    bool ok = false;
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

} // namespace

PortsDialogModel::PortsDialogModel(AppController& controller, QObject* parent)
    : DialogModel(parent)
    , m_controller(&controller)
{
    setTitle(heading());
    // Labels and heading are looked up on each read, so passing the signal on is enough to have
    // them shown in the new language.
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &PortsDialogModel::languageChanged);
    const ClashConfig& config = controller.container().patchClashConfigProvider.value();
    // The order here must match the labels and the indexes used in submit. The errors stay empty,
    // so the dialog opens without messages.
    m_texts = { QString::number(config.mixedPort), QString::number(config.port), QString::number(config.socksPort),
        QString::number(config.redirPort), QString::number(config.tproxyPort) };
}

PortsDialogModel::~PortsDialogModel() = default;

QUrl PortsDialogModel::view() const
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Vantorel/Pages/Settings/PortsDialog.qml"));
}

void PortsDialogModel::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    Q_EMIT expandedChanged();
}

QString PortsDialogModel::heading() const
{
    return l10n::AppLocalizations::current().port();
}

QStringList PortsDialogModel::labels() const
{
    const auto l10n = l10n::AppLocalizations::current();
    return { l10n.mixedPort(), l10n.port(), l10n.socksPort(), l10n.redirPort(), l10n.tproxyPort() };
}

QStringList PortsDialogModel::texts() const
{
    return QStringList(m_texts.cbegin(), m_texts.cend());
}

QStringList PortsDialogModel::errors() const
{
    return QStringList(m_errors.cbegin(), m_errors.cend());
}

// The field index must be within 0..4; edit checks it and submit loops over that range. The first
// failing rule decides the message.
std::optional<QString> PortsDialogModel::validatePortField(int field, const std::array<QString, kFieldCount>& texts)
{
    const auto l10n = l10n::AppLocalizations::current();
    const QString labels[kFieldCount]
        = { l10n.mixedPort(), l10n.port(), l10n.socksPort(), l10n.redirPort(), l10n.tproxyPort() };
    const QString& label = labels[field];
    const QString& text = texts[field];
    if (text.isEmpty())
        return validation::emptyTip(label);
    const std::optional<qint64> number = portNumber(text);
    if (!number)
        return validation::numberTip(label);
    // 0 turns an extra listener off (what Reset stores); the mixed port is always on.
    const bool off = field != 0 && *number == 0;
    // Both bounds are allowed: 1024 and 49151 pass, 1023 and 49152 fail. A 0 fails in field 0 but
    // passes in fields 1 to 4.
    if (!off && (*number < 1024 || *number > 49151))
        return validation::portTip(label);
    if (off)
        return std::nullopt;
    for (int other = 0; other < kFieldCount; ++other) {
        // Numbers are compared, not texts, so "07890" clashes with "7890". A field that does not
        // parse gives none and never equals the number at hand.
        if (other != field && portNumber(texts[other]) == number)
            return l10n.portConflictTip();
    }
    return std::nullopt;
}

void PortsDialogModel::edit(int field, const QString& text)
{
    if (field < 0 || field >= kFieldCount || m_texts[field] == text)
        return;
    // The text is stored first because the check reads it from the array.
    m_texts[field] = text;
    Q_EMIT portTextsChanged();
    setError(field, validatePortField(field, m_texts).value_or(QString()));
}

void PortsDialogModel::toggleExpanded()
{
    setExpanded(!m_expanded);
}

void PortsDialogModel::submit()
{
    if (closed())
        return;
    bool valid = true;
    bool hiddenFailed = false;
    // The loop goes on after a failure so that every field gets its own message, and a field that
    // now passes has its old one cleared.
    for (int field = 0; field < kFieldCount; ++field) {
        const std::optional<QString> error = validatePortField(field, m_texts);
        setError(field, error.value_or(QString()));
        if (error) {
            valid = false;
            hiddenFailed = hiddenFailed || (field > 0 && !m_expanded);
        }
    }
    // A hidden field that fails shows itself with its message.
    if (hiddenFailed)
        setExpanded(true);
    if (!valid)
        return;
    std::array<qint64, kFieldCount> ports {};
    // Every text has passed the check by now, so each parse holds a value and can be dereferenced.
    for (int field = 0; field < kFieldCount; ++field)
        ports[field] = *portNumber(m_texts[field]);
    // The lambda refers to the local array, so it has to run before this method returns.
    m_controller->container().patchClashConfigProvider.updateStateUnlessNull(
        [&ports](const ClashConfig& config) -> std::optional<ClashConfig> {
            ClashConfig copy = config;
            copy.mixedPort = ports[0];
            copy.port = ports[1];
            copy.socksPort = ports[2];
            copy.redirPort = ports[3];
            copy.tproxyPort = ports[4];
            return copy;
        });
    finish(QVariant(true));
}

void PortsDialogModel::reset()
{
    resetPorts();
}

QCoro::Task<> PortsDialogModel::resetPorts()
{
    QPointer<PortsDialogModel> self(this);
    // The controller is copied out because the dialog can be destroyed while the question is open;
    // a confirmed reset is still written then.
    AppController* controller = m_controller;
    const QString tip = l10n::AppLocalizations::current().resetTip();
    QCoro::Task<std::optional<bool>> asked = showMessageDialog(tip);
    const std::optional<bool> confirmed = co_await std::move(asked);
    // Both a "no" and a question closed without an answer end here.
    if (confirmed != std::optional<bool>(true))
        co_return;
    controller->container().patchClashConfigProvider.updateStateUnlessNull(
        [](const ClashConfig& config) -> std::optional<ClashConfig> {
            ClashConfig copy = config;
            // The mixed port cannot be 0 like the others, so it takes the value of a
            // default-constructed configuration.
            copy.mixedPort = ClashConfig {}.mixedPort;
            copy.port = 0;
            copy.socksPort = 0;
            copy.redirPort = 0;
            copy.tproxyPort = 0;
            return copy;
        });
    if (self && !self->closed())
        self->finish(QVariant(true));
}

void PortsDialogModel::setError(int field, const QString& error)
{
    if (m_errors[field] == error)
        return;
    m_errors[field] = error;
    Q_EMIT errorsChanged();
}

} // namespace vantorel
