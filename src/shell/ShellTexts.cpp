/*
 * Keeps one text object per QML engine: the first create() makes it as the engine's child and
 * notes it in a dynamic property, where later calls find it.
 */
#include "shell/ShellTexts.h"

#include <QQmlEngine>

namespace vantorel {

namespace {
constexpr const char* kEngineProperty = "_vantorel_shellTexts";
}

ShellTexts::ShellTexts(QObject* parent)
    : QObject(parent)
{
    connect(&m_localizer, &l10n::Localizer::languageChanged, this, &ShellTexts::languageChanged);
}

ShellTexts* ShellTexts::create(QQmlEngine* qmlEngine, QJSEngine*)
{
    if (qmlEngine) {
        if (auto* texts = qvariant_cast<ShellTexts*>(qmlEngine->property(kEngineProperty))) {
            // The engine as parent deletes the object; the script garbage collector must not.
            QJSEngine::setObjectOwnership(texts, QJSEngine::CppOwnership);
            return texts;
        }
        auto* texts = new ShellTexts(qmlEngine);
        qmlEngine->setProperty(kEngineProperty, QVariant::fromValue(texts));
        QJSEngine::setObjectOwnership(texts, QJSEngine::CppOwnership);
        return texts;
    }
    return new ShellTexts(nullptr);
}

} // namespace vantorel
