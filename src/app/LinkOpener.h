#pragma once

#include <QUrl>

#include <functional>

namespace vantorel {

class DebugLogFile;

// Opens links outside the app (the default browser for web links). Only web
// links and chat links (tg:) leave the app; a link of any other scheme could
// start any program registered for it, so it is refused and logged.
class LinkOpener final {
public:
    using PlatformOpen = std::function<bool(const QUrl&)>;

    // open: the platform's opening (QDesktopServices by default); log: nullptr for the app's.
    explicit LinkOpener(PlatformOpen open = {}, DebugLogFile* log = nullptr);

    bool openUrlInBrowser(const QUrl& url) const;
    static bool isAllowedScheme(const QUrl& url);

private:
    PlatformOpen m_open;
    DebugLogFile* m_log;
};

} // namespace vantorel
