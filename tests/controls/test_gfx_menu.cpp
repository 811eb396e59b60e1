// The popup menu with images: the toolbar's images by command id, the items' sizes, how a highlighted
// item is drawn with and without an image, a tabbed text, and the access letter in brackets.
#include "GfxTestSupport.h"
#include "Gfxpopupmenu.h"

#include <QSignalSpy>
#include <QStyleOptionMenuItem>

namespace {

constexpr int kNoImageCommand = 32771;

TEST(GfxMenu, TheEditToolbarGivesEachEditCommandItsImage) {
    CGfxPopupMenu menu;
    EXPECT_FALSE(menu.LoadToolbar(999));
    EXPECT_EQ(menu.m_ImageSize, QSize(20, 20));
    ASSERT_TRUE(menu.LoadToolbar(IDR_GFX_EDITBAR));
    EXPECT_EQ(menu.m_ImageSize, QSize(16, 15));
    ASSERT_EQ(menu.m_Images.size(), 4u);
    EXPECT_EQ(menu.FindImage(gfxcmd::kEditCut), 0);
    EXPECT_EQ(menu.FindImage(gfxcmd::kEditCopy), 1);
    EXPECT_EQ(menu.FindImage(gfxcmd::kEditPaste), 2);
    EXPECT_EQ(menu.FindImage(gfxcmd::kEditUndo), 3);
    EXPECT_EQ(menu.FindImage(kNoImageCommand), -1);
    // The grey of the toolbar bitmap is transparent; each image has something drawn on it.
    for (const QPixmap& image : menu.m_Images) {
        const QImage pixels = image.toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(qAlpha(pixels.pixel(0, 14)), 0);
        int opaque = 0;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x) opaque += qAlpha(pixels.pixel(x, y)) != 0;
        EXPECT_GT(opaque, 20);
    }
}

class GfxMenuDrawing : public ::testing::Test {
public:
    void SetUp() override {
        menu.LoadToolbar(IDR_GFX_EDITBAR);
        cut = menu.AppendMenu(gfxcmd::kEditCut, QStringLiteral("&剪切(&x)"));
        menu.AppendSeparator();
        other = menu.AppendMenu(kNoImageCommand, QStringLiteral("计算\tF4"));
        menu.RemapMenu(&menu);
    }
    QStyleOptionMenuItem Item(const QString& text, bool selected, QStyleOptionMenuItem::MenuItemType type =
                                                                       QStyleOptionMenuItem::Normal) {
        QStyleOptionMenuItem item;
        item.initFrom(&menu);
        item.rect = QRect(0, 0, 160, 20);
        item.text = text;
        item.menuItemType = type;
        item.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        return item;
    }
    QImage Draw(const QStyleOptionMenuItem& item, const QAction* action) {
        QImage image(160, 20, QImage::Format_RGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        menu.DrawItem(&painter, item, action);
        return image;
    }

    CGfxPopupMenu menu;
    QAction* cut = nullptr;
    QAction* other = nullptr;
};

TEST_F(GfxMenuDrawing, ItemSizes) {
    EXPECT_EQ(menu.MeasureItem(Item(QString(), false, QStyleOptionMenuItem::Separator), nullptr), QSize(10, 6));
    EXPECT_EQ(menu.MeasureItem(Item(QString(), false), nullptr), QSize(100, 20));
    const QSize size = menu.MeasureItem(Item(QStringLiteral("剪切"), false), nullptr);
    EXPECT_EQ(size.height(), std::max(20, QFontMetrics(QApplication::font("QMenu")).height()));
    EXPECT_GT(size.width(), 17 + 20);
}

TEST_F(GfxMenuDrawing, AHighlightCoversTheImageSquareOnlyWhenThereIsNoImage) {
    const QRgb highlight = menu.palette().color(QPalette::Highlight).rgb();
    const QImage withImage = Draw(Item(cut->text(), true), cut);
    const QImage without = Draw(Item(other->text(), true), other);
    // Inside the image square, away from its frame and the picture.
    EXPECT_NE(withImage.pixel(1, 10), highlight);
    EXPECT_EQ(without.pixel(1, 10), highlight);
    EXPECT_EQ(withImage.pixel(100, 2), highlight);
    // The part after the tab is right-aligned: ink within the last 30 pixels but not the last 15. Ink is
    // whatever is not the highlight (a face's thin strokes may leave no pixel in the full text colour).
    auto inkIn = [&](const QImage& image, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            for (int y = 0; y < 20; ++y)
                if (image.pixel(x, y) != highlight) return true;
        return false;
    };
    EXPECT_TRUE(inkIn(without, 160 - 35, 160 - 15));
    EXPECT_FALSE(inkIn(without, 160 - 14, 160));
}

TEST_F(GfxMenuDrawing, TheLetterInBracketsPicksItsItem) {
    QSignalSpy picked(&menu, &QMenu::triggered);
    menu.popup(QPoint(10, 10));
    QTest::keyClick(&menu, Qt::Key_X);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).value<QAction*>(), cut);
    EXPECT_FALSE(menu.isVisible());
}

}  // namespace
