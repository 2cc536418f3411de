#pragma once

// Writes that nobody awaits (the optimistic notifiers) hand their future here:
// a failure is logged as "Uncaught async error" and the app goes on.

#include "store/db/DatabaseError.h"

#include <QCoreApplication>
#include <QFuture>
#include <QFutureWatcher>
#include <QString>

#include <exception>

namespace vantorel {

void logUncaughtAsyncError(const QString& error);

template <class T> void reportAsyncErrors(QFuture<T> future)
{
    auto* watcher = new QFutureWatcher<T>(QCoreApplication::instance());
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher] {
        watcher->deleteLater();
        try {
            watcher->future().waitForFinished();
        } catch (const db::DatabaseError& error) {
            logUncaughtAsyncError(error.message());
        } catch (const std::exception& error) {
            logUncaughtAsyncError(QString::fromUtf8(error.what()));
        }
    });
    watcher->setFuture(future);
}

} // namespace vantorel
