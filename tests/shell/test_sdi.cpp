// The single-document layer's own client layout and view switching, on a frame and templates of the
// test's own (the application's frame lays out its fixed panes instead).
#include "SDIFrameWnd.h"
#include "SDIWinApp.h"
#include "breskDoc.h"

#include <QSplitter>
#include <QStackedWidget>
#include <gtest/gtest.h>

namespace {

struct ViewA : QWidget, bresk::CCmdTarget {
    using QWidget::QWidget;
};
struct ViewB : QWidget, bresk::CCmdTarget {
    using QWidget::QWidget;
};
struct ViewC : QWidget, bresk::CCmdTarget {
    using QWidget::QWidget;
};

class BaseLayoutFrame : public CSDIFrameWnd {
public:
    BaseLayoutFrame(CBreskDoc& doc, CSDIWinApp& app) : CSDIFrameWnd(doc, nullptr, &app) {}
    bool Create() override { return OnCreateClient(); }
};

template <class V>
std::unique_ptr<CSDIDocTemplate> Template(int id, int splitter = -1, int row = 0, int col = 0) {
    auto t = std::make_unique<CSDIDocTemplate>(id, nullptr, nullptr, typeid(V), splitter, row, col);
    t->SetViewFactory([](CBreskDoc*, QWidget* parent) { return new V(parent); });
    return t;
}

}  // namespace

// A stand-alone view A first, then B and C side by side in splitter 7: A is shown and active; switching
// to B shows the splitter in A's place under B's title; switching to C only activates it.
TEST(SDIFrameWnd, BaseLayoutShowsOneTemplatesViewAtATime) {
    CSDIWinApp app;
    app.AddDocTemplate(Template<ViewA>(128));
    app.AddDocTemplate(Template<ViewB>(129, 7, 0, 0));
    app.AddDocTemplate(Template<ViewC>(130, 7, 0, 1));
    app.GetDocTemplates()[1]->SetWindowTitle("网图");
    CBreskDoc doc;
    BaseLayoutFrame frame(doc, app);
    frame.resize(800, 600);
    ASSERT_TRUE(frame.Create());
    frame.show();
    const auto& t = app.GetDocTemplates();
    QWidget* a = t[0]->m_View;
    QWidget* b = t[1]->m_View;
    QWidget* c = t[2]->m_View;
    ASSERT_TRUE(dynamic_cast<ViewA*>(a) && dynamic_cast<ViewB*>(b) && dynamic_cast<ViewC*>(c));
    ASSERT_EQ(frame.m_Splitters.size(), 1u);
    const CSDISplitterInfo& s = frame.m_Splitters.at(7);
    EXPECT_EQ(s.m_Rows, 1);
    EXPECT_EQ(s.m_Cols, 2);
    // B and C sit in their columns of the splitter's one row.
    auto* row = qobject_cast<QSplitter*>(s.m_Splitter->widget(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->widget(0), b);
    EXPECT_EQ(row->widget(1), c);

    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(frame.IsActiveViewClass(typeid(ViewA)));
    EXPECT_FALSE(frame.IsActiveViewClass(typeid(ViewB)));
    EXPECT_EQ(frame.windowTitle(), "无标题 - QX2002");

    frame.SwitchToView(typeid(ViewB));
    EXPECT_FALSE(a->isVisible());
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(c->isVisible());
    EXPECT_TRUE(frame.IsActiveViewClass(typeid(ViewB)));
    EXPECT_EQ(frame.windowTitle(), "无标题 - 网图");
    EXPECT_EQ(frame.GetHelpId(), 129);

    // Within the same splitter: activation only, the title and help stay B's.
    frame.SwitchToView(typeid(ViewC));
    EXPECT_TRUE(frame.IsActiveViewClass(typeid(ViewC)));
    EXPECT_TRUE(b->isVisible());
    EXPECT_EQ(frame.GetHelpId(), 129);

    // A class no template has changes nothing; back to A brings the application's title again.
    frame.SwitchToView(typeid(QWidget));
    EXPECT_TRUE(frame.IsActiveViewClass(typeid(ViewC)));
    frame.SwitchToView(typeid(ViewA));
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(c->isVisible());
    EXPECT_EQ(frame.windowTitle(), "无标题 - QX2002");
    EXPECT_EQ(frame.GetHelpId(), 128);
}

TEST(SDIFrameWnd, AViewThatCannotBeMadeFailsTheLayout) {
    CSDIWinApp app;
    app.AddDocTemplate(Template<ViewA>(128, 3, 0, 0));
    app.GetDocTemplates()[0]->SetViewFactory([](CBreskDoc*, QWidget*) { return nullptr; });
    CBreskDoc doc;
    BaseLayoutFrame frame(doc, app);
    EXPECT_FALSE(frame.Create());
    EXPECT_FALSE(frame.IsActiveViewClass(typeid(ViewA)));
}
