// The link control: its colours, style, font, cursor, and how the mouse, the space bar and the focus
// drive it. Built against the platform layer alone.
#include "Desktop.h"
#include "HyperLink.h"
#include "ModalRunner.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QVBoxLayout>
#include <clocale>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Records the addresses handed to the desktop and every dialog run, answering them itself.
class LinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        bresk::SetUrlOpener([this](const QUrl& u) {
            urls.push_back(u);
            return openerWorks;
        });
        bresk::SetModalRunner([this](QDialog& d) {
            if (auto* box = qobject_cast<QMessageBox*>(&d)) {
                boxes.push_back(box->text());
                icons.push_back(box->icon());
            }
            return int(QMessageBox::Ok);
        });
        link = new CHyperLink(&window);
        link->setText(QStringLiteral("网站"));
        link->SetURL(QStringLiteral("http://a.example.com/"));
        link->setGeometry(10, 10, 200, 30);
        link->PreSubclassWindow();
        other = new QLineEdit(&window);
        other->setGeometry(10, 60, 200, 24);
        window.resize(300, 120);
    }
    void TearDown() override {
        bresk::SetUrlOpener({});
        bresk::SetModalRunner({});
        CHyperLink::SetColours(QColor(0, 0, 255), QColor(0, 128, 128), QColor(128, 0, 128), QColor(255, 0, 0));
    }
    QColor TextColour() const { return link->palette().color(QPalette::WindowText); }

    QWidget window;
    CHyperLink* link = nullptr;
    QLineEdit* other = nullptr;
    std::vector<QUrl> urls;
    std::vector<QString> boxes;
    std::vector<QMessageBox::Icon> icons;
    bool openerWorks = true;
};

}  // namespace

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
    // A failure is said in Chinese, naming the address when there is one.
    EXPECT_EQ(CHyperLink::ErrorText(2), "无法打开链接：\n\n找不到指定的文件。");
    EXPECT_EQ(CHyperLink::ErrorText(99, "http://a.example.com/"), "无法打开链接“http://a.example.com/”：\n\n未知错误（99）。");
}

// The shared colours reach every link at once; a hover colour left out is the highlight colour.
TEST_F(LinkTest, SharedColours) {
    window.show();
    EXPECT_EQ(TextColour(), QColor(0, 0, 255));
    CHyperLink::SetColours(QColor(10, 20, 30), QColor(40, 50, 60), QColor(70, 80, 90));
    EXPECT_EQ(CHyperLink::GetColour(), QColor(10, 20, 30));
    EXPECT_EQ(CHyperLink::GetActiveColour(), QColor(40, 50, 60));
    EXPECT_EQ(CHyperLink::GetVisitedColour(), QColor(70, 80, 90));
    EXPECT_EQ(CHyperLink::GetHoverColour(), QApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(TextColour(), QColor(10, 20, 30));
    CHyperLink::SetColours(QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9), QColor(250, 0, 5));
    EXPECT_EQ(CHyperLink::GetHoverColour(), QColor(250, 0, 5));
    link->ModifyLinkStyle(0, kLinkHoverColour);
    link->m_OverControl = true;
    EXPECT_EQ(link->CtlColor(), QColor(250, 0, 5));
}

// The first link takes the hand cursor for all; a cursor set later shows as the mouse comes over a link.
TEST_F(LinkTest, SharedCursor) {
    ASSERT_TRUE(CHyperLink::GetLinkCursor().has_value());
    EXPECT_EQ(CHyperLink::GetLinkCursor()->shape(), Qt::PointingHandCursor);
    EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    CHyperLink::SetLinkCursor(QCursor(Qt::CrossCursor));
    EXPECT_EQ(CHyperLink::GetLinkCursor()->shape(), Qt::CrossCursor);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(&window, QPoint(5, 100));
    QTest::mouseMove(link, QPoint(3, 3));
    EXPECT_TRUE(link->m_OverControl);
    EXPECT_EQ(link->cursor().shape(), Qt::CrossCursor);
}

TEST_F(LinkTest, ApplyLinkFontKeepsTheUnderlineStyleAndTheSize) {
    QFont big = link->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    big.setUnderline(false);
    link->ApplyLinkFont(big);
    EXPECT_TRUE(link->font().bold());
    EXPECT_TRUE(link->font().underline());
    EXPECT_EQ(link->size(), QFontMetrics(link->font()).size(Qt::TextSingleLine, link->text()));
    // Without the underline style the font is never underlined, whatever is handed in.
    link->ModifyLinkStyle(kLinkUnderline, 0, false);
    big.setUnderline(true);
    link->ApplyLinkFont(big);
    EXPECT_FALSE(link->font().underline());
}

// A press makes the link active; the release over it follows it, a release elsewhere does not.
TEST_F(LinkTest, FollowsOnButtonUp) {
    window.show();
    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_TRUE(urls.empty());
    EXPECT_TRUE(link->m_Active);
    EXPECT_EQ(TextColour(), QColor(0, 128, 128));
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], QUrl("http://a.example.com/"));
    EXPECT_TRUE(link->GetVisited());

    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(link->width() + 20, 3));
    EXPECT_EQ(urls.size(), 1u);
}

// The space bar follows the link; other keys do not. A failure beeps and names the error over the window.
TEST_F(LinkTest, SpaceBarFollowsTheLink) {
    QTest::keyClick(link, Qt::Key_Return);
    QTest::keyClick(link, Qt::Key_A);
    EXPECT_TRUE(urls.empty());
    QTest::keyClick(link, Qt::Key_Space);
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_TRUE(boxes.empty());

    openerWorks = false;
    link->SetVisited(false);
    QTest::keyClick(link, Qt::Key_Space);
    EXPECT_EQ(urls.size(), 2u);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "无法打开链接“http://a.example.com/”：\n\n系统中没有可以打开它的程序。");
    EXPECT_EQ(icons[0], QMessageBox::Warning);
    EXPECT_FALSE(link->GetVisited());
}

// With the focus the link shows the active colour; losing it brings back the link colour.
TEST_F(LinkTest, ActiveColourWhileItHasTheFocus) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    link->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(link->hasFocus());
    EXPECT_TRUE(link->m_Active);
    EXPECT_EQ(TextColour(), QColor(0, 128, 128));
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(link->m_Active);
    EXPECT_EQ(TextColour(), QColor(0, 0, 255));
    // The never-active style keeps the link colour with the focus too.
    link->ModifyLinkStyle(0, kLinkNoActiveColour);
    link->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(TextColour(), QColor(0, 0, 255));
}
