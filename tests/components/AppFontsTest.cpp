// The app's fonts come from their files: the installed ones load under their
// families; a missing or broken file is one warning and the others still load.
#include "components/AppFonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

QStringList g_messages;

void capture(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_messages.append(message);
}

// The warnings the call logs.
template <class F> QStringList warningsOf(F&& call)
{
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    call();
    qInstallMessageHandler(previous);
    return g_messages;
}

TEST(AppFonts, EveryFontTheAppShipsLoadsFromItsFile)
{
    QStringList families;
    const QStringList warnings = warningsOf([&] { families = loadFontFiles(appFontFiles()); });
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(u'\n').toStdString();
    for (const QString& family : { u"Material Icons"_s, u"JetBrains Mono"_s, u"Noto Color Emoji"_s })
        EXPECT_TRUE(families.contains(family)) << family.toStdString();
}

// Drawn from the registered file, which FreeType maps, not from the system's
// compressed copy of the same font unpacked into the heap. (Each test runs in
// a process of its own under ctest, before anything else used the fonts.)
TEST(AppFonts, TheIconFontIsDrawnFromItsMappedFile)
{
    const AppFontFile icons = appFontFiles().at(0);
    ASSERT_EQ(icons.family, u"Material Icons"_s);
    loadFontFiles({ icons });
    QFont font(icons.family);
    font.setPixelSize(24);
    EXPECT_GT(QFontMetrics(font).horizontalAdvance(QChar(0xe88a)), 0);
    QFile maps(u"/proc/self/maps"_s);
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_TRUE(maps.readAll().contains(icons.path.toUtf8())) << icons.path.toStdString();
}

TEST(AppFonts, AMissingOrBrokenFileIsOneWarningAndTheOthersStillLoad)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString broken = dir.filePath(u"Broken.ttf"_s);
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a font");
    file.close();
    const AppFontFile mono = appFontFiles().at(1);
    ASSERT_EQ(mono.family, u"JetBrains Mono"_s);

    struct Case {
        QString path;
        QString says;
    };
    for (const Case& c : { Case { dir.filePath(u"Missing.ttf"_s), u"is missing"_s }, Case { broken, u"could not be loaded"_s } }) {
        QStringList families;
        const QStringList warnings
            = warningsOf([&] { families = loadFontFiles({ { u"Nowhere Sans"_s, c.path }, mono }); });
        ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
        EXPECT_TRUE(warnings[0].contains(c.path)) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(c.says)) << warnings[0].toStdString();
        EXPECT_TRUE(warnings[0].contains(u"Nowhere Sans"_s)) << warnings[0].toStdString();
        EXPECT_EQ(families, QStringList { u"JetBrains Mono"_s });
    }
}

} // namespace
