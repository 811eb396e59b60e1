/*
 * Builds toolbar image strips and slices them into masked pixmaps that are looked up by command
 * id. RemapMenu tags a menu's actions with a kind property, and the nested Style proxy sends the
 * measuring and drawing of tagged items to MeasureItem and DrawItem. UpdateMenu asks the owner's
 * command handlers for enabled and check states. TrackPopupMenu runs exec, or a test hook shared
 * by all menus, and sends the chosen action's id to the owner. The menu owns the style and
 * detaches it from itself and its direct submenus before deleting it.
 */
#include "Gfxpopupmenu.h"

#include "CmdTarget.h"
#include "TextLine.h"

#include <QApplication>
#include <QBitmap>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>

namespace {

// Item kinds kept on the actions of a remapped menu: an image index (>= -1) for commands, or one of these.
constexpr int kPopupItem = -2;
constexpr int kSeparatorItem = -3;
// Submenu entries of the menu given to RemapMenu get this kind; deeper submenu entries get
// kPopupItem.
constexpr int kOuterPopupItem = -4;
const char* const kKindProperty = "gfxKind";
const char* const kRemappedProperty = "gfxRemapped";

const QRgb kMaskColour = qRgb(192, 192, 192);

// The edit toolbar's four images (cut, copy, paste, undo), drawn on a 16 x 15 grid.
CGfxToolbarResource MakeEditToolbar() {
    // The strip is four cells wide; the image of button k occupies x from 16 * k to 16 * k + 15.
    CGfxToolbarResource bar;
    bar.width = 16;
    bar.height = 15;
    bar.ids = {gfxcmd::kEditCut, gfxcmd::kEditCopy, gfxcmd::kEditPaste, gfxcmd::kEditUndo};
    bar.bitmap = QImage(16 * 4, 15, QImage::Format_RGB32);
    // Every pixel left in this colour becomes transparent when AddToolbar builds the mask.
    bar.bitmap.fill(kMaskColour);
    QPainter p(&bar.bitmap);
    const QColor ink(0, 0, 0), navy(0, 0, 128), white(255, 255, 255), yellow(255, 255, 0), olive(128, 128, 0);
    auto page = [&](int x, int y, int w, int h) {
        p.fillRect(x, y, w, h, white);
        p.setPen(ink);
        p.drawRect(x, y, w - 1, h - 1);
        for (int k = y + 2; k < y + h - 2; k += 2) p.drawLine(x + 2, k, x + w - 3, k);
    };
    // Cut: two blades over two finger rings.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(ink);
    p.drawLine(4, 1, 8, 8);
    p.drawLine(10, 1, 6, 8);
    p.setPen(navy);
    p.drawEllipse(2, 8, 4, 5);
    p.drawEllipse(8, 8, 4, 5);
    // Copy: two pages, the front one lower right.
    page(16 + 1, 1, 8, 10);
    page(16 + 6, 4, 9, 11);
    // Paste: a clipboard with a page on it.
    p.fillRect(32 + 1, 2, 10, 12, olive);
    p.setPen(ink);
    p.drawRect(32 + 1, 2, 10, 12);
    p.fillRect(32 + 4, 1, 4, 3, QColor(128, 128, 128));
    page(32 + 7, 6, 8, 9);
    p.fillRect(32 + 2, 4, 2, 2, yellow);
    // Undo: a curved arrow turning back to the left.
    {
        QPainterPath curve;
        curve.moveTo(4.5, 6.5);
        curve.cubicTo(8, 3, 14, 4, 13, 10);
        curve.lineTo(10, 13);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(navy, 2));
        // The fourth cell starts at x = 48 (3 * 16); the arrowhead below is drawn in that shifted
        // frame too.
        p.translate(48, 0);
        p.drawPath(curve);
        p.setPen(Qt::NoPen);
        p.setBrush(navy);
        p.drawPolygon(QPolygon({QPoint(1, 7), QPoint(7, 2), QPoint(7, 10)}));
    }
    p.end();
    return bar;
}

CGfxPopupMenu::TrackHook& Hook() {
    // A function-local static, so one hook serves every menu and is built on first use.
    static CGfxPopupMenu::TrackHook hook;
    return hook;
}

// The letter after the last '&' of an item text ("&撤消(&z)" gives z), 0 when none.
QChar AccessLetter(const QString& text) {
    // The scan starts at the second-to-last character, so text[i + 1] always exists, and it runs
    // backward to find the last marker first.
    for (int i = static_cast<int>(text.size()) - 2; i >= 0; --i)
        if (text[i] == QLatin1Char('&') && text[i + 1] != QLatin1Char('&') && text[i + 1].isLetterOrNumber())
            return text[i + 1].toLower();
    return QChar();
}

}  // namespace

const CGfxToolbarResource* GfxFindToolbar(int id) {
    if (id == IDR_GFX_EDITBAR) {
        // Built on first request and reused for every later call.
        static const CGfxToolbarResource edit = MakeEditToolbar();
        return &edit;
    }
    return nullptr;
}

// Hands the menu's item measuring and drawing to the menu.
class CGfxPopupMenu::Style : public QProxyStyle {
public:
    explicit Style(CGfxPopupMenu* menu) : m_Menu(menu) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_MenuItem) {
            const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
            const auto* menu = qobject_cast<const QMenu*>(widget);
            // The style option carries no action pointer, so the action is found under the centre
            // of the item's rectangle.
            const QAction* action = menu ? menu->actionAt(option->rect.center()) : nullptr;
            // Only actions that RemapMenu tagged are drawn by the menu; all others fall through to
            // the base style.
            if (item && action && action->property(kKindProperty).isValid()) {
                m_Menu->DrawItem(painter, *item, action);
                return;
            }
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        // Sizing is decided by the menu-level flag, not per action, so MeasureItem gets no action.
        if (type == CT_MenuItem && widget && widget->property(kRemappedProperty).toBool()) {
            if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option))
                return m_Menu->MeasureItem(*item, nullptr);
        }
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

private:
    CGfxPopupMenu* m_Menu;
};

CGfxPopupMenu::CGfxPopupMenu(QWidget* parent) : QMenu(parent), m_Style(new Style(this)) {
    m_MenuFont = QApplication::font("QMenu");
    m_BoldFont = m_MenuFont;
    m_BoldFont.setBold(true);
}

CGfxPopupMenu::~CGfxPopupMenu() {
    // The menus that use the style let go of it before it goes.
    setStyle(nullptr);
    for (QAction* action : actions())
        if (QMenu* sub = action->menu()) sub->setStyle(nullptr);
    delete m_Style;
}

QAction* CGfxPopupMenu::AppendMenu(int id, const QString& text) {
    QAction* action = addAction(text);
    // The command id stored here is what FindImage, UpdateMenu and TrackPopupMenu read back with
    // toInt.
    action->setData(id);
    return action;
}

void CGfxPopupMenu::AppendSeparator() { addSeparator(); }

bool CGfxPopupMenu::LoadToolbar(int id) {
    // Clearing both lists restarts image indices at 0; AddToolbar keeps them and continues
    // numbering.
    m_Images.clear();
    m_ImageMap.clear();
    return AddToolbar(id);
}

bool CGfxPopupMenu::AddToolbar(int id) {
    const CGfxToolbarResource* bar = GfxFindToolbar(id);
    if (!bar || bar->version != 1) return false;
    m_ImageSize = QSize(bar->width, bar->height);
    int button = 0;
    for (int command : bar->ids) {
        // A zero id takes no image cell, because button only advances for real commands. With ids
        // {A, 0, B}, A gets cell 0 and B gets cell 1.
        if (command == 0) continue;
        QPixmap image = QPixmap::fromImage(bar->bitmap.copy(button * bar->width, 0, bar->width, bar->height));
        // The same cell is copied a second time to build the mask, in which pixels of kMaskColour
        // become transparent.
        image.setMask(QBitmap::fromImage(bar->bitmap.copy(button * bar->width, 0, bar->width, bar->height)
                                             .createMaskFromColor(kMaskColour, Qt::MaskInColor)));
        m_Images.push_back(image);
        AddImageMapping(command, static_cast<int>(m_Images.size()) - 1);
        ++button;
    }
    return true;
}

// Mappings are appended, and FindImage returns the first match, so an earlier mapping of a command
// id wins.
void CGfxPopupMenu::AddImageMapping(int commandId, int image) { m_ImageMap.push_back({image, commandId}); }

int CGfxPopupMenu::FindImage(int commandId) const {
    for (const ImageMap& entry : m_ImageMap)
        if (entry.commandId == commandId) return entry.image;
    return -1;
}

void CGfxPopupMenu::RemapMenu(QMenu* menu) { RemapMenu(menu, 1); }

void CGfxPopupMenu::RemapMenu(QMenu* menu, int depth) {
    // The depth cap bounds the recursion even when a submenu leads back to an ancestor.
    if (!menu || depth > 16) return;
    const QList<QAction*> items = menu->actions();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        QAction* action = *it;
        // Already-tagged actions keep their kind, so remapping a menu twice changes nothing.
        if (action->property(kKindProperty).isValid()) continue;  // drawn by us already
        if (QMenu* sub = action->menu()) {
            RemapMenu(sub, depth + 1);
            // Depth 1 means items of the menu passed in. A submenu entry with no text stays
            // untagged and is drawn by the base style.
            if (!action->text().isEmpty()) action->setProperty(kKindProperty, depth == 1 ? kOuterPopupItem : kPopupItem);
        } else if (action->isSeparator()) {
            action->setProperty(kKindProperty, kSeparatorItem);
        } else {
            // A command's kind is its image index, or -1 when it has none; DrawItem checks the
            // range.
            action->setProperty(kKindProperty, FindImage(action->data().toInt()));
        }
    }
    menu->setProperty(kRemappedProperty, true);
    // The property makes Style size the items; installing the style makes it draw them.
    menu->setStyle(m_Style);
}

void CGfxPopupMenu::UpdateMenu(QMenu* menu, bresk::CCmdTarget* owner) {
    if (!menu || !owner) return;
    const QList<QAction*> items = menu->actions();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        QAction* action = *it;
        if (QMenu* sub = action->menu()) {
            // Skipping a menu that lists itself prevents endless recursion at the first level.
            if (sub != menu) UpdateMenu(sub, owner);
            continue;
        }
        if (action->isSeparator()) continue;
        bresk::CCmdUI ui(action->data().toInt());
        const bool handled = owner->OnCmdMsg(ui.m_ID, &ui);
        // An unhandled command is disabled, and a handled one is disabled when its handler clears
        // m_Enabled.
        action->setEnabled(handled && ui.m_Enabled);
        // The check state is changed only when a handler set it; otherwise the action's checkable
        // state is left as it was.
        if (ui.m_CheckSet) {
            action->setCheckable(true);
            action->setChecked(ui.m_Check != 0);
        }
    }
}

QAction* CGfxPopupMenu::TrackPopupMenu(const QPoint& globalPos, bresk::CCmdTarget* owner) {
    QAction* picked = Hook() ? Hook()(*this, globalPos) : exec(globalPos);
    // A disabled or null pick runs nothing; the command goes to the owner with a null update
    // object, unlike the query in UpdateMenu.
    if (picked && picked->isEnabled() && owner) owner->OnCmdMsg(picked->data().toInt(), nullptr);
    return picked;
}

CGfxPopupMenu::TrackHook CGfxPopupMenu::SetTrackHook(TrackHook hook) {
    // The old hook is moved out before the new one is stored, so it can be returned intact.
    TrackHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

void CGfxPopupMenu::keyPressEvent(QKeyEvent* event) {
    // The letter in brackets of an item text picks it ("(&z)"), as the text promises.
    const QString typed = event->text().toLower();
    // Only single characters typed without Ctrl or Alt are matched; everything else goes to QMenu
    // unchanged.
    if (typed.size() == 1 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        for (QAction* action : actions()) {
            if (!action->isEnabled() || action->isSeparator() || AccessLetter(action->text()) != typed[0]) continue;
            setActiveAction(action);
            // Sending Return to the item just made active lets QMenu trigger it as it does for a
            // key-chosen item.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QMenu::keyPressEvent(&enter);
            return;
        }
    }
    QMenu::keyPressEvent(event);
}

QFont CGfxPopupMenu::ItemFont() const { return m_MenuFont; }

QSize CGfxPopupMenu::MeasureItem(const QStyleOptionMenuItem& item, const QAction*) const {
    // Six pixels tall holds the two one-pixel lines that DrawItem draws at top + 2 and top + 3.
    if (item.menuItemType == QStyleOptionMenuItem::Separator) return QSize(10, 6);
    QString text = item.text;
    if (text.isEmpty()) return QSize(100, m_ImageSize.height() + 5);
    const QFontMetrics fm(ItemFont());
    const QSize textSize = fm.size(Qt::TextSingleLine | Qt::TextShowMnemonic | Qt::TextExpandTabs, text);
    const int height = std::max(m_ImageSize.height() + 5, textSize.height());
    // A square as wide as the row is high holds the image. With a 16 x 15 image and 60 x 17 text,
    // height is max(20, 17) = 20 and width is 60 + 17 + 20 = 97.
    const int width = textSize.width() + 17 + std::max(m_ImageSize.width(), height);
    return QSize(width, height);
}

void CGfxPopupMenu::DrawItem(QPainter* painter, const QStyleOptionMenuItem& item, const QAction* action) const {
    // Without an action the item is drawn as a command with no image.
    const int kind = action ? action->property(kKindProperty).toInt() : -1;
    const bool enabled = item.state & QStyle::State_Enabled;
    const bool selected = item.state & QStyle::State_Selected;
    const bool isDefault = item.menuItemType == QStyleOptionMenuItem::DefaultItem;
    const QPalette& pal = item.palette;
    const QColor menuColour = pal.color(QPalette::Window);
    const QColor menuText = pal.color(QPalette::WindowText);
    const QColor light = pal.color(QPalette::Light);
    const QColor shadow = pal.color(QPalette::Dark);

    painter->save();
    painter->setFont(isDefault ? m_BoldFont : ItemFont());
    const QRect r = item.rect;
    const QRect square(r.left(), r.top(), r.height(), r.height());
    QRect t = r;

    // A dark line over a light one gives the etched separator.
    if (kind == kSeparatorItem || item.menuItemType == QStyleOptionMenuItem::Separator) {
        painter->fillRect(r, menuColour);
        painter->fillRect(QRect(r.left() + 2, r.top() + 2, r.width() - 4, 1), shadow);
        painter->fillRect(QRect(r.left() + 2, r.top() + 3, r.width() - 4, 1), light);
        painter->restore();
        return;
    }
    if (kind == kOuterPopupItem) {
        painter->fillRect(t, menuColour);
        QRect textRect = t;
        // Shadow on the top and left edges and light on the bottom and right make a sunken frame,
        // and the text moves 2 right and 1 down to look pressed.
        if (selected && enabled) {
            textRect.translate(2, 1);
            painter->fillRect(QRect(t.left(), t.top(), t.width(), 1), shadow);
            painter->fillRect(QRect(t.left(), t.top(), 1, t.height()), shadow);
            painter->fillRect(QRect(t.left(), t.bottom(), t.width(), 1), light);
            painter->fillRect(QRect(t.right(), t.top(), 1, t.height()), light);
        }
        painter->setPen(menuText);
        painter->drawText(textRect, int(Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic), item.text);
        painter->restore();
        return;
    }

    // The text area starts one pixel right of the image square.
    t.setLeft(r.left() + square.width() + 1);
    // A kind outside the image list, including -1, is treated as no image.
    const int image = kind >= 0 && kind < static_cast<int>(m_Images.size()) ? kind : -1;
    const QColor background = selected ? pal.color(QPalette::Highlight) : menuColour;
    QColor textColour = selected ? pal.color(QPalette::HighlightedText) : menuText;
    // With an image or a check mark, the square is left out of the highlight; otherwise the whole
    // row is filled.
    painter->fillRect((image >= 0 || item.checked) ? t : r, background);
    if (image >= 0) {
        if (selected && enabled) {
            // Light on the top and left edges and shadow on the bottom and right raise the square.
            painter->fillRect(QRect(square.left(), square.top(), square.width(), 1), light);
            painter->fillRect(QRect(square.left(), square.top(), 1, square.height()), light);
            painter->fillRect(QRect(square.left(), square.bottom(), square.width(), 1), shadow);
            painter->fillRect(QRect(square.right(), square.top(), 1, square.height()), shadow);
        } else {
            // An unselected square gets an outline in the menu colour, covering any raised frame
            // drawn while it was highlighted.
            painter->setPen(menuColour);
            painter->drawRect(square.adjusted(0, 0, -1, -1));
        }
        QPixmap pixmap = m_Images[image];
        // Disabled images are greyed by the application style.
        if (!enabled)
            pixmap = QApplication::style()->generatedIconPixmap(QIcon::Disabled, pixmap, &item);
        painter->drawPixmap(square.left() + (square.width() - pixmap.width()) / 2,
                            square.top() + (square.height() - pixmap.height()) / 2, pixmap);
    }

    // The text, centred vertically, 2 pixels in from the image square and 15 from the right.
    // A line high as the faces drawing it need (a Chinese face standing in may be taller than the first).
    const int lineHeight = std::min(r.height(), bresk::ChineseTextLine(painter->font()).height);
    // A 20-pixel row with a 17-pixel line puts the text box at top + (20 - 17) / 2 = top + 1.
    QRect textRect(t.left() + 2, r.top() + (r.height() - lineHeight) / 2, t.width() - 2 - 15, lineHeight);
    // A tab splits the label, drawn left-aligned, from its shortcut, drawn right-aligned in the
    // same box.
    const int tab = static_cast<int>(item.text.indexOf(QLatin1Char('\t')));
    auto drawText = [&](const QRect& box, const QColor& colour) {
        painter->setPen(colour);
        const int flags = Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;
        if (tab < 0) {
            painter->drawText(box, flags | Qt::AlignLeft | Qt::TextExpandTabs, item.text);
        } else {
            painter->drawText(box, flags | Qt::AlignLeft, item.text.left(tab));
            painter->drawText(box, flags | Qt::AlignRight, item.text.mid(tab + 1));
        }
    };
    if (enabled) {
        drawText(textRect, textColour);
    } else if (selected) {
        // A selected disabled item is written in the menu colour on the highlight.
        drawText(textRect, menuColour);
    } else {
        // A light copy one pixel further right goes down first, then the disabled-text colour is
        // drawn over it.
        drawText(textRect.adjusted(1, 1, -1, -1), light);
        drawText(textRect, pal.color(QPalette::Disabled, QPalette::Text));
    }
    painter->restore();
}
