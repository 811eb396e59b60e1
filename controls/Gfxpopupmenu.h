// A popup menu whose items the program draws itself: each command shows, in a square at its left, the
// image that a toolbar gives for the same command id, with a raised frame while it is highlighted,
// embossed text when disabled and etched separators, in the menu colours of the palette.
//
// Use: construct; append the items; LoadToolbar; RemapMenu on the menu itself; UpdateMenu with the
// window whose command-update handlers decide which items are enabled; TrackPopupMenu at the screen
// point, which runs the chosen command on that window.
#pragma once
#include <QFont>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSize>
#include <functional>
#include <vector>

class QStyleOptionMenuItem;

namespace bresk {
class CCmdTarget;
}

// The standard edit commands (their ids as the application's command table has them).
namespace gfxcmd {
constexpr int kEditCopy = 57634;
constexpr int kEditCut = 57635;
constexpr int kEditPaste = 57637;
constexpr int kEditUndo = 57643;
}  // namespace gfxcmd

// A toolbar's images: one command id per button (0 for a separator) and the buttons' images side by
// side in one bitmap whose RGB(192, 192, 192) pixels are transparent.
struct CGfxToolbarResource {
    int version = 1;
    int width = 16;
    int height = 15;
    std::vector<int> ids;
    QImage bitmap;
};
// The toolbar resource with that id, or null. Resource 155 holds the images of cut, copy, paste and
// undo, 16 x 15 each, in that order.
const CGfxToolbarResource* GfxFindToolbar(int id);
constexpr int IDR_GFX_EDITBAR = 155;

class CGfxPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit CGfxPopupMenu(QWidget* parent = nullptr);
    ~CGfxPopupMenu() override;

    // Appends a command item / a separator.
    QAction* AppendMenu(int id, const QString& text);
    void AppendSeparator();

    // Loads a toolbar's images; every non-zero command id, in order, gets the next image. False when
    // the toolbar does not exist or has another layout version.
    bool LoadToolbar(int id);
    // The same for a further toolbar, appending its images.
    bool AddToolbar(int id);
    void AddImageMapping(int commandId, int image);
    // The image of a command, -1 when none.
    int FindImage(int commandId) const;
    // Makes every item of the menu and its submenus drawn by this class.
    void RemapMenu(QMenu* menu);
    // Asks the owner's command-update handlers for every item's state, last item first, submenus too;
    // an item that the owner does not handle at all is disabled.
    void UpdateMenu(QMenu* menu, bresk::CCmdTarget* owner);
    // Shows the menu at the screen point until an item is chosen or the menu is dismissed; the chosen
    // command then runs on the owner. Returns the chosen item, or null.
    QAction* TrackPopupMenu(const QPoint& globalPos, bresk::CCmdTarget* owner);

    // The size and drawing of one item.
    QSize MeasureItem(const QStyleOptionMenuItem& item, const QAction* action) const;
    void DrawItem(QPainter* painter, const QStyleOptionMenuItem& item, const QAction* action) const;

    QSize m_ImageSize{20, 20};
    std::vector<QPixmap> m_Images;

    // Tests answer a tracked menu instead of the user: the hook gets the menu and its position and
    // returns the chosen item (or null). An empty hook restores the real menu. Returns the previous hook.
    using TrackHook = std::function<QAction*(CGfxPopupMenu& menu, const QPoint& globalPos)>;
    static TrackHook SetTrackHook(TrackHook hook);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFont ItemFont() const;
    void RemapMenu(QMenu* menu, int depth);

    QFont m_MenuFont;
    QFont m_BoldFont;
    struct ImageMap {
        int image;
        int commandId;
    };
    std::vector<ImageMap> m_ImageMap;
    class Style;
    Style* m_Style;
};
