/*
 * Runs the Python generator as a child process over a private copy of the JSON data files, once
 * unchanged and otherwise with one file edited. SetUp fills the data folder, edit rewrites a file
 * in it, and run starts the script and hands back its exit code with its standard error text. An
 * edit has to come before run, which works on whatever the folder holds at that moment. A bad edit
 * must give both a nonzero code and an error text that points at the fault.
 */
#include "TempHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

const QString kSourceData = QStringLiteral(VANTOREL_SOURCE_DIR "/src/l10n/data");
const QString kGenerator = QStringLiteral(VANTOREL_SOURCE_DIR "/src/l10n/generate.py");

// Runs the generator over a copy of the data files with one entry changed.
class Generator : public vantorel::test::TempHome {
protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so no test runs the generator
    // over a half-copied folder.
    void SetUp() override
    {
        TempHome::SetUp();
        ASSERT_TRUE(QDir().mkpath(path(u"data"_s)));
        for (const QString& name : QDir(kSourceData).entryList({u"*.json"_s}, QDir::Files))
            ASSERT_TRUE(QFile::copy(kSourceData + u'/' + name, path(u"data/"_s + name)));
    }

    // A failed ASSERT here leaves only this function; the calling test goes on to run.
    void edit(const QString& file, const std::function<void(QJsonObject&)>& change)
    {
        QFile in(path(u"data/"_s + file));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        QJsonObject object = QJsonDocument::fromJson(in.readAll()).object();
        in.close();
        change(object);
        // Truncate drops the old contents, so a shorter result leaves no tail of the old JSON
        // behind. The file is closed when the QFile goes out of scope, before run starts the
        // script.
        ASSERT_TRUE(in.open(QIODevice::WriteOnly | QIODevice::Truncate));
        in.write(QJsonDocument(object).toJson());
    }

    // The exit code and the error text.
    std::pair<int, QString> run()
    {
        const QString python = QStandardPaths::findExecutable(u"python3"_s);
        // The -1 also counts as nonzero, so without python3 the tests that expect a refusal fail
        // on the error text, not on the code.
        if (python.isEmpty())
            return {-1, u"no python3"_s};
        QProcess process;
        process.start(python, {kGenerator, u"--data"_s, path(u"data"_s), u"--out"_s, path(u"out"_s)});
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    }
};

} // namespace

TEST_F(Generator, AcceptsTheRepositoryData)
{
    const auto [code, errors] = run();
    EXPECT_EQ(code, 0) << errors.toStdString();
    QFile header(path(u"out/l10n/AppLocalizations.h"_s));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(header.readAll());
    EXPECT_TRUE(text.contains(u"QString panelAvailableBalance() const;"_s));
    EXPECT_TRUE(text.contains(u"QString panelSearchResults(qint64 filtered, qint64 total) const;"_s));
    // The underscore is needed because delete is a C++ keyword.
    EXPECT_TRUE(text.contains(u"QString delete_() const;"_s));
    // Keys that nothing reads by name get no getter.
    EXPECT_FALSE(text.contains(u" zoom()"_s));
    // The leading space ties the match to the start of the name, so a longer getter that merely
    // ends in action_start would not count.
    EXPECT_FALSE(text.contains(u" action_start()"_s));
}

TEST_F(Generator, RejectsAMissingKey)
{
    edit(u"ja.json"_s, [](QJsonObject& table) { table.remove(u"confirm"_s); });
    const auto [code, errors] = run();
    EXPECT_NE(code, 0);
    EXPECT_TRUE(errors.contains(u"ja.json lacks 1 keys: confirm"_s)) << errors.toStdString();
}

TEST_F(Generator, RejectsAStrayKey)
{
    // The key is confirm with two letters swapped. The correct key stays in the file, so the stray
    // one is the only difference.
    edit(u"ru.json"_s, [](QJsonObject& table) { table.insert(u"confrim"_s, u"Подтвердить"_s); });
    const auto [code, errors] = run();
    EXPECT_NE(code, 0);
    EXPECT_TRUE(errors.contains(u"confrim"_s)) << errors.toStdString();
}

TEST_F(Generator, RejectsAPlaceholderThatNamesNoArgument)
{
    // Inserting under an existing key replaces its entry, so the new text with {name} is the one
    // the generator reads.
    edit(u"zh_CN.json"_s,
        [](QJsonObject& table) { table.insert(u"details"_s, QJsonObject{{u"text"_s, u"{name}详情"_s}}); });
    const auto [code, errors] = run();
    EXPECT_NE(code, 0);
    EXPECT_TRUE(errors.contains(u"details"_s)) << errors.toStdString();
}

TEST_F(Generator, RejectsAPluralFormTheLanguageLacks)
{
    // English has the plural forms one and other. Both are present here, which leaves few as the
    // only reason to refuse the entry.
    edit(u"en.json"_s, [](QJsonObject& table) {
        table.insert(u"daysAgo"_s,
            QJsonObject{{u"one"_s, u"1 day ago"_s}, {u"few"_s, u"{count} days"_s}, {u"other"_s, u"{count} days ago"_s}});
    });
    const auto [code, errors] = run();
    EXPECT_NE(code, 0);
    EXPECT_TRUE(errors.contains(u"plural forms"_s)) << errors.toStdString();
}
