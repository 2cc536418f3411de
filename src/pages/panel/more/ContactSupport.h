#pragma once

#include "account/PanelAppConfig.h"

#include <QString>
#include <QUrl>

#include <optional>

class QObject;

namespace vantorel {

// What contact support opens for the cached configuration: the chat page
// around the chat script, else the chat link (a chat app's "tg:" link leaves
// the app through the link opener), else nothing configured.
struct SupportTarget {
    enum class Kind { notConfigured, badLink, chatPage, link, external };
    Kind kind = Kind::notConfigured;
    QString html;
    std::optional<QString> baseUrl;
    QString url;
};
SupportTarget contactSupportTarget(const std::optional<PanelAppConfig>& config);

// The contact-support action: pushes the web view page with the chat page or
// the chat link, or shows why it cannot.
void openContactSupport(QObject* context);

// The web view page and the properties that show a document or an address.
QUrl panelWebViewPageSource();
QVariantMap webViewPageProperties(const QString& title, const SupportTarget& target);

} // namespace vantorel
