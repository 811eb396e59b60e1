// The colour picker and its palette: cell colours and hit indices, where the palette opens, the
// eyedropper's picks (drag, click, band, outside, unreadable screen), closing on deactivation,
// the notification rules, the full colour dialog, the cursor planes and the face.
#include "ColorPicker.h"
#include "ModalRunner.h"
#include "ScreenPixel.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using bresk::MakeColorRef;

namespace {

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(300, 200);
        host.move(100, 100);
        picker = new CColorPicker(&host);
        picker->setGeometry(20, 20, 21, 22);
        host.show();
        picker->SetColor(MakeColorRef(255, 0, 0));
        QCoreApplication::processEvents();
        QObject::connect(picker, &CColorPicker::colorSet, [this] { ++notices; });
    }
    void TearDown() override {
        bresk::SetScreenPixelReader({});
        bresk::SetModalRunner({});
    }

    // Opens the palette with a press on the picker, as the user does.
    CColorPalette* Open() {
        QTest::mousePress(picker, Qt::LeftButton, {}, QPoint(5, 5));
        return picker->Palette();
    }
    QPoint PaletteAt(CColorPalette* palette, QPoint windowOffset) const { return palette->mapToGlobal(windowOffset); }

    static void Send(QWidget* w, QEvent::Type type, QPoint global) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent e(type, w->mapFromGlobal(QPointF(global)), QPointF(global), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    int Notices() {
        QCoreApplication::processEvents();
        return notices;
    }

    QWidget host;
    CColorPicker* picker = nullptr;
    int notices = 0;
};

}  // namespace

TEST(ColorPalette, CellColoursMatchWhatIsPaintedAndHit) {
    struct Cell { int index; const char* text; };
    const Cell cells[] = {
        {0, "#FFFFFF"},   {190, "#171717"}, {209, "#000000"},  // greys: the eleventh is 23, the last black
        {1, "#000000"},   {7, "#330000"},   {20, "#000033"},   {18, "#66FF00"},
        {113, "#66FFFF"}, {127, "#FF0000"}, {227, "#FFFFFF"},
    };
    CColorPicker picker;
    ASSERT_TRUE(picker.OpenPalette());
    CColorPalette* palette = picker.Palette();
    const QImage img = palette->grab().toImage();
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(CColorPicker::ColorText(CColorPalette::CellColor(c.index)), c.text);
        // The middle of the cell, counted from the window's corner as the mouse is.
        const QPoint off(10 * (c.index % 19) + 5, 10 * (c.index / 19) + 5);
        EXPECT_EQ(CColorPalette::HitCell(off), c.index);
        EXPECT_EQ(CColorPicker::ColorText(bresk::ToColorRef(img.pixelColor(off))), c.text);
    }
    struct Hit { QPoint off; int index; };
    const Hit hits[] = {
        {{15, 15}, 20}, {{10, 15}, -1}, {{15, 10}, -1},  // offsets on multiples of 10 are grid lines
        {{0, 5}, -1},   {{189, 119}, 227}, {{190, 5}, -1}, {{15, 125}, -1},
    };
    for (const Hit& h : hits) EXPECT_EQ(CColorPalette::HitCell(h.off), h.index) << h.off.x() << "," << h.off.y();
    EXPECT_EQ(img.pixelColor(10, 15), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(150, 140), QColor(192, 192, 192));
    picker.ClosePalette();
}

TEST(ColorPalette, OpensUnderThePickerAndStaysOnItsScreen) {
    struct Case { QRect screen, picker; QPoint at; };
    const QRect screen(0, 0, 1024, 768);
    const Case cases[] = {
        {screen, {100, 100, 21, 22}, {100, 121}},         // one pixel up into the picker
        {screen, {1000, 100, 21, 22}, {1024 - 191, 121}}, // right edge
        {screen, {-5, 100, 21, 22}, {0, 121}},            // left edge
        {screen, {100, 738, 21, 22}, {100, 759 - 150}},   // bottom edge: 150 pixels higher
        {{1024, 0, 800, 600}, {1800, 50, 21, 22}, {1824 - 191, 71}},  // a second screen
        {{1024, 0, 800, 600}, {1000, 50, 21, 22}, {1024, 71}},
    };
    for (const Case& c : cases) EXPECT_EQ(CColorPalette::Position(c.picker, c.screen), c.at) << c.picker.x() << "," << c.picker.y();
}

TEST_F(PickerTest, SetColorNotifiesAfterTheCallersCodeEveryTime) {
    EXPECT_EQ(CColorPicker::ColorText(MakeColorRef(0x12, 0x34, 0x56)), "#123456");
    QLabel buddy;
    picker->SetBuddy(&buddy);
    picker->SetColor(MakeColorRef(1, 2, 3));
    EXPECT_EQ(notices, 0);  // queued: the caller's code runs first
    EXPECT_EQ(picker->GetColor(), MakeColorRef(1, 2, 3));
    EXPECT_EQ(buddy.text(), "#010203");
    EXPECT_EQ(Notices(), 1);
    picker->SetColor(MakeColorRef(1, 2, 3));
    EXPECT_EQ(Notices(), 2);  // the same colour again still notifies
}

TEST_F(PickerTest, DragFromThePickerOntoACellPicksIt) {
    CColorPalette* palette = Open();
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_TRUE(picker->IsPaletteOpen());
    EXPECT_EQ(palette->pos(), CColorPalette::Position(QRect(picker->mapToGlobal(QPoint(0, 0)), picker->size()),
                                                      picker->screen()->availableGeometry()));
    EXPECT_EQ(palette->InitialColor(), MakeColorRef(255, 0, 0));
    Send(palette, QEvent::MouseMove, PaletteAt(palette, {15, 15}));
    EXPECT_EQ(CColorPalette::HotCell(), 20);
    EXPECT_EQ(palette->CurrentColor(), MakeColorRef(0, 0, 0x33));
    Send(palette, QEvent::MouseButtonRelease, PaletteAt(palette, {15, 15}));
    EXPECT_FALSE(picker->IsPaletteOpen());
    EXPECT_EQ(picker->Palette(), nullptr);
    EXPECT_EQ(picker->GetColor(), MakeColorRef(0, 0, 0x33));
    EXPECT_EQ(Notices(), 1);
}

TEST_F(PickerTest, AClickOpensTheNextClickPicks) {
    CColorPalette* palette = Open();
    const QPoint pressedAt = picker->mapToGlobal(QPoint(5, 5));
    Send(palette, QEvent::MouseButtonRelease, pressedAt);  // the opening click's release
    ASSERT_TRUE(picker->IsPaletteOpen());

    const QPoint cell = PaletteAt(palette, {25, 35});  // row 3, column 2: #003399
    Send(palette, QEvent::MouseMove, cell);
    Send(palette, QEvent::MouseButtonPress, cell);
    Send(palette, QEvent::MouseButtonRelease, cell);
    EXPECT_FALSE(picker->IsPaletteOpen());
    EXPECT_EQ(picker->GetColorText(), "#003399");
    EXPECT_EQ(Notices(), 1);
}

TEST_F(PickerTest, WhereTheEyedropperLooks) {
    // Over the lower band the candidate is the colour the palette opened with: picking it only repaints.
    CColorPalette* palette = Open();
    Send(palette, QEvent::MouseMove, PaletteAt(palette, {15, 15}));
    Send(palette, QEvent::MouseMove, PaletteAt(palette, {100, 135}));
    EXPECT_EQ(palette->CurrentColor(), MakeColorRef(255, 0, 0));
    EXPECT_EQ(palette->cursor().shape(), Qt::ArrowCursor);
    Send(palette, QEvent::MouseButtonRelease, PaletteAt(palette, {100, 135}));
    EXPECT_FALSE(picker->IsPaletteOpen());
    EXPECT_EQ(Notices(), 0);

    // Outside the palette, the screen pixel where the display can be read ...
    bresk::SetScreenPixelReader([](QPoint, QColor* c) {
        *c = QColor(10, 20, 30);
        return true;
    });
    palette = Open();
    const QPoint outside = PaletteAt(palette, {-40, 60});
    Send(palette, QEvent::MouseMove, outside);
    EXPECT_EQ(palette->CurrentColor(), MakeColorRef(10, 20, 30));
    EXPECT_EQ(palette->cursor().shape(), Qt::BitmapCursor);
    // ... and back over the cell hovered last, that cell's colour again.
    Send(palette, QEvent::MouseMove, PaletteAt(palette, {15, 15}));
    EXPECT_EQ(palette->CurrentColor(), MakeColorRef(0, 0, 0x33));
    Send(palette, QEvent::MouseMove, outside);
    Send(palette, QEvent::MouseButtonPress, outside);  // a click outside picks there
    Send(palette, QEvent::MouseButtonRelease, outside);
    EXPECT_EQ(picker->GetColor(), MakeColorRef(10, 20, 30));
    EXPECT_EQ(Notices(), 1);

    // Where the screen cannot be read (this offscreen platform), the colour the palette opened with.
    bresk::SetScreenPixelReader({});
    palette = Open();
    Send(palette, QEvent::MouseMove, PaletteAt(palette, {15, 15}));
    Send(palette, QEvent::MouseMove, outside);
    EXPECT_EQ(palette->CurrentColor(), MakeColorRef(10, 20, 30));
    Send(palette, QEvent::MouseButtonRelease, outside);
    EXPECT_EQ(picker->GetColor(), MakeColorRef(10, 20, 30));
    EXPECT_EQ(Notices(), 1);
}

TEST_F(PickerTest, ThePaletteNeverLingersWhenItLosesActivation) {
    // Closed by the system before the mouse moved: nothing is picked, nothing stays on screen.
    CColorPalette* palette = Open();
    QPointer<CColorPalette> guard(palette);
    palette->close();
    EXPECT_FALSE(picker->IsPaletteOpen());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(picker->GetColor(), MakeColorRef(255, 0, 0));
    EXPECT_EQ(Notices(), 0);

    // Deactivated after the mouse moved onto a cell: that cell is picked.
    palette = Open();
    Send(palette, QEvent::MouseMove, PaletteAt(palette, {15, 15}));
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(palette, &deactivate);
    EXPECT_FALSE(picker->IsPaletteOpen());
    EXPECT_EQ(picker->GetColor(), MakeColorRef(0, 0, 0x33));
    EXPECT_EQ(Notices(), 1);

    // Deactivated before any move, and Escape after one: closed without a pick.
    palette = Open();
    QApplication::sendEvent(palette, &deactivate);
    EXPECT_FALSE(picker->IsPaletteOpen());
    palette = Open();
    Send(palette, QEvent::MouseMove, PaletteAt(palette, {5, 5}));
    QTest::keyClick(palette, Qt::Key_Escape);
    EXPECT_FALSE(picker->IsPaletteOpen());
    EXPECT_EQ(picker->GetColor(), MakeColorRef(0, 0, 0x33));
    EXPECT_EQ(Notices(), 1);
}

TEST_F(PickerTest, MoreColorsRunsTheColourDialog) {
    QColor shown;
    int answer = QDialog::Accepted;
    bresk::SetModalRunner([&](QDialog& d) {
        auto* dialog = qobject_cast<QColorDialog*>(&d);
        if (!dialog) return int(QDialog::Rejected);
        shown = dialog->currentColor();
        dialog->setCurrentColor(QColor(1, 2, 3));
        return answer;
    });
    Open()->MoreButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, QColor(0, 0, 0));  // the dialog starts from black
    EXPECT_FALSE(picker->IsPaletteOpen());
    EXPECT_EQ(picker->GetColor(), MakeColorRef(1, 2, 3));
    EXPECT_EQ(Notices(), 1);

    answer = QDialog::Rejected;
    picker->SetColor(MakeColorRef(255, 0, 0));
    Open()->MoreButton()->click();
    EXPECT_EQ(Notices(), 2);
    EXPECT_EQ(picker->GetColor(), MakeColorRef(255, 0, 0));
    EXPECT_FALSE(picker->IsPaletteOpen());
}

TEST(ColorPicker, EyedropperCursorFromItsTwoPlanes) {
    const QCursor cursor = CColorPicker::EyedropperCursor();
    EXPECT_EQ(cursor.hotSpot(), QPoint(0, 15));
    const QImage bits = cursor.bitmap().toImage();
    const QImage mask = cursor.mask().toImage();
    ASSERT_EQ(bits.size(), QSize(16, 16));
    // T transparent, B black, W white, read from the rows of the AND and XOR planes.
    struct Px { int x, y; char want; };
    const Px pixels[] = {
        {0, 15, 'B'}, {1, 15, 'B'}, {2, 15, 'T'},                                 // the tip
        {0, 14, 'B'}, {1, 14, 'W'}, {2, 14, 'B'}, {3, 14, 'B'}, {4, 14, 'T'},
        {11, 1, 'B'}, {12, 1, 'W'}, {13, 1, 'W'}, {14, 1, 'B'}, {10, 1, 'T'},
        {11, 0, 'T'}, {14, 0, 'B'}, {15, 0, 'T'}, {0, 0, 'T'}, {8, 8, 'W'}, {5, 8, 'B'}, {4, 8, 'T'},
    };
    for (const Px& p : pixels) {
        const bool opaque = qGray(mask.pixel(p.x, p.y)) < 128;
        const bool black = qGray(bits.pixel(p.x, p.y)) < 128;
        const char got = !opaque ? 'T' : black ? 'B' : 'W';
        EXPECT_EQ(got, p.want) << p.x << "," << p.y;
    }
}

TEST_F(PickerTest, FaceShowsTheSwatchTheArrowAndTheFrameWhileClosed) {
    const QColor face = picker->palette().color(QPalette::Button);
    QImage img = picker->grab().toImage();
    EXPECT_EQ(img.pixelColor(10, 10), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(img.pixel(20, 21), picker->palette().color(QPalette::Shadow).rgb());
    // Arrow of 5, 3 and 1 pixels at the bottom right (R = 18, B = 19) on the face colour.
    for (int x = 14; x <= 18; ++x) EXPECT_EQ(img.pixelColor(x, 17), QColor(Qt::black)) << x;
    EXPECT_EQ(img.pixelColor(13, 17), face);
    EXPECT_EQ(img.pixelColor(15, 18), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(16, 19), QColor(Qt::black));
    EXPECT_EQ(img.pixelColor(17, 19), face);

    CColorPalette* palette = Open();
    img = picker->grab().toImage();
    EXPECT_EQ(img.pixelColor(0, 0), face);  // flat while open
    Send(palette, QEvent::MouseMove, PaletteAt(palette, {125, 45}));
    const QByteArray dir = qgetenv("BRESK_CONTROLS_SHOTS");
    if (!dir.isEmpty()) {
        palette->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath("palette-open.png"));
        picker->grab().scaled(84, 88).save(QDir(QString::fromLocal8Bit(dir)).filePath("picker-open.png"));
        picker->ClosePalette();
        picker->grab().scaled(84, 88).save(QDir(QString::fromLocal8Bit(dir)).filePath("picker.png"));
    }
}
