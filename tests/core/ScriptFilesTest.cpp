/*
 * Checks that script texts are kept as files named by the script's id, and that labels, ids and
 * the default text behave. The file tests run in the temporary home of TempHome and wait for each
 * task before the next step.
 */
#include "TempHome.h"
#include "AwaitTask.h"

#include "core/OverrideScript.h"
#include "core/ScriptFiles.h"

#include <gtest/gtest.h>

#include <QFile>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {
class ScriptFilesTest : public TempHome {};
} // namespace

TEST_F(ScriptFilesTest, SaveReadDelete)
{
    const QString dir = path(u"home/scripts"_s);
    const Script script = newScript(u"mine"_s);
    // A script that has no file yet reads as nullopt rather than as an error.
    EXPECT_EQ(waitForTask(readScriptText(dir, script)), std::nullopt);

    const Script saved = waitForTask(saveScriptText(dir, script, u"const main = (c) => c; // ü"_s));
    EXPECT_EQ(saved.id, script.id);
    // Not a strict comparison, as both times may fall on the same instant.
    EXPECT_FALSE(saved.lastUpdateTime < script.lastUpdateTime);
    EXPECT_EQ(waitForTask(readScriptText(dir, saved)), u"const main = (c) => c; // ü"_s);
    EXPECT_TRUE(QFile::exists(dir + u"/"_s + QString::number(script.id) + u".js"_s));

    waitForTask(deleteScriptFile(dir, script.id));
    EXPECT_EQ(waitForTask(readScriptText(dir, saved)), std::nullopt);
    // Deleting a file that is already gone must pass quietly.
    EXPECT_NO_THROW(waitForTask(deleteScriptFile(dir, script.id)));
}

TEST_F(ScriptFilesTest, LabelsIdsAndTheDefaultText)
{
    const QList<Script> scripts = { newScript(u"a"_s), newScript(u"b"_s) };
    EXPECT_NE(scripts[0].id, scripts[1].id);
    EXPECT_TRUE(isScriptLabelUsed(scripts, u"a"_s));
    EXPECT_FALSE(isScriptLabelUsed(scripts, u"A"_s));
    EXPECT_EQ(kDefaultScriptText, u"const main = (config) => {\n  return config;\n}"_s);
    const Json config = Json::parse(R"({"a":1})");
    // The default script returns its input unchanged; the empty proxy-providers map is added by
    // run.
    EXPECT_EQ(OverrideScript::run(kDefaultScriptText, config), Json::parse(R"({"a":1,"proxy-providers":{}})"));
}
