#pragma once

// Server texts that look like markup: an image on a loopback port that
// counts every connection, and bold. A view that renders them as rich text
// fetches the image (the reader's address leaks) and draws the bold; one
// that shows them as text shows the characters and fetches nothing.

#include "ItemTree.h"

#include <QQuickItem>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QtQuickTest/quicktest.h>

#include <gtest/gtest.h>

namespace vantorel::test {

class MarkupTrap {
public:
    MarkupTrap()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++m_hits;
                socket->close();
                socket->deleteLater();
            }
        });
    }

    // The label with an image tag towards the trap and a bold word.
    QString text(const QString& label) const
    {
        return QStringLiteral("%1 <img src=\"http://127.0.0.1:%2/x\"><b>bold</b>").arg(label).arg(m_server.serverPort());
    }
    std::string utf8(const QString& label) const { return text(label).toStdString(); }

    int hits() const { return m_hits; }

    // Every text view at or below the item that holds a marked text shows
    // it as typed, laid out (a styled one would ask for the image then):
    // returns how many hold one. A view that styles it is one whose format
    // is not plain text.
    int expectShownAsTyped(QQuickItem* root) const
    {
        if (root && root->window()) {
            EXPECT_TRUE(QQuickTest::qWaitForPolish(root->window()));
        }
        int holding = 0;
        for (QQuickItem* item : itemsBelow(root)) {
            const char* type = item->metaObject()->className();
            const bool text = item->inherits("QQuickText") || item->inherits("QQuickTextEdit");
            if (!text || !item->property("text").toString().contains(QStringLiteral("<b>bold</b>")))
                continue;
            ++holding;
            // Text.PlainText and TextEdit.PlainText are both 0.
            EXPECT_EQ(item->property("textFormat").toInt(), 0)
                << type << " " << item->objectName().toStdString() << ": "
                << item->property("text").toString().toStdString();
        }
        EXPECT_EQ(m_hits, 0) << "a text asked for its image";
        return holding;
    }

private:
    QTcpServer m_server;
    int m_hits = 0;
};

} // namespace vantorel::test
