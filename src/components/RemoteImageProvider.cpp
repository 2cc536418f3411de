/*
 * Loads images asynchronously for QML. requestImageResponse() returns a response at once and fills
 * it later from a data URI, a file or a download. The three paths share decode(), where a null
 * image means failure, and each ends in finish() or fail(), which emit finished(). Downloads are
 * set up in a call queued to the response's thread, and their network objects are children of the
 * response.
 */
#include "components/RemoteImageProvider.h"

#include "components/RichText.h"

#include <QFile>
#include <QImageReader>
#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QThread>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

namespace {

// Carries one result to the engine. The image or error is stored before finished() is emitted,
// because the receiver reads it in answer to that signal.
class RemoteImageResponse final : public QQuickImageResponse {
public:
    void finish(QImage image)
    {
        m_image = std::move(image);
        Q_EMIT finished();
    }
    void fail(const QString& error)
    {
        m_error = error;
        Q_EMIT finished();
    }
    QQuickTextureFactory* textureFactory() const override { return QQuickTextureFactory::textureFactoryForImage(m_image); }
    QString errorString() const override { return m_error; }
    void cancel() override
    {
        // Aborting makes the reply emit its own finished(), so a cancelled download still ends
        // through fail(). Without a live reply there is nothing to stop, and the queued result
        // arrives as usual.
        if (m_reply)
            m_reply->abort();
    }
    void setReply(QNetworkReply* reply) { m_reply = reply; }

private:
    QImage m_image;
    QString m_error;
    // Becomes null when the reply is deleted after its download, so a late cancel() does not touch
    // it.
    QPointer<QNetworkReply> m_reply;
};

} // namespace

RemoteImageProvider::RemoteImageProvider(ProxyChoice proxy, QString cacheDir)
    : m_proxy(std::move(proxy))
    , m_cacheDir(cacheDir.isEmpty()
              ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/images"_s
              : std::move(cacheDir))
{
}

RemoteImageProvider::~RemoteImageProvider() = default;

QImage RemoteImageProvider::decode(const QByteArray& bytes, bool svg, const QSize& requestedSize)
{
    if (bytes.size() > kMaxBytes)
        return {};
    if (svg) {
        if (bytes.size() > richtext::kMaxSvgBytes)
            return {};
        QSvgRenderer renderer(bytes);
        if (!renderer.isValid())
            return {};
        // A size such as (100, 0) is valid but empty, so it falls back to 64 by 64, as a missing
        // size does.
        const QSize size = requestedSize.isValid() && !requestedSize.isEmpty() ? requestedSize : QSize(64, 64);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels; without the fill they would show wherever the drawing
        // leaves gaps.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        return image;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    // The reader opens the buffer itself and reads the size from the header before any pixels are
    // decoded. The product below is computed in 64 bits so that a huge claimed size cannot
    // overflow: 5000 by 4000 is 20,000,000, above the limit of 16,777,216, and is refused.
    QImageReader reader(&buffer);
    // A tiny file can claim a huge picture; refuse to allocate one.
    if (reader.size().isValid() && qint64(reader.size().width()) * reader.size().height() > 4096LL * 4096LL)
        return {};
    // The aspect ratio is kept: a 4000 by 3000 picture requested at 200 by 200 is read at 200 by
    // 150.
    if (requestedSize.isValid() && !requestedSize.isEmpty() && reader.size().isValid())
        reader.setScaledSize(reader.size().scaled(requestedSize, Qt::KeepAspectRatio));
    return reader.read();
}

QQuickImageResponse* RemoteImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize)
{
    auto* response = new RemoteImageResponse;
    const QString source = QUrl::fromPercentEncoding(id.toUtf8());
    // The query is cut off before the suffix test, so "icon.svg?v=2" still counts as SVG.
    const bool svg = source.section(u'?', 0, 0).endsWith(u".svg"_s, Qt::CaseInsensitive);
    const QUrl url(source);
    const QString scheme = url.scheme().toLower();

    if (source.startsWith(u"data:"_s)) {
        const auto bytes = richtext::decodeDataUriImage(source);
        const QImage image = bytes ? decode(*bytes, source.contains(u"svg"_s), requestedSize) : QImage();
        // Queued, so finished() is emitted only after this method has returned and the caller
        // could connect to it.
        QMetaObject::invokeMethod(response, [response, image] {
            if (image.isNull())
                response->fail(u"undecodable data URI"_s);
            else
                response->finish(image);
        }, Qt::QueuedConnection);
        return response;
    }
    if (scheme != u"http"_s && scheme != u"https"_s) {
        // Plain paths come here as well as file URLs. A Windows path such as "C:/a.png" parses
        // with the scheme "c", so it is opened from the source text.
        QFile file(url.isLocalFile() ? url.toLocalFile() : source);
        QImage image;
        // The size is tested before opening, so an oversized file is not read into memory.
        if (file.size() <= kMaxBytes && file.open(QIODevice::ReadOnly))
            image = decode(file.readAll(), svg, requestedSize);
        QMetaObject::invokeMethod(response, [response, image] {
            if (image.isNull())
                response->fail(u"unreadable image file"_s);
            else
                response->finish(image);
        }, Qt::QueuedConnection);
        return response;
    }

    // The provider runs on the engine's image thread; the download lives on
    // the response's thread with its own manager.
    const QNetworkProxy proxy = m_proxy ? m_proxy() : QNetworkProxy(QNetworkProxy::NoProxy);
    // The queued call runs later and captures copies instead of this, so it does not depend on the
    // provider's lifetime.
    const QString cacheDir = m_cacheDir;
    QMetaObject::invokeMethod(response, [response, url, svg, requestedSize, proxy, cacheDir] {
        auto* manager = new QNetworkAccessManager(response);
        manager->setProxy(proxy);
        auto* cache = new QNetworkDiskCache(manager);
        cache->setCacheDirectory(cacheDir);
        cache->setMaximumCacheSize(64 * 1024 * 1024);
        manager->setCache(cache);
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        // Follows a redirect from http to https but not from https to http.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setTransferTimeout(30000);
        QNetworkReply* reply = manager->get(request);
        response->setReply(reply);
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
            // total is -1 while the length is unknown, so the received bytes are checked too. The
            // abort leads to the finished handler below and ends in fail().
            if (received > kMaxBytes || total > kMaxBytes)
                reply->abort();
        });
        QObject::connect(reply, &QNetworkReply::finished, response, [response, reply, svg, requestedSize] {
            // The reply is still emitting its signal here, so it must not be deleted directly.
            reply->deleteLater();
            if (reply->error() != QNetworkReply::NoError) {
                response->fail(reply->errorString());
                return;
            }
            const QImage image = decode(reply->readAll(), svg, requestedSize);
            if (image.isNull())
                response->fail(u"undecodable image"_s);
            else
                response->finish(image);
        });
    }, Qt::QueuedConnection);
    return response;
}

} // namespace vantorel
