#include "shell/ShellContext.h"

#include "components/Theme.h"
#include "shell/AppGradient.h"
#include "store/AppController.h"
#include "store/ProviderContainer.h"
#include "store/view/ViewSelectors.h"

#include <QQmlEngine>

namespace vantorel {

namespace {
constexpr const char* kEngineProperty = "_vantorel_shellContext";

bool hasToken(const std::optional<QString>& token)
{
    return token && !token->isEmpty();
}
} // namespace

ShellContext::ShellContext(const ShellServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_theme(services.theme)
    , m_views(std::make_unique<ViewSelectors>(*services.container))
{
    auto& c = *m_services.container;
    m_signedIn = hasToken(c.authTokenProvider.value());
    m_subscriptions.push_back(c.authTokenProvider.listen([this](const auto&, const std::optional<QString>& token) {
        const bool next = hasToken(token);
        if (next == m_signedIn)
            return;
        m_signedIn = next;
        Q_EMIT signedInChanged();
    }));
    if (m_theme)
        connect(m_theme, &Theme::colorsChanged, this, &ShellContext::updateGradient);
    updateGradient();
}

ShellContext::~ShellContext() = default;

ShellContext* ShellContext::create(QQmlEngine* qmlEngine, QJSEngine*)
{
    ShellContext* context = of(qmlEngine);
    if (context)
        QJSEngine::setObjectOwnership(context, QJSEngine::CppOwnership);
    return context;
}

void ShellContext::install(QQmlEngine& engine, ShellContext* context)
{
    engine.setProperty(kEngineProperty, QVariant::fromValue(context));
}

ShellContext* ShellContext::of(QQmlEngine* engine)
{
    return engine ? qvariant_cast<ShellContext*>(engine->property(kEngineProperty)) : nullptr;
}

void ShellContext::handleWindowClose()
{
    if (m_services.handleWindowClose)
        m_services.handleWindowClose();
}

void ShellContext::pointerPressed()
{
    if (m_services.resumeRendering)
        m_services.resumeRendering();
}

void ShellContext::recordViewSize(double width, double height)
{
    if (m_services.controller && m_services.controller->isAttached() && m_services.controller->isInitialised())
        m_services.controller->updateViewSize(ViewSize { Real(width), Real(height) });
}

void ShellContext::updateGradient()
{
    const QColor seed = m_theme ? m_theme->seedColor() : QColor(0xFF2979FF);
    const bool dark = m_theme ? m_theme->dark() : false;
    auto next = appGradientColors(seed, dark);
    if (next == m_gradient)
        return;
    m_gradient = std::move(next);
    Q_EMIT gradientChanged();
}

} // namespace vantorel
