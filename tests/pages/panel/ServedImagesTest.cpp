// Pictures of the account service over https, as a user's machine fetches
// them: the image host is the account stand-in as its own process with a
// certificate from an authority made for the test, which this process
// trusts as a system would. The home alert's picture and one in an
// announcement load; plain http stays refused; a certificate from an
// authority nobody trusts gives no picture and nothing worse.
#include "../../app/AccountServerProcess.h"
#include "PanelShellFixture.h"
#include "TestCertificates.h"

#include "pages/panel/home/PanelHomeModel.h"

#include <QQuickTextDocument>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace vantorel;
using namespace vantorel::test;
using namespace Qt::Literals::StringLiterals;

namespace {

class ServedImagesTest : public PanelShellTest {
protected:
    void SetUp() override
    {
        PanelShellTest::SetUp();
        ASSERT_TRUE(m_files.isValid());
        m_systemTls = QSslConfiguration::defaultConfiguration();
        // The test's authority joins the trusted ones, as an installed root would.
        QSslConfiguration trusting = m_systemTls;
        trusting.setCaCertificates(
            QSslConfiguration::systemCaCertificates() + QSslCertificate::fromData(m_trusted.certificatePem()));
        QSslConfiguration::setDefaultConfiguration(trusting);
        startHost(m_host, m_trusted, u"trusted"_s);
    }
    void TearDown() override
    {
        PanelShellTest::TearDown();
        m_host.stop();
        m_strangerHost.stop();
        QSslConfiguration::setDefaultConfiguration(m_systemTls);
    }

    void startHost(AccountServerProcess& host, const TestCertificateAuthority& authority, const QString& name)
    {
        const QString cert = m_files.filePath(name + u".crt"_s);
        const QString key = m_files.filePath(name + u".key"_s);
        authority.issueServer(cert, key);
        host.start({ u"--tls-cert"_s, cert, u"--tls-key"_s, key });
        ASSERT_FALSE(host.tlsBaseUrl().isEmpty());
    }

    // The home page with the alert due now.
    void showAlert(const Json& alert)
    {
        m_server->setAlert(alert);
        showPage(u"home/PanelHomePage.qml"_s);
        m_clock.advance(std::chrono::milliseconds(PanelHomeModel::kAlertDelayMs));
        VT_WAIT_FOR(inWindow(u"PanelAlertPopup"_s));
    }
    int alertImageStatus() const { return inWindow(u"alertImage"_s)->property("status").toInt(); }

    static constexpr int kReady = 1;
    static constexpr int kError = 3;

    QTemporaryDir m_files;
    TestCertificateAuthority m_trusted { "Vantorel Test Root" };
    QSslConfiguration m_systemTls;
    AccountServerProcess m_host;
    AccountServerProcess m_strangerHost;
};

TEST_F(ServedImagesTest, TheAlertPictureComesOverHttpsFromATrustedHost)
{
    signIn();
    showAlert(Json { { "title", "New nodes" }, { "img", QString(m_host.tlsBaseUrl() + u"/img/alert.png"_s).toStdString() } });
    QQuickItem* image = inWindow(u"alertImage"_s);
    VT_WAIT_FOR(alertImageStatus() == kReady);
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->property("sourceSize").toSize(), standin::AccountServer::imageSize());
    EXPECT_GT(image->height(), 0);
    click(u"gotItButton"_s);
    VT_WAIT_FOR(!inWindow(u"PanelAlertPopup"_s));

    // The same host over plain http: the popup comes without a picture.
    m_now = m_now.addDays(1);
    showAlert(Json { { "title", "Plain" }, { "img", QString(m_host.baseUrl() + u"/img/alert.png"_s).toStdString() } });
    EXPECT_EQ(textOf(u"alertTitle"_s), u"Plain"_s);
    EXPECT_TRUE(inWindow(u"alertImage"_s)->property("source").toUrl().isEmpty());
    EXPECT_FALSE(inWindow(u"alertImage"_s)->isVisible());
}

TEST_F(ServedImagesTest, AnAnnouncementPictureLoadsThroughTheImageProviderAndPlainHttpIsDropped)
{
    const QString https = m_host.tlsBaseUrl() + u"/img/notice.png"_s;
    const QString http = m_host.baseUrl() + u"/img/plain.png"_s;
    m_server->setNotices(Json::array({ { { "id", 1 }, { "title", "Pictures" },
        { "content", QString(u"<p>Our map</p><img src=\""_s + https + u"\"><img src=\""_s + http + u"\">"_s).toStdString() } } }));
    showPage(u"account/AnnouncementsPage.qml"_s);
    VT_WAIT_FOR(inWindow(u"announcementContent"_s));
    QQuickItem* content = inWindow(u"announcementContent"_s);
    QTextDocument* document = content->property("textDocument").value<QQuickTextDocument*>()->textDocument();

    QStringList names;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                names.append(it.fragment().charFormat().toImageFormat().name());
    const QString provided = u"image://vantorel/"_s + QString::fromLatin1(QUrl::toPercentEncoding(https));
    EXPECT_EQ(names, (QStringList { provided, u"data:,"_s }));

    const auto picture = [&] { return document->resource(QTextDocument::ImageResource, QUrl(provided)).value<QImage>(); };
    VT_WAIT_FOR(!picture().isNull());
    EXPECT_EQ(picture().size(), standin::AccountServer::imageSize());
    // Laid out at its size once loaded.
    VT_WAIT_FOR(content->property("contentHeight").toDouble() > standin::AccountServer::imageSize().height());
}

TEST_F(ServedImagesTest, AHostWithACertificateFromAnUnknownAuthorityGivesNoPicture)
{
    const TestCertificateAuthority stranger("Nobody Trusts This Root");
    startHost(m_strangerHost, stranger, u"stranger"_s);
    signIn();
    showAlert(Json { { "title", "Who signed this" },
        { "img", QString(m_strangerHost.tlsBaseUrl() + u"/img/alert.png"_s).toStdString() } });
    VT_WAIT_FOR(alertImageStatus() == kError);
    EXPECT_FALSE(inWindow(u"alertImage"_s)->isVisible());
    EXPECT_EQ(textOf(u"alertTitle"_s), u"Who signed this"_s);
    // The refused handshake is what Qt reports of the image, provoked here.
    const QStringList warnings = m_scene->qmlWarnings.lines();
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
    EXPECT_TRUE(warnings.first().contains(u"SSL handshake failed"_s));
    m_scene->qmlWarnings.clear();
    // The popup still answers.
    click(u"gotItButton"_s);
    VT_WAIT_FOR(!inWindow(u"PanelAlertPopup"_s));
}

} // namespace
