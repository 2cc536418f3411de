// Signing in through the whole app: the account stand-in runs as its own
// process and is found by the app's host discovery through its manifest, the
// user types into the login page, the subscription becomes the current
// profile in the database, and the next start on the same home is signed in.
#include "../SignedInAppFixture.h"
#include "ItemTree.h"
#include "SharedSecureStore.h"

#include "account/ApiHelper.h"
#include "common/AppPaths.h"
#include "common/Debouncer.h"
#include "store/AppController.h"
#include "store/Preferences.h"
#include "store/ProviderContainer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <optional>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

namespace {

class SignInEndToEnd : public test::SignedInAppFixture {
protected:
    // The app ends as a process would, its home and key store stay; the next
    // process starts with no discovered host.
    void restart()
    {
        m_app.reset();
        Preferences::resetInstance();
        AppPaths::resetInstance();
        ApiHelper::setBaseURL({});
        start();
    }

    // The ids of the profiles labelled so in the app's database file.
    std::vector<qint64> profileIdsLabelled(const QString& label) const
    {
        std::vector<qint64> ids;
        sqlite3* db = nullptr;
        const QByteArray file = QDir(dataDir()).filePath(u"database.sqlite"_s).toUtf8();
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* query = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT id FROM profiles WHERE label = ?1", -1, &query, nullptr) == SQLITE_OK) {
                const QByteArray text = label.toUtf8();
                sqlite3_bind_text(query, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                while (sqlite3_step(query) == SQLITE_ROW)
                    ids.push_back(sqlite3_column_int64(query, 0));
            }
            sqlite3_finalize(query);
        }
        sqlite3_close(db);
        return ids;
    }

    // The current profile as written to the preferences file.
    std::optional<qint64> storedCurrentProfileId() const
    {
        Preferences reread(QDir(dataDir()).filePath(u"preferences.json"_s));
        const QJsonObject config
            = QJsonDocument::fromJson(reread.getString(u"config"_s).value_or(QString()).toUtf8()).object();
        const QJsonValue id = config.value(u"currentProfileId"_s);
        return id.isDouble() ? std::optional<qint64>(qint64(id.toDouble())) : std::nullopt;
    }

};

TEST_F(SignInEndToEnd, TypedCredentialsSignInAndARestartStaysSignedIn)
{
    // The app controller binds once per process; ctest runs each test alone.
    if (Debouncer::instance().isExiting() || AppController::instance().isAttached())
        GTEST_SKIP() << "an earlier test in this process ran a start-up; run this test alone";
    ASSERT_TRUE(ApiHelper::baseURL().isEmpty());
    start();
    EXPECT_EQ(ApiHelper::baseURL(), m_baseUrl) << "discovery found the stand-in through its manifest";
    ProviderContainer* c = m_app->container();
    EXPECT_FALSE(c->authTokenProvider.value().has_value());

    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(u"loginButton"_s) != nullptr; }, 10000)) << "the login page";
    type(u"emailField"_s, email);
    type(u"passwordField"_s, password);
    click(shown(u"loginButton"_s));

    ASSERT_TRUE(QTest::qWaitFor([&] { return c->authTokenProvider.value().has_value(); }, 20000)) << "signed in";
    std::vector<qint64> wProxy;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        wProxy = profileIdsLabelled(u"wProxy"_s);
        return wProxy.size() == 1 && c->currentProfileIdProvider.value() == wProxy.front();
    }, 20000)) << "one wProxy profile, the current one";
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown(u"loginButton"_s) == nullptr; }, 5000)) << "the login page left";
    // The choice is written before the app goes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return storedCurrentProfileId() == wProxy.front(); }, 10000));
    const std::optional<QString> token = c->authTokenProvider.value();
    // Compared, never printed: the token is a secret.
    EXPECT_TRUE(m_keychain->values().value(u"auth_token"_s) == token.value_or(QString())) << "the token is in the key store";
    {
        QFile prefs(QDir(dataDir()).filePath(u"preferences.json"_s));
        ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
        EXPECT_FALSE(prefs.readAll().contains(token.value_or(u"-"_s).toUtf8())) << "the token stays out of plain files";
    }

    restart();
    c = m_app->container();
    EXPECT_TRUE(c->authTokenProvider.value() == token) << "the token came back from the key store";
    EXPECT_EQ(c->currentProfileIdProvider.value(), wProxy.front());
    EXPECT_EQ(profileIdsLabelled(u"wProxy"_s), wProxy);
    QQuickItem* homePage = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] {
        QQuickItem* loader = test::findItem(m_app->rootItem(), u"page:panel"_s);
        homePage = loader ? qvariant_cast<QQuickItem*>(loader->property("item")) : nullptr;
        return homePage && test::isOnScreen(homePage);
    }, 10000)) << "the home shell on its Home page, not the login page";
    EXPECT_EQ(shown(u"loginButton"_s), nullptr);
}

} // namespace
