#pragma once

#include <QNetworkInformation>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace vantorel {

// While it is shown, reports each new list of connectivity results of the
// platform ("wifi", "ethernet", "mobile", "bluetooth", "other" or "none");
// a list equal to the last one is dropped. Its subscription ends with it.
// Not final: QML makes its creatable types by deriving from them.
class ConnectivityListener : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(ConnectivityListener)
    Q_PROPERTY(QStringList results READ results NOTIFY changed)

public:
    explicit ConnectivityListener(QQuickItem* parent = nullptr);

    QStringList results() const { return m_results; }

    static QStringList resultsFor(QNetworkInformation::Reachability reachability,
        QNetworkInformation::TransportMedium medium);

    // A list from the platform; reported when it differs from the last one.
    void report(const QStringList& results);

Q_SIGNALS:
    void changed(const QStringList& results);

protected:
    void componentComplete() override;

private:
    void readPlatform();

    QStringList m_results;
};

} // namespace vantorel
