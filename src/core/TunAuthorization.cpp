/*
 * Gives the core executable the ownership and setuid bit that TUN needs, and settles which TUN
 * state is in force. The file's owner and mode are read first; only if they fall short does an
 * administrator prompt run, after which they are read again. The outcome either sets the TUN state
 * through the hooks or restarts the core.
 */
#include "core/TunAuthorization.h"

#include "common/CommandRunner.h"
#include "common/DebugLogFile.h"
#include "common/Formatting.h"

#include <QCoroFuture>

#include <stdexcept>

namespace vantorel {

namespace {

// Run as root by the administrator prompt's shell: never looked up on a PATH.
const QString kChown = QStringLiteral("/usr/sbin/chown");
const QString kChmod = QStringLiteral("/bin/chmod");

QString appleScriptString(const QString& text)
{
    QString escaped = text;
    // Backslashes are doubled before quotes are escaped; the other order would double the
    // backslashes just added. So a"b becomes "a\"b".
    escaped.replace(u'\\', QStringLiteral("\\\\"));
    escaped.replace(u'"', QStringLiteral("\\\""));
    return u'"' % escaped % u'"';
}

QCoro::Task<CommandResult> runTool(QString tool, QStringList arguments)
{
    QFuture<CommandResult> future = CommandRunner::run(tool, arguments);
    CommandResult result = co_await future;
    // Only a failure to start throws; a non-zero exit comes back in the result for the caller to
    // judge.
    if (!result.started)
        throw std::runtime_error(QString(tool % u": " % result.error).toStdString());
    co_return result;
}

} // namespace

TunAuthorization::TunAuthorization(QString corePath, TunAuthorizationHooks hooks)
    : m_corePath(std::move(corePath))
    , m_hooks(std::move(hooks))
{
}

QString TunAuthorization::administratorScript(const QString& corePath)
{
    const QString path = shellQuote(corePath);
    // Ownership changes first, since chown can clear the setuid bit, and && keeps chmod from
    // running when chown failed.
    const QString command = kChown % u" root:admin " % path % u" && " % kChmod % u" +sx " % path;
    return u"do shell script " % appleScriptString(command) % u" with administrator privileges";
}

QCoro::Task<bool> TunAuthorization::isCoreAuthorized()
{
    // Arguments are built apart from the co_await: GCC 12 miscompiles a braced list inside it.
    QStringList arguments{QStringLiteral("-f"), QStringLiteral("%Su:%Sg %Sp"), m_corePath};
    const CommandResult result = co_await runTool(QStringLiteral("stat"), std::move(arguments));
    const QString owner = result.standardOutput.trimmed();
    // "root:admin -rwsr-xr-x": the setuid bit must sit on the owner's triple,
    // not merely appear somewhere in the permissions.
    const QStringList fields = owner.split(u' ', Qt::SkipEmptyParts);
    // The first character is the file type, so mid(1, 3) takes "rws" from "-rwsr-xr-x". A capital
    // S, setuid without execute, does not match, and empty output yields no fields and so false.
    co_return fields.size() == 2 && fields[0] == u"root:admin" && fields[1].mid(1, 3) == u"rws";
}

QCoro::Task<AuthorizeCode> TunAuthorization::requestCoreAuthorization()
{
    if (co_await isCoreAuthorized())
        co_return AuthorizeCode::none;
    QStringList arguments{QStringLiteral("-e"), administratorScript(m_corePath)};
    const CommandResult result = co_await runTool(QStringLiteral("osascript"), std::move(arguments));
    if (!result.succeeded())
        co_return AuthorizeCode::error;
    // A prompt that ended well but left the executable unchanged is no success.
    co_return co_await isCoreAuthorized() ? AuthorizeCode::success : AuthorizeCode::error;
}

QCoro::Task<Result<bool>> TunAuthorization::authorizeCore(bool wanted, bool startSession)
{
    if (wanted && !m_hooks.realTunEnabled()) {
        logEvent(QStringLiteral("TUN"), QStringLiteral("enable requested"));
        // Starts as error so that a throw takes the same path as a refusal.
        AuthorizeCode code = AuthorizeCode::error;
        try {
            code = co_await requestCoreAuthorization();
        } catch (const std::exception& error) {
            logError(QStringLiteral("TUN authorizeCore threw"), QString::fromUtf8(error.what()));
        }
        switch (code) {
        case AuthorizeCode::error:
            logWarning(QStringLiteral("[TUN] authorize denied/failed → 关闭网卡模式，内核以非 TUN 启动"));
            m_hooks.switchStoredTunOff();
            wanted = false;
            break;
        case AuthorizeCode::success:
            logEvent(QStringLiteral("TUN"), QStringLiteral("authorize success"));
            // Returns without setting the TUN state: the apply after the restart comes through
            // here again, finds the core authorised and sets it then.
            co_await m_hooks.restartCore(startSession);
            co_return Result<bool>::error(QString());
        case AuthorizeCode::none:
            break;
        }
    }
    m_hooks.setRealTunEnabled(wanted);
    co_return Result<bool>::success(wanted);
}

} // namespace vantorel
