#pragma once

#include <QString>

#include <functional>

namespace vantorel {

class AppController;
class ProviderContainer;
class Theme;

// What the root view and the home shell need of the rest of the app; the
// start-up fills it in, tests give their own.
struct ShellServices {
    ProviderContainer* container = nullptr;
    AppController* controller = nullptr;
    // The engine's theme; a new one following the theme settings when absent.
    Theme* theme = nullptr;
    // Hides the window, or quits when minimise-on-exit is off.
    std::function<void()> handleWindowClose;
    // A pointer press anywhere: resumes rendering when it is paused.
    std::function<void()> resumeRendering;
    // Whether the start-up steps after the first frame have finished.
    std::function<bool()> startupDone;
    // The panel type of the cached panel configuration ("" without one).
    std::function<QString()> panelType;
};

} // namespace vantorel
