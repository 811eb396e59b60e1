// The about box, its links, and the online help page.
#include "ShellFixture.h"
#include "AboutDlg.h"
#include "FakeXdgOpen.h"
#include "HyperLink.h"
#include "RecordingUi.h"
#include "resource.h"

#include <QFile>
#include <QMessageBox>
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

    // The mail address goes to the desktop unchanged; a failure beeps and says why, in Chinese, in a box
    // of the about box.
    QString text;
    QWidget* parent = nullptr;
    onDialog = [&](QDialog& d) {
        if (auto* box = qobject_cast<QMessageBox*>(&d)) {
            text = box->text();
            parent = box->parentWidget();
            testutil::GrabShown(*box, "about-link-failure");
        }
        return int(QMessageBox::Ok);
    };
    openerWorks = false;
    QTest::mousePress(dlg.m_MailLink, Qt::LeftButton);
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[1].toString(), "mailto:support@veyrac.example.com");
    EXPECT_EQ(text, "无法打开链接“mailto:support@veyrac.example.com”：\n\n系统中没有可以打开它的程序。");
    EXPECT_EQ(parent, &dlg);
    EXPECT_FALSE(dlg.m_MailLink->GetVisited());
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

// A desktop whose xdg-open finds no program: the help page and the about box's links say so once
// xdg-open has ended, as they say it when nothing could be started at all.
TEST_F(ShellTest, DesktopWithoutAProgramForTheAddress) {
    Start();
    testutil::CFakeXdgOpen desktop(3);
    {
        CRecordingUi ui;
        EXPECT_TRUE(Run(ID_HELP_FINDER));
        ASSERT_TRUE(testutil::WaitUntil([&] { return !ui.boxes.empty(); }));
        ASSERT_EQ(desktop.Addresses().size(), 1u);
        EXPECT_EQ(ui.Texts(), std::vector<std::string>{"无法打开帮助页面“" + desktop.Addresses()[0] +
                                                       "”。\n请确认系统中已安装网页浏览器。"});
    }
    CAboutDlg dlg;
    std::vector<QString> texts;
    std::vector<QWidget*> parents;
    onDialog = [&](QDialog& d) {
        if (auto* box = qobject_cast<QMessageBox*>(&d)) texts.push_back(box->text()), parents.push_back(box->parentWidget());
        return int(QMessageBox::Ok);
    };
    dlg.m_WebLink->SetVisited(false);
    QTest::mousePress(dlg.m_WebLink, Qt::LeftButton);
    ASSERT_TRUE(testutil::WaitUntil([&] { return !texts.empty(); }));
    EXPECT_EQ(desktop.Addresses().back(), "http://www.veyrac.example.com/");
    EXPECT_EQ(texts, std::vector<QString>{"无法打开链接“http://www.veyrac.example.com/”：\n\n系统中没有可以打开它的程序。"});
    EXPECT_EQ(parents, std::vector<QWidget*>{&dlg});
    EXPECT_FALSE(dlg.m_WebLink->GetVisited());
    // The mail link likewise; a link whose about box has closed says nothing. That opener is still running
    // when the test ends, as when the user quits first: it is not lost (the sanitizer build looks for leaks).
    {
        auto* closing = new CAboutDlg;
        desktop.SetDelay(5);
        QTest::mousePress(closing->m_MailLink, Qt::LeftButton);
        delete closing;
        ASSERT_TRUE(testutil::WaitUntil([&] { return desktop.Addresses().size() == 3; }));
        desktop.SetDelay(0);
    }
    QTest::mousePress(dlg.m_MailLink, Qt::LeftButton);
    ASSERT_TRUE(testutil::WaitUntil([&] { return texts.size() == 2 && desktop.Addresses().size() == 4; }));
    EXPECT_EQ(desktop.Addresses()[2], "mailto:support@veyrac.example.com");
    EXPECT_EQ(parents.back(), &dlg);
}
