/*
 * Joins an error and its stack trace under two headings and puts the text on the clipboard when
 * copy() is called.
 */
#include "app/InitFailure.h"

#include <QClipboard>
#include <QGuiApplication>

namespace vantorel {

QString initFailureDetails(const QString& error, const QString& stackTrace)
{
    return QStringLiteral("=== ERROR ===\n") + error + QStringLiteral("\n\n=== STACK TRACE ===\n") + stackTrace;
}

InitFailureCopy::InitFailureCopy(QString error, QString stackTrace, QObject* parent)
    : QObject(parent)
    , m_error(std::move(error))
    , m_stackTrace(std::move(stackTrace))
{
}

InitFailureCopy::~InitFailureCopy() = default;

void InitFailureCopy::copy()
{
    // With no clipboard at hand, copy() does nothing.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(initFailureDetails(m_error, m_stackTrace));
}

} // namespace vantorel
