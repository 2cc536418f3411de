#pragma once

// The fonts the app ships (icons, code, emoji), registered from their files so
// that FreeType maps them instead of the app holding copies on its heap.

#include <QList>
#include <QString>

namespace vantorel {

struct AppFontFile {
    QString family;
    QString path;
};

// Where this platform keeps them: the installed Debian font packages on Linux,
// the bundle's Resources/fonts folder on macOS.
QList<AppFontFile> appFontFiles();

// Registers each file with the font database; a file that is missing or does
// not load is one warning, and text in its family falls back to the system's
// fonts. Gives the families that were registered.
QStringList loadFontFiles(const QList<AppFontFile>& files);

// loadFontFiles(appFontFiles()), once per process.
void loadAppFonts();

} // namespace vantorel
