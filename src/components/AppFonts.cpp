#include "components/AppFonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

using namespace Qt::Literals::StringLiterals;

namespace vantorel {

QList<AppFontFile> appFontFiles()
{
#if defined(Q_OS_MACOS)
    const QDir dir(QCoreApplication::applicationDirPath() + u"/../Resources/fonts"_s);
    const auto at = [&dir](const QString& name) { return dir.absoluteFilePath(name); };
    return {
        { u"Material Icons"_s, at(u"MaterialIcons-Regular.ttf"_s) },
        { u"JetBrains Mono"_s, at(u"JetBrainsMono-Regular.ttf"_s) },
        { u"JetBrains Mono"_s, at(u"JetBrainsMono-Bold.ttf"_s) },
        { u"Noto Color Emoji"_s, at(u"NotoColorEmoji.ttf"_s) },
    };
#else
    // The packages scripts/setup installs: fonts-material-design-icons-iconfont,
    // fonts-jetbrains-mono, fonts-noto-color-emoji.
    return {
        { u"Material Icons"_s, u"/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"_s },
        { u"JetBrains Mono"_s, u"/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Regular.ttf"_s },
        { u"JetBrains Mono"_s, u"/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Bold.ttf"_s },
        { u"Noto Color Emoji"_s, u"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"_s },
    };
#endif
}

QStringList loadFontFiles(const QList<AppFontFile>& files)
{
    // The system's fonts are registered when the database is first used, and
    // the last file registered for a family and style is the one drawn: a
    // file added before that loses to the system's copy of the same font (the
    // icon font's woff2, which FreeType unpacks into the heap in every face).
    QFontDatabase::families();
    QStringList families;
    for (const AppFontFile& file : files) {
        // A native path is handed to FreeType by name, which maps the file;
        // anything else (a resource) would be read into memory.
        if (!QFileInfo(file.path).isFile()) {
            qWarning("Font file %s is missing; %s falls back to the system's fonts", qPrintable(file.path),
                qPrintable(file.family));
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(file.path);
        if (id < 0) {
            qWarning("Font file %s could not be loaded; %s falls back to the system's fonts", qPrintable(file.path),
                qPrintable(file.family));
            continue;
        }
        for (const QString& family : QFontDatabase::applicationFontFamilies(id))
            if (!families.contains(family))
                families.append(family);
    }
    return families;
}

void loadAppFonts()
{
    static const bool loaded = [] {
        loadFontFiles(appFontFiles());
        return true;
    }();
    Q_UNUSED(loaded)
}

} // namespace vantorel
