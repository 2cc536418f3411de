/*
 * Opens the target of a link's text through an injected opener or else the desktop's handler;
 * install() must store the instance on the engine before QML first asks create() for the
 * singleton, or create() makes one without an opener.
 */
#include "components/Links.h"

#include "components/RichText.h"

#include <QDesktopServices>
#include <QQmlEngine>

namespace vantorel {

namespace {
constexpr const char* kEngineProperty = "_vantorel_links";
}

Links::Links(Opener opener, QObject* parent)
    : QObject(parent)
    , m_opener(std::move(opener))
{
}

Links* Links::create(QQmlEngine* qmlEngine, QJSEngine*)
{
    if (qmlEngine) {
        if (auto* links = qvariant_cast<Links*>(qmlEngine->property(kEngineProperty))) {
            // Without this the engine would take the installed singleton as its own and delete it.
            QJSEngine::setObjectOwnership(links, QJSEngine::CppOwnership);
            return links;
        }
    }
    return new Links(Opener {});
}

void Links::install(QQmlEngine& engine, Links* links)
{
    engine.setProperty(kEngineProperty, QVariant::fromValue(links));
}

bool Links::openLinkText(const QString& text)
{
    const auto url = richtext::linkTarget(text);
    if (!url)
        return false;
    return m_opener ? m_opener(*url) : QDesktopServices::openUrl(*url);
}

} // namespace vantorel
