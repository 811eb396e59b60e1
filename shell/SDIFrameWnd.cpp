#include "SDIFrameWnd.h"

#include "Resources.h"
#include "breskDoc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>

CSDIFrameWnd::CSDIFrameWnd(CBreskDoc& doc, bresk::CCmdTarget* docTarget, bresk::CCmdTarget* app, QWidget* parent)
    : QMainWindow(parent), m_Doc(doc), m_DocTarget(docTarget), m_App(app) {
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
    // A modified project is offered for saving; Cancel (or a save that failed) keeps the program running.
    if (!m_Doc.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CSDIFrameWnd::OnUpdateFrameTitle() {
    const std::string& path = m_Doc.GetPathName();
    const QString name = path.empty() ? QString::fromUtf8(res::kUntitled) : QFileInfo(QString::fromStdString(path)).fileName();
    const QString title = name + QStringLiteral(" - ") + QString::fromUtf8(res::kAppTitle);
    if (windowTitle() != title) setWindowTitle(title);
}
