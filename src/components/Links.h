#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace vantorel {

// Opens links from rich texts in the external browser; only http and https.
class Links final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_DISABLE_COPY_MOVE(Links)
public:
    using Opener = std::function<bool(const QUrl&)>;

    // Without an opener the desktop's URL handler is used.
    // Not default-constructible, so that QML asks create() for the instance.
    explicit Links(Opener opener, QObject* parent = nullptr);

    static Links* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);
    static void install(QQmlEngine& engine, Links* links);

    // Never fails towards the caller; a bad or non-web link opens nothing.
    Q_INVOKABLE bool openLinkText(const QString& text);

private:
    Opener m_opener;
};

} // namespace vantorel
