#include "SDIFrameWnd.h"

#include "OpenEdit.h"
#include "Resources.h"
#include "SDIWinApp.h"
#include "breskDoc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QSplitter>
#include <QStackedWidget>
#include <algorithm>
#include <cassert>

CSDIFrameWnd::CSDIFrameWnd(CBreskDoc& doc, bresk::CCmdTarget* docTarget, bresk::CCmdTarget* app, QWidget* parent)
    : QMainWindow(parent), m_Doc(doc), m_DocTarget(docTarget), m_App(app), m_FrameTitle(res::kAppTitle) {
    m_Commands.SetRouter([this](int id, bresk::CCmdUI* ui) { return RouteCommand(id, ui); });
    connect(&m_Commands, &bresk::CCommandTable::StatesUpdated, this, [this] { OnUpdateFrameTitle(); });
    connect(qApp, &QApplication::focusChanged, this, &CSDIFrameWnd::OnFocusChanged);
}

CSDIFrameWnd::~CSDIFrameWnd() {
    // Children (views, panes) are destroyed by QObject after this; they must not be routed to meanwhile.
    disconnect(qApp, nullptr, this, nullptr);
    m_Views.clear();
    m_ActiveView = nullptr;
}

void CSDIFrameWnd::InitialUpdateFrame() { m_Commands.UpdateAll(); }

void CSDIFrameWnd::AddView(QWidget* widget, bresk::CCmdTarget* target) {
    m_Views.push_back({widget, target});
    if (!m_ActiveView) m_ActiveView = target;
}

QWidget* CSDIFrameWnd::GetViewOfClass(const std::type_info& cls) const {
    for (const ViewEntry& v : m_Views)
        if (typeid(*v.widget) == cls) return v.widget;
    return nullptr;
}

bool CSDIFrameWnd::RouteCommand(int id, bresk::CCmdUI* ui) {
    if (m_ActiveView && m_ActiveView->OnCmdMsg(id, ui)) return true;
    if (m_DocTarget && m_DocTarget->OnCmdMsg(id, ui)) return true;
    if (CCmdTarget::OnCmdMsg(id, ui)) return true;
    return m_App && m_App->OnCmdMsg(id, ui);
}

void CSDIFrameWnd::OnFocusChanged(QWidget*, QWidget* now) {
    for (QWidget* w = now; w; w = w->parentWidget())
        for (const ViewEntry& v : m_Views)
            if (v.widget == w) {
                m_ActiveView = v.target;
                return;
            }
}

void CSDIFrameWnd::closeEvent(QCloseEvent* event) {
    // Closing is a window command: a cell still open is committed first, and one that refuses its value
    // keeps the window open. A modified project is offered for saving; Cancel (or a save that failed)
    // keeps the program running.
    if (!bresk::CommitOpenEdit() || !m_Doc.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CSDIFrameWnd::OnUpdateFrameTitle() {
    const std::string& path = m_Doc.GetPathName();
    const QString name = path.empty() ? QString::fromUtf8(res::kUntitled) : QFileInfo(QString::fromStdString(path)).fileName();
    const QString title = name + QStringLiteral(" - ") + QString::fromStdString(m_FrameTitle);
    if (windowTitle() != title) setWindowTitle(title);
}

CSDIWinApp* CSDIFrameWnd::App() const { return dynamic_cast<CSDIWinApp*>(m_App); }

QWidget* CSDIFrameWnd::ActiveViewWidget() const {
    for (const ViewEntry& v : m_Views)
        if (v.target == m_ActiveView) return v.widget;
    return nullptr;
}

void CSDIFrameWnd::ActivateView(QWidget* view) {
    for (const ViewEntry& v : m_Views)
        if (v.widget == view) SetActiveView(v.target);
    view->setFocus(Qt::OtherFocusReason);
}

bool CSDIFrameWnd::OnCreateClient() {
    CSDIWinApp* app = App();
    assert(app);
    if (!app) return false;
    m_Client = new QStackedWidget(this);
    setCentralWidget(m_Client);
    const auto& templates = app->GetDocTemplates();

    // Each splitter gets the rows and columns its views need.
    for (const auto& t : templates) {
        if (t->m_SplitterId == -1) continue;
        CSDISplitterInfo& info = m_Splitters[t->m_SplitterId];
        info.m_Rows = std::max(info.m_Rows, t->m_Row + 1);
        info.m_Cols = std::max(info.m_Cols, t->m_Col + 1);
    }
    // The panes share the client area evenly; 56 pixels of height are left to the bars.
    const QSize client = size();
    for (auto& [id, info] : m_Splitters) {
        if (info.m_Rows <= 0 || info.m_Cols <= 0) continue;
        const int paneWidth = client.width() / info.m_Cols;
        const int paneHeight = std::max(client.height() - 56, 0) / info.m_Rows;
        info.m_Splitter = new QSplitter(Qt::Vertical, m_Client);
        for (int r = 0; r < info.m_Rows; ++r) {
            auto* row = new QSplitter(Qt::Horizontal, info.m_Splitter);
            // A pane without a view stays empty.
            for (int c = 0; c < info.m_Cols; ++c) row->addWidget(new QWidget(row));
            row->setSizes(QList<int>(info.m_Cols, paneWidth));
            info.m_Splitter->addWidget(row);
        }
        info.m_Splitter->setSizes(QList<int>(info.m_Rows, paneHeight));
        m_Client->addWidget(info.m_Splitter);
        for (const auto& t : templates) {
            if (t->m_SplitterId != id) continue;
            auto* row = static_cast<QSplitter*>(info.m_Splitter->widget(t->m_Row));
            // Made outside the splitter, which would otherwise take it as a pane of its own.
            QWidget* view = t->CreateView(&m_Doc, m_Client);
            if (!view) return false;
            delete row->replaceWidget(t->m_Col, view);
            t->m_View = view;
            AddView(view, dynamic_cast<bresk::CCmdTarget*>(view));
        }
    }
    // The views that stand alone.
    for (const auto& t : templates) {
        if (t->m_SplitterId != -1) continue;
        QWidget* view = t->CreateView(&m_Doc, m_Client);
        assert(view);
        if (!view) return false;
        m_Client->addWidget(view);
        t->m_View = view;
        AddView(view, dynamic_cast<bresk::CCmdTarget*>(view));
    }
    // No view is active until the first template's is shown.
    SetActiveView(nullptr);
    if (!templates.empty() && templates.front()->m_View) SwitchToView(typeid(*templates.front()->m_View));
    return true;
}

void CSDIFrameWnd::SwitchToView(const std::type_info& cls) {
    CSDIWinApp* app = App();
    if (!app || !m_Client) return;
    CSDIDocTemplate* next = app->FindTemplateByViewClass(cls);
    QWidget* activeWidget = ActiveViewWidget();
    CSDIDocTemplate* current = activeWidget ? app->FindTemplateByView(activeWidget) : nullptr;
    if (!next || next == current || !next->m_View) return;
    if (!current || current->m_SplitterId == -1 || current->m_SplitterId != next->m_SplitterId) {
        // The stack shows one page: the new view, or the whole splitter that holds it.
        QWidget* page = next->m_View;
        if (next->m_SplitterId != -1) page = m_Splitters[next->m_SplitterId].m_Splitter;
        if (page) m_Client->setCurrentWidget(page);
        SwitchMenuAndAccelerators(next);
    }
    ActivateView(next->m_View);
}

bool CSDIFrameWnd::IsActiveViewClass(const std::type_info& cls) const {
    return m_ActiveView && typeid(*m_ActiveView) == cls;
}

void CSDIFrameWnd::SwitchMenuAndAccelerators(CSDIDocTemplate* tmpl) {
    if (!tmpl) return;
    m_HelpId = tmpl->GetResourceId();
    m_FrameTitle = tmpl->GetWindowTitle().empty() ? std::string(res::kAppTitle) : tmpl->GetWindowTitle();
    OnUpdateFrameTitle();
}
