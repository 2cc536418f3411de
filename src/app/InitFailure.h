#pragma once

#include <QObject>
#include <QString>

namespace vantorel {

// The text that the init-failure screen copies for a report.
QString initFailureDetails(const QString& error, const QString& stackTrace);

// Puts the details of one failure on the clipboard when the screen asks.
class InitFailureCopy final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InitFailureCopy)
public:
    InitFailureCopy(QString error, QString stackTrace, QObject* parent = nullptr);
    ~InitFailureCopy() override;

public Q_SLOTS:
    void copy();

private:
    QString m_error;
    QString m_stackTrace;
};

} // namespace vantorel
