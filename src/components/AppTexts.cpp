/*
 * Gives each QML engine one AppTexts, found again through a dynamic property on the engine, and
 * passes the localizer's language changes on to QML bindings.
 */
#include "components/AppTexts.h"

#include <QQmlEngine>

namespace vantorel {

namespace {
constexpr const char* kEngineProperty = "_vantorel_appTexts";
}

AppTexts::AppTexts(QObject* parent)
    : QObject(parent)
{
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &AppTexts::languageChanged);
}

AppTexts* AppTexts::create(QQmlEngine* qmlEngine, QJSEngine*)
{
    if (qmlEngine) {
        if (auto* texts = qvariant_cast<AppTexts*>(qmlEngine->property(kEngineProperty))) {
            QJSEngine::setObjectOwnership(texts, QJSEngine::CppOwnership);
            return texts;
        }
        auto* texts = new AppTexts(qmlEngine);
        qmlEngine->setProperty(kEngineProperty, QVariant::fromValue(texts));
        // The engine is already the parent and deletes the object; JavaScript garbage collection
        // must not.
        QJSEngine::setObjectOwnership(texts, QJSEngine::CppOwnership);
        return texts;
    }
    return new AppTexts(nullptr);
}

} // namespace vantorel
