#pragma once

#include <QNetworkProxy>
#include <QQuickAsyncImageProvider>

#include <functional>

class QNetworkAccessManager;

namespace vantorel {

// Images named by profiles and the account service: data URIs, local files
// and http(s) addresses. Downloads go through the app's proxy choice, are kept
// in a file cache (a stale entry is shown while it is refreshed) and are
// abandoned beyond kMaxBytes; SVG answers are drawn as vector pictures.
// QML: source: "image://vantorel/" + encodeURIComponent(address)
class RemoteImageProvider final : public QQuickAsyncImageProvider {
public:
    static constexpr qint64 kMaxBytes = 4 * 1024 * 1024;
    using ProxyChoice = std::function<QNetworkProxy()>;

    // `proxy` answers the proxy to use now; without it, no proxy.
    explicit RemoteImageProvider(ProxyChoice proxy = {}, QString cacheDir = {});
    ~RemoteImageProvider() override;

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

    // Decodes image bytes (raster or, for SVG names, vector) at the requested size.
    static QImage decode(const QByteArray& bytes, bool svg, const QSize& requestedSize);

private:
    ProxyChoice m_proxy;
    QString m_cacheDir;
};

} // namespace vantorel
