#pragma once

#include "pages/panel/PanelPageModel.h"

#include <QPointer>
#include <QQuickItem>

#include <optional>

namespace vantorel {

// The More tab: the service's website (the cached configuration at once,
// then the fresh one), the app version, the website link's checks, and the
// silent update check after the page's first frame. Results that come after
// the page has gone change nothing.
class PanelMoreModel : public vantorel::PanelPageModel {
    Q_OBJECT
    QML_ELEMENT
    Q_DISABLE_COPY_MOVE(PanelMoreModel)
    Q_PROPERTY(QString website READ website NOTIFY websiteChanged)
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionChanged)

public:
    explicit PanelMoreModel(QObject* parent = nullptr);
    ~PanelMoreModel() override;

    QString website() const { return m_website.value_or(QString()); }
    std::optional<QString> websiteValue() const { return m_website; }
    QString version() const { return m_version; }
    // "v" and the version, or "..." while it is not known.
    QString versionText() const;

    QCoro::Task<> refreshAppConfig();
    Q_INVOKABLE void contactSupport();
    Q_INVOKABLE void openWebsite();
    // What openWebsite would open, or the message that says why not.
    struct WebsiteTarget {
        QUrl url;
        QString error;
    };
    WebsiteTarget websiteTarget() const;

Q_SIGNALS:
    void websiteChanged();
    void versionChanged();

protected:
    void started() override;

private:
    void setWebsite(std::optional<QString> website);
    void watchFirstFrame();
    void onFirstFrame();

    std::optional<QString> m_website;
    QString m_version;
    // The page whose first frame starts the silent update check.
    QPointer<QQuickItem> m_page;
    bool m_firstFrameSeen = false;
};

} // namespace vantorel
