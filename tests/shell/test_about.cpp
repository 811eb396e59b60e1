// The about box, its links, and the online help page.
#include "ShellFixture.h"
#include "AboutDlg.h"
#include "HyperLink.h"
#include "RecordingUi.h"
#include "resource.h"

#include <QFile>
#include <QTest>

TEST_F(ShellTest, AboutBoxFromItsCommand) {
    Start();
    CAboutDlg* seen = nullptr;
    QString web, mail;
    onDialog = [&](QDialog& d) {
        seen = qobject_cast<CAboutDlg*>(&d);
        if (seen) {
            web = seen->m_WebLink->GetURL();
            mail = seen->m_MailLink->GetURL();
        }
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(Run(ID_APP_ABOUT));
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(dialogs, std::vector<std::string>{"关于 QX2002"});
    EXPECT_EQ(web, "http://www.veyrac.example.com/");
    EXPECT_EQ(mail, "mailto:support@veyrac.example.com");

    // Print setup runs the page setup on the application's printer.
    onDialog = {};
    EXPECT_TRUE(Run(ID_FILE_PRINT_SETUP));
    EXPECT_EQ(dialogs.size(), 2u);
}

TEST_F(ShellTest, AboutLinksOpenOnButtonDown) {
    CAboutDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "关于 QX2002");
    EXPECT_TRUE(dlg.m_WebLink->text().startsWith("Veyrac公司网站："));
    EXPECT_TRUE(dlg.m_MailLink->text().startsWith("电子邮件："));
    EXPECT_EQ(dlg.m_WebLink->GetLinkStyle(), 0x1Du);
    EXPECT_EQ(dlg.m_WebLink->toolTip(), "http://www.veyrac.example.com/");
    EXPECT_EQ(dlg.m_WebLink->CtlColor(), QColor(0, 0, 255));
    const QByteArray out = qgetenv("BRESK_ABOUT_SCREENSHOT");
    if (!out.isEmpty()) {
        EXPECT_TRUE(dlg.grab().save(QString::fromLocal8Bit(out), "PNG"));
    }

    QTest::mousePress(dlg.m_WebLink, Qt::LeftButton);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], QUrl("http://www.veyrac.example.com/"));
    EXPECT_TRUE(dlg.m_WebLink->GetVisited());
    QTest::mouseRelease(dlg.m_WebLink, Qt::LeftButton);
    EXPECT_EQ(urls.size(), 1u);  // not again on button up

    // The mail address goes to the desktop unchanged; a failure beeps and says why, in English.
    CRecordingUi ui;
    openerWorks = false;
    QTest::mousePress(dlg.m_MailLink, Qt::LeftButton);
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[1].toString(), "mailto:support@veyrac.example.com");
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{"Can't open link:\n\nThere is no application associated\n"
                                                   "with the given filename extension."});
    EXPECT_EQ(ui.boxes[0].icon, MsgIcon::Exclamation);
    EXPECT_FALSE(dlg.m_MailLink->GetVisited());
}

TEST(HyperLink, ColourFollowsStateAndStyle) {
    CHyperLink link;
    struct Case {
        bool over, active, visited;
        unsigned add;
        QColor expected;
    } cases[] = {
        {true, false, false, kLinkHoverColour, QColor(255, 0, 0)},
        {true, false, false, 0, QColor(0, 0, 255)},
        {false, true, false, 0, QColor(0, 128, 128)},
        {false, true, false, kLinkNoActiveColour, QColor(0, 0, 255)},
        {false, true, true, kLinkNoActiveColour, QColor(128, 0, 128)},
        {false, false, true, 0, QColor(128, 0, 128)},
    };
    for (const Case& c : cases) {
        link.ModifyLinkStyle(kLinkHoverColour | kLinkNoActiveColour, 0, false);
        link.ModifyLinkStyle(0, c.add, false);
        link.m_OverControl = c.over;
        link.m_Active = c.active;
        link.SetVisited(c.visited);
        EXPECT_EQ(link.CtlColor(), c.expected) << c.over << c.active << c.visited << c.add;
    }
}

TEST(HyperLink, StyleTextAndSize) {
    CHyperLink link;
    EXPECT_EQ(link.GetLinkStyle(), 0x15u);
    EXPECT_FALSE(link.ModifyLinkStyle(0x03, 0x02));  // masks share a bit
    EXPECT_EQ(link.GetLinkStyle(), 0x15u);

    // An empty address takes the text; an empty text takes the address.
    link.setText("http://a.example.com/");
    link.setGeometry(10, 10, 400, 40);
    link.PreSubclassWindow();
    EXPECT_EQ(link.GetURL(), "http://a.example.com/");
    EXPECT_TRUE(link.font().underline());
    EXPECT_EQ(link.cursor().shape(), Qt::PointingHandCursor);
    // Sized to its text.
    const QSize text = QFontMetrics(link.font()).size(Qt::TextSingleLine, link.text());
    EXPECT_EQ(link.size(), text);
    EXPECT_EQ(link.pos(), QPoint(10, 10));
    CHyperLink other;
    other.SetURL("mailto:x@example.com");
    other.PreSubclassWindow();
    EXPECT_EQ(other.text(), "mailto:x@example.com");

    EXPECT_TRUE(link.ModifyLinkStyle(kLinkUnderline, 0));
    EXPECT_FALSE(link.font().underline());
    EXPECT_EQ(CHyperLink::ErrorText(2), "Can't open link:\n\nThe specified file was not found.");
    EXPECT_EQ(CHyperLink::ErrorText(99), "Can't open link:\n\nUnknown Error (99) occurred.");
}

TEST_F(ShellTest, OnlineHelpOpensTheHelpPageInTheBrowser) {
    Start();
    EXPECT_TRUE(Run(ID_HELP_FINDER));
    ASSERT_EQ(urls.size(), 1u);
    ASSERT_TRUE(urls[0].isLocalFile());
    QFile page(urls[0].toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    EXPECT_TRUE(html.contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(html.contains("使用帮助"));
    EXPECT_TRUE(html.contains("平差计算"));

    // No browser: a message, not silence.
    CRecordingUi ui;
    openerWorks = false;
    EXPECT_TRUE(Run(ID_HELP_FINDER));
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("无法打开帮助页面"), std::string::npos);
}
