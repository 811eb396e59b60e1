/*
 * Finds text that a Qt widget tree cannot show in full, and widgets placed over each other.
 * Misfits runs CheckWidget on the top widget and on each visible descendant that is not a window.
 * A per-type check compares the room the style gives the text with the size the font needs, then
 * CheckPlacement looks at the widget's own children. Each problem becomes one line naming the
 * class, object name and text, added through a Collector that appends to the caller's list.
 * ShowAndCheck shows the widget and lets it lay out before checking.
 */
#include "TextFit.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>

namespace textfit {

namespace {

// Enough to show a Chinese name with Latin letters and their descenders.
const QString kSample = QStringLiteral("国Agy");

QString Name(const QWidget* w) {
    QString name = QString::fromLatin1(w->metaObject()->className());
    // The class name, with #objectName appended when the object has one, so reports read like
    // QPushButton#ok.
    if (!w->objectName().isEmpty()) name += QLatin1Char('#') + w->objectName();
    return name;
}

QString Size(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

class Collector {
public:
    explicit Collector(QStringList& out) : m_Out(out) {}
    void Add(const QWidget* w, const QString& text, const QString& what) {
        m_Out << QStringLiteral("%1 \"%2\": %3").arg(Name(w), text, what);
    }
    // A box of size have that must hold need.
    void Fits(const QWidget* w, const QString& text, const char* part, QSize have, QSize need) {
        // A side is reported only when it falls short, so a need of 0 leaves that side unchecked,
        // as several callers do.
        if (have.width() < need.width() || have.height() < need.height())
            Add(w, text, QStringLiteral("%1 %2 < %3").arg(QLatin1String(part), Size(have), Size(need)));
    }

private:
    QStringList& m_Out;
};

QSize TextSize(const QFont& font, const QString& text, int flags = Qt::TextShowMnemonic) {
    // TextShowMnemonic keeps an & out of the measure. The height is raised to LineHeight because
    // glyphs from another face can stand taller than the font's own height.
    const QSize s = QFontMetrics(font).size(flags, text);
    return {s.width(), std::max(s.height(), LineHeight(font, text))};
}

void CheckLabel(QLabel* l, Collector& c) {
    // Empty labels and picture labels are skipped. A wrapped label need only be as tall as its
    // wrapped text at its present width; any other label must hold its whole size hint.
    if (l->text().isEmpty() || !l->pixmap().isNull()) return;
    if (l->wordWrap()) {
        c.Fits(l, l->text(), "wrapped label", l->size(), QSize(0, l->heightForWidth(l->width())));
        return;
    }
    c.Fits(l, l->text(), "label", l->size(), l->sizeHint());
}

void CheckButton(QAbstractButton* b, Collector& c) {
    if (b->text().isEmpty()) return;
    if (auto* t = qobject_cast<QToolButton*>(b)) {
        // An icon-only tool button shows no text, so its text is not measured.
        if (t->toolButtonStyle() == Qt::ToolButtonIconOnly && !t->icon().isNull()) return;
    }
    if (auto* p = qobject_cast<QPushButton*>(b)) {
        // The height the style wants around the text; the width only where the text is (a push button's
        // hint has a minimum width of its own).
        c.Fits(b, b->text(), "button height", b->size(), QSize(0, p->sizeHint().height()));
        QStyleOptionButton opt;
        opt.initFrom(p);
        opt.text = p->text();
        opt.icon = p->icon();
        opt.iconSize = p->iconSize();
        // The auto-default feature is set as the button sets it when painting, since the style may
        // reserve more frame for it and so narrow the contents.
        if (p->isDefault() || p->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
        const QRect contents = p->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, p);
        QSize need = TextSize(p->font(), p->text());
        // An icon takes its own width plus a gap of 4 beside the text.
        if (!p->icon().isNull()) need.rwidth() += p->iconSize().width() + 4;
        c.Fits(b, b->text(), "button text", QSize(contents.width(), b->height()), QSize(need.width(), 0));
        return;
    }
    // Check boxes, radio buttons and tool buttons with text must hold their whole size hint.
    c.Fits(b, b->text(), "button", b->size(), b->sizeHint());
}

QRect GroupTitleRect(QGroupBox* g) {
    // Built as the group box builds it to paint, so subControlRect returns the label rectangle the
    // style will draw in; checkable and flat boxes change it.
    QStyleOptionGroupBox opt;
    opt.initFrom(g);
    opt.text = g->title();
    opt.lineWidth = 1;
    opt.midLineWidth = 0;
    opt.textAlignment = g->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (g->isCheckable()) opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (g->isFlat()) opt.features |= QStyleOptionFrame::Flat;
    return g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
}

void CheckGroupBox(QGroupBox* g, Collector& c) {
    if (g->title().isEmpty()) return;
    // The style sizes the title by the ink of its glyphs; it must lie in the box and be a line high.
    const QRect title = GroupTitleRect(g);
    const QSize need(QFontMetrics(g->font()).boundingRect(g->title()).width(), TextSize(g->font(), g->title()).height());
    c.Fits(g, g->title(), "group title", title.size(), need);
    if (!g->rect().contains(title)) c.Add(g, g->title(), QStringLiteral("title leaves the box"));
    // The text as drawn: from the title's top, a line high, which nothing may cover.
    const QRect drawn(title.topLeft(), QSize(title.width(), std::max(title.height(), need.height())));
    for (QWidget* child : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->isWindow() && child->geometry().intersects(drawn))
            c.Add(child, QString(), QStringLiteral("covers the title of group \"%1\"").arg(g->title()));
    }
    // Controls laid over the box by their own rectangles, as siblings.
    if (QWidget* parent = g->parentWidget()) {
        // drawn is in the box's coordinates. Moved by the box's position, it meets the siblings'
        // geometry, which is in the parent's coordinates.
        const QRect inParent = drawn.translated(g->pos());
        for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (sibling == g || !sibling->isVisible() || sibling->isWindow()) continue;
            // Only siblings lying wholly inside the box count here; one that merely crosses its
            // edge is left to CheckPlacement.
            if (g->geometry().contains(sibling->geometry()) && sibling->geometry().intersects(inParent))
                c.Add(sibling, QString(), QStringLiteral("covers the title of group \"%1\"").arg(g->title()));
        }
    }
}

void CheckLineEdit(QLineEdit* e, Collector& c) {
    // An empty editable edit is measured with the sample so its height is still checked; an empty
    // read-only edit is skipped.
    const QString text = e->text().isEmpty() ? (e->isReadOnly() ? QString() : kSample) : e->text();
    if (text.isEmpty()) return;
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->contentsRect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    // The style's content rectangle less the margins set on the edit: the room the text is drawn
    // in.
    const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e).marginsRemoved(e->textMargins());
    // Two pixels on each side are the edit's own horizontal margin.
    const int width = e->text().isEmpty() ? 0 : QFontMetrics(e->font()).horizontalAdvance(e->text()) + 4;
    c.Fits(e, e->text(), "edit", r.size(), QSize(width, LineHeight(e->font(), text)));
}

void CheckCombo(QComboBox* box, Collector& c) {
    const QString text = box->currentText();
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.editable = box->isEditable();
    opt.frame = box->hasFrame();
    opt.currentText = text;
    opt.subControls = QStyle::SC_All;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    const QString shown = text.isEmpty() ? kSample : text;
    const int width = text.isEmpty() ? 0 : QFontMetrics(box->font()).horizontalAdvance(text);
    // An empty combo needs only a line's height, measured with the sample; once it has text, its
    // width must fit too.
    c.Fits(box, text, "combo field", field.size(), QSize(width, LineHeight(box->font(), shown)));
}

void CheckTabBar(QTabBar* bar, Collector& c) {
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i)) continue;
        const QSize space(bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar),
                          bar->style()->pixelMetric(QStyle::PM_TabBarTabVSpace, nullptr, bar));
        // A tab needs its text plus the padding the style puts around it.
        const QSize need = TextSize(bar->font(), bar->tabText(i)) + space;
        c.Fits(bar, bar->tabText(i), "tab", bar->tabRect(i).size(), need);
    }
}

void CheckHeader(QHeaderView* h, Collector& c) {
    if (!h->model()) return;
    const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int i = 0; i < h->count(); ++i) {
        if (h->isSectionHidden(i) || h->sectionSize(i) == 0) continue;
        const QString text = h->model()->headerData(i, h->orientation()).toString();
        if (text.isEmpty()) continue;
        // Measured without mnemonic handling, so an & counts as a character.
        const QSize need = TextSize(h->font(), text, 0);
        // A horizontal section needs the style's header margin on both sides of its text; a
        // vertical one needs only the text.
        if (h->orientation() == Qt::Horizontal)
            c.Fits(h, text, "header section", QSize(h->sectionSize(i), h->height()),
                   QSize(need.width() + 2 * margin, need.height()));
        else
            c.Fits(h, text, "header section", QSize(h->width(), h->sectionSize(i)), QSize(need.width(), need.height()));
    }
}

void CheckMenuBar(QMenuBar* bar, Collector& c) {
    for (QAction* a : bar->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        c.Fits(bar, a->text(), "menu bar item", bar->actionGeometry(a).size(), TextSize(bar->font(), a->text()));
    }
}

void CheckMenu(QMenu* menu, Collector& c) {
    for (QAction* a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        QString text = a->text();
        const QString shortcut = a->shortcut().toString(QKeySequence::NativeText);
        // The shortcut is measured after four spaces on the item's own line; the report names only
        // the action text.
        if (!shortcut.isEmpty()) text += QStringLiteral("    ") + shortcut;
        c.Fits(menu, a->text(), "menu item", menu->actionGeometry(a).size(), TextSize(menu->font(), text));
    }
}

void CheckStatusBar(QStatusBar* bar, Collector& c) {
    const QString text = bar->currentMessage().isEmpty() ? kSample : bar->currentMessage();
    // Only the height is checked, measured with the sample when no message is shown.
    c.Fits(bar, bar->currentMessage(), "status bar", bar->size(), QSize(0, LineHeight(bar->font(), text)));
}

// The last test also covers widgets whose parent is itself a child of a scroll area, such as its
// viewport.
bool LaidOutByParent(const QWidget* parent) {
    // The parts of Qt's compound widgets lie over each other by design.
    return qobject_cast<const QAbstractScrollArea*>(parent) || qobject_cast<const QMainWindow*>(parent) ||
           qobject_cast<const QToolBar*>(parent) || qobject_cast<const QStatusBar*>(parent) ||
           qobject_cast<const QSplitter*>(parent) || qobject_cast<const QAbstractSpinBox*>(parent) ||
           qobject_cast<const QComboBox*>(parent) || qobject_cast<const QTabBar*>(parent) ||
           (parent->parentWidget() && qobject_cast<const QAbstractScrollArea*>(parent->parentWidget()));
}

// Visible siblings lie side by side: none covers another, and each lies inside its parent. A group box
// holds what lies within it; only its title counts then (CheckGroupBox).
void CheckPlacement(QWidget* parent, Collector& c) {
    // Nothing is checked among the children of those compound widgets.
    if (LaidOutByParent(parent)) return;
    std::vector<QWidget*> kids;
    // Size grips are left out of both tests.
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !w->isWindow() && !qobject_cast<QSizeGrip*>(w)) kids.push_back(w);
    for (QWidget* w : kids) {
        if (!parent->rect().contains(w->geometry()))
            c.Add(w, QString(), QStringLiteral("%1,%2 %3 outside its parent %4").arg(w->x()).arg(w->y())
                                    .arg(Size(w->size()), Size(parent->size())));
    }
    // Each pair is tested once. A group box wholly holding the other widget is allowed; any other
    // intersection is reported with the size of the shared area.
    for (size_t i = 0; i < kids.size(); ++i) {
        for (size_t j = i + 1; j < kids.size(); ++j) {
            QWidget* a = kids[i];
            QWidget* b = kids[j];
            if (!a->geometry().intersects(b->geometry())) continue;
            const auto* ga = qobject_cast<QGroupBox*>(a);
            const auto* gb = qobject_cast<QGroupBox*>(b);
            if ((ga && a->geometry().contains(b->geometry())) || (gb && b->geometry().contains(a->geometry()))) continue;
            c.Add(a, QString(), QStringLiteral("overlaps %1 at %2").arg(Name(b), Size(a->geometry().intersected(b->geometry()).size())));
        }
    }
}

void CheckWidget(QWidget* w, Collector& c) {
    // One type check per widget, chosen by the first cast that succeeds; every widget then has its
    // children's placement checked.
    if (auto* l = qobject_cast<QLabel*>(w)) CheckLabel(l, c);
    else if (auto* b = qobject_cast<QAbstractButton*>(w)) CheckButton(b, c);
    else if (auto* g = qobject_cast<QGroupBox*>(w)) CheckGroupBox(g, c);
    else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // A combo box's own edit is checked with the combo box.
        if (!qobject_cast<QComboBox*>(w->parentWidget())) CheckLineEdit(e, c);
    } else if (auto* box = qobject_cast<QComboBox*>(w)) CheckCombo(box, c);
    else if (auto* t = qobject_cast<QTabBar*>(w)) CheckTabBar(t, c);
    else if (auto* h = qobject_cast<QHeaderView*>(w)) CheckHeader(h, c);
    else if (auto* m = qobject_cast<QMenuBar*>(w)) CheckMenuBar(m, c);
    else if (auto* m = qobject_cast<QMenu*>(w)) CheckMenu(m, c);
    else if (auto* s = qobject_cast<QStatusBar*>(w)) CheckStatusBar(s, c);
    CheckPlacement(w, c);
}

}  // namespace

// Measured with the sample when the text is empty, so an empty field still asks for a full line;
// never less than the font's own height.
int LineHeight(const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    // A one-line layout is as high as the highest face it uses; boundingRect with flags lays it out so.
    return std::max(fm.height(), fm.boundingRect(QRect(0, 0, 100000, 1000), Qt::TextSingleLine, text.isEmpty() ? kSample : text).height());
}

QStringList Misfits(QWidget& top) {
    QStringList out;
    Collector c(out);
    CheckWidget(&top, c);
    // findChildren goes through every level. Hidden widgets and separate windows, such as popup
    // menus, are skipped, so a menu is checked only when passed as top.
    for (QWidget* w : top.findChildren<QWidget*>()) {
        if (w->isVisible() && !w->isWindow()) CheckWidget(w, c);
    }
    return out;
}

QStringList ShowAndCheck(QWidget& w, const QString& file) {
    // processEvents lets showing and layout finish before any geometry is read.
    if (!w.isVisible()) w.show();
    QApplication::processEvents();
    const QStringList misfits = Misfits(w);
    const QByteArray dir = qgetenv("BRESK_GRAB_DIR");
    // With BRESK_GRAB_DIR set, a picture of the widget is saved there under file, after the check
    // has run.
    if (!dir.isEmpty()) w.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(file));
    return misfits;
}

}  // namespace textfit
