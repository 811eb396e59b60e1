#include "MainFrm.h"

#include "Desktop.h"
#include "DocUi.h"
#include "Numbers.h"
#include "ObserView.h"
#include "Profile.h"
#include "Reduction.h"
#include "Resources.h"
#include "StationView.h"
#include "breskDoc.h"
#include "breskView.h"
#include "resource.h"

#include <QAction>
#include <QDebug>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QUrl>
#include <functional>

CMainFrame::CMainFrame(CBreskDoc& doc, bresk::CCmdTarget* docTarget, bresk::CCmdTarget* app, QWidget* parent)
    : CSDIFrameWnd(doc, docTarget, app, parent) {
    setObjectName(QStringLiteral("MainFrame"));
    LoadSettings();
}

CMainFrame::~CMainFrame() = default;

void CMainFrame::LoadSettings() {
    using bresk::AtoF;
    using bresk::GetProfileInt;
    using bresk::GetProfileString;
    LoadGridAttribute();
    LoadReportSetting();

    std::string s = "BudgetarySetting";
    g_CenterCure = GetProfileInt(s, "CenterCure", 1);
    g_GaoSiCure = GetProfileInt(s, "GaoSiCure", 1);
    g_DisCure = GetProfileInt(s, "DisCure", 1);
    g_HeightDisDie = GetProfileInt(s, "HeightDisDie", 1);
    g_IncludeY = GetProfileInt(s, "IncludeY", 1);
    g_HeightDie = AtoF(GetProfileString(s, "m_HeightDie", "0"));
    g_LR = AtoF(GetProfileString(s, "LR", "6378140.00000"));
    g_SR = AtoF(GetProfileString(s, "SR", "6356755.28815"));
    g_CoorSys = GetProfileInt(s, "CoorSys", 0);
    g_WeatherDie = GetProfileInt(s, "WeatherDie", 0);
}

bool CMainFrame::Create() {
    setWindowIcon(res::AppIcon());
    if (!OnCreateClient()) return false;
    return OnCreate() == 0;
}

bool CMainFrame::OnCreateClient() {
    m_Splitter = new QSplitter(Qt::Horizontal, this);
    m_Splitter->setObjectName(QStringLiteral("Splitter"));
    m_Splitter->setChildrenCollapsible(true);
    m_LeftSplitter = new QSplitter(Qt::Vertical, m_Splitter);
    m_LeftSplitter->setObjectName(QStringLiteral("LeftSplitter"));
    m_LeftSplitter->setMinimumWidth(50);

    CBreskDoc* doc = &GetDocument();
    m_StationPane = new CStationView(doc, m_LeftSplitter);
    m_ObserPane = new CObserView(doc, m_LeftSplitter);
    m_View = new CBreskView(doc, m_Splitter);
    m_LeftSplitter->addWidget(m_StationPane);
    m_LeftSplitter->addWidget(m_ObserPane);
    m_Splitter->addWidget(m_LeftSplitter);
    m_Splitter->addWidget(m_View);

    // The left column and the station pane keep their sizes when the window changes size; the result
    // view and the observation pane take what is left.
    m_Splitter->setStretchFactor(0, 0);
    m_Splitter->setStretchFactor(1, 1);
    m_LeftSplitter->setStretchFactor(0, 0);
    m_LeftSplitter->setStretchFactor(1, 1);
    m_Splitter->setSizes({350, 1000});
    m_LeftSplitter->setSizes({300, 1000});
    setCentralWidget(m_Splitter);

    // The result view is the first to receive commands until another pane takes the focus.
    AddView(m_View, m_View);
    AddView(m_StationPane, m_StationPane);
    AddView(m_ObserPane, m_ObserPane);
    return true;
}

int CMainFrame::OnCreate() {
    BuildCommandTable();
    BuildMenus();
    m_ToolBar = BuildToolBar("StandardBar", res::kStandardBarCaption, res::StandardBar());
    m_GraphBar = BuildToolBar("GraphBar", res::kGraphBarCaption, res::GraphBar());
    m_LsqBar = BuildToolBar("LsqBar", res::kLsqBarCaption, res::LsqBar());
    if (!m_ToolBar || !m_GraphBar || !m_LsqBar) {
        qWarning("Failed to create toolbar");
        return -1;
    }
    // One row at the top: standard, drawing, adjustment.
    addToolBar(Qt::TopToolBarArea, m_ToolBar);
    addToolBar(Qt::TopToolBarArea, m_GraphBar);
    addToolBar(Qt::TopToolBarArea, m_LsqBar);

    m_StatusBar = statusBar();
    if (!m_StatusBar) {
        qWarning("Failed to create status bar");
        return -1;
    }
    // The idle text stands as the bar's normal content; a highlighted command's status line covers it.
    auto* idle = new QLabel(QString::fromUtf8(res::kIdleText), m_StatusBar);
    idle->setObjectName(QStringLiteral("IdleText"));
    m_StatusBar->addWidget(idle, 1);
    // The state of the lock keys cannot be read here; the indicators stand greyed.
    const char* indicators[3] = {res::kIndicatorCaps, res::kIndicatorNum, res::kIndicatorScroll};
    for (int i = 0; i < 3; ++i) {
        m_Indicators[i] = new QLabel(QString::fromUtf8(indicators[i]), m_StatusBar);
        m_Indicators[i]->setEnabled(false);
        m_Indicators[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_StatusBar->addPermanentWidget(m_Indicators[i]);
    }
    MapCommands();
    return 0;
}

void CMainFrame::InitialUpdateFrame() {
    m_View->OnInitialUpdate();
    m_StationPane->OnInitialUpdate();
    m_ObserPane->OnInitialUpdate();
    CSDIFrameWnd::InitialUpdateFrame();
}

void CMainFrame::BuildCommandTable() {
    bresk::CCommandTable& table = Commands();
    for (const res::CommandDef& c : res::Commands()) {
        QAction* a = table.Add(c.id, QString::fromUtf8(c.text), QString::fromUtf8(c.status), QString::fromUtf8(c.tip),
                               res::Accelerators(c.id), res::CommandIcon(c.id));
        // Every action lives in the window too, so that its accelerator works whether or not a menu holds it.
        addAction(a);
    }
    // The resource shows both right-pane commands checked until their state is first asked.
    for (int id : {ID_WINDOW_REPORT, ID_WINDOW_DRAWING}) {
        table.Action(id)->setCheckable(true);
        table.Action(id)->setChecked(true);
    }
    table.InstallIdleUpdate();
}

void CMainFrame::BuildMenus() {
    bresk::CCommandTable& table = Commands();
    std::function<void(QMenu*, const std::vector<res::MenuItem>&)> fill = [&](QMenu* menu,
                                                                            const std::vector<res::MenuItem>& items) {
        table.WatchMenu(menu);
        for (const res::MenuItem& item : items) {
            if (!item.items.empty()) {
                QMenu* sub = menu->addMenu(item.text);
                fill(sub, item.items);
            } else if (item.id == 0) {
                menu->addSeparator();
            } else {
                QAction* a = table.Action(item.id);
                if (a && a->text() != item.text) a = table.AddAlias(item.id, item.text);
                if (a) menu->addAction(a);
            }
        }
    };
    for (const res::MenuItem& top : res::MainMenu()) {
        QMenu* menu = menuBar()->addMenu(top.text);
        fill(menu, top.items);
    }
}

QToolBar* CMainFrame::BuildToolBar(const char* objectName, const char* caption, const std::vector<int>& buttons) {
    auto* bar = new QToolBar(QString::fromUtf8(caption), this);
    bar->setObjectName(QString::fromUtf8(objectName));
    bar->setIconSize(QSize(16, 16));
    for (int id : buttons) {
        if (id == 0) bar->addSeparator();
        else if (QAction* a = Commands().Action(id)) bar->addAction(a);
    }
    return bar;
}

void CMainFrame::MapCommands() {
    OnCommand(ID_HELP_FINDER, [this] { OnHelpFinder(); });
    OnCommand(ID_DEFAULT_HELP, [this] { OnHelpFinder(); });
    OnCommand(ID_HELP, [this] { OnHelpFinder(); });
    OnCommand(ID_CONTEXT_HELP, [this] { OnHelpFinder(); });
    OnCommand(ID_NEXT_PANE, [this] { OnNextPane(); });
    MapToolCommands();
    // Printing belongs to the result view; while a pane has the focus the frame passes it on, so that
    // 打印 and 打印预览 never depend on where the focus sits.
    OnCommand(ID_FILE_PRINT, [this] { m_View->OnFilePrint(); });
    OnCommand(ID_FILE_PRINT_DIRECT, [this] { m_View->OnFilePrintDirect(); });
    OnCommand(ID_FILE_PRINT_PREVIEW, [this] { m_View->OnFilePrintPreview(); });

    // Show and hide bars. All three toolbars answered to the one bar id, so the command acts on the
    // standard bar.
    OnCommand(ID_VIEW_TOOLBAR, [this] { m_ToolBar->setVisible(m_ToolBar->isHidden()); });
    OnUpdate(ID_VIEW_TOOLBAR, [this](bresk::CCmdUI& ui) { ui.SetCheck(!m_ToolBar->isHidden()); });
    OnCommand(ID_VIEW_STATUS_BAR, [this] { m_StatusBar->setVisible(m_StatusBar->isHidden()); });
    OnUpdate(ID_VIEW_STATUS_BAR, [this](bresk::CCmdUI& ui) { ui.SetCheck(!m_StatusBar->isHidden()); });

    // Drawing tools: enabled while the right pane shows the drawing, checked while the tool is on.
    const std::pair<int, int> tools[] = {{ID_DRAWING_PAN, 1}, {ID_DRAWING_ZOOM_WINDOW, 2}, {ID_DRAWING_MARK_POINT, 3}};
    for (auto [id, tool] : tools) {
        OnCommand(id, [this, tool] { OnDrawingTool(tool); });
        OnUpdate(id, [this, tool](bresk::CCmdUI& ui) {
            ui.Enable(m_View->m_DrawingMode != 0);
            ui.SetCheck(m_View->m_MouseTool == tool);
        });
    }
    OnCommand(ID_DRAWING_FULL_SCREEN, [this] { OnDrawingFullScreen(); });
    OnUpdate(ID_DRAWING_FULL_SCREEN, [this](bresk::CCmdUI& ui) { ui.SetCheck(m_Splitter->sizes().value(0) > 0); });
    OnCommand(ID_WINDOW_DRAWING, [this] { OnWindowDrawing(); });
    OnUpdate(ID_WINDOW_DRAWING, [this](bresk::CCmdUI& ui) { ui.SetCheck(m_View->m_DrawingMode != 0); });
    // The report: shown while the results of the network's kinds of known points exist.
    OnCommand(ID_WINDOW_REPORT, [this] { OnWindowReport(); });
    OnUpdate(ID_WINDOW_REPORT, [this](bresk::CCmdUI& ui) {
        ui.Enable(GetDocument().OnUpdateWindowReport());
        ui.SetCheck(m_View->m_DrawingMode == 0);
    });

    // Report pages: only while the report is shown, within its pages. The page is painted in the
    // view's viewport (the scroll area's own update() would repaint only its frame).
    auto turn = [this](int page) {
        m_View->m_CurPage = page;
        m_View->viewport()->update();
    };
    OnCommand(ID_PAGE_FIRST, [turn] { turn(1); });
    OnCommand(ID_PAGE_PREV, [this, turn] { turn(m_View->m_CurPage - 1); });
    OnCommand(ID_PAGE_NEXT, [this, turn] { turn(m_View->m_CurPage + 1); });
    OnCommand(ID_PAGE_LAST, [this, turn] { turn(m_View->m_PageCount); });
    for (int id : {ID_PAGE_FIRST, ID_PAGE_PREV})
        OnUpdate(id, [this](bresk::CCmdUI& ui) { ui.Enable(m_View->m_CurPage != 1 && !m_View->m_DrawingMode); });
    for (int id : {ID_PAGE_NEXT, ID_PAGE_LAST})
        OnUpdate(id, [this](bresk::CCmdUI& ui) {
            ui.Enable(m_View->m_CurPage != m_View->m_PageCount && !m_View->m_DrawingMode);
        });
    MapFrameCommands();
}

void CMainFrame::OnHelpFinder() {
    const QString page = res::HelpPageFile();
    const auto noBrowser = [page] {
        DocUi().MessageBox("无法打开帮助页面" + (page.isEmpty() ? std::string() : "“" + page.toStdString() + "”") +
                               "。\n请确认系统中已安装网页浏览器。",
                           std::string(), MsgButtons::Ok, MsgIcon::Exclamation);
    };
    if (page.isEmpty() || !bresk::OpenUrl(QUrl::fromLocalFile(page), noBrowser)) noBrowser();
}

void CMainFrame::OnNextPane() {
    // Station pane, observation pane, result view, and round again.
    QWidget* order[3] = {m_StationPane, m_ObserPane, m_View};
    int current = -1;
    for (int i = 0; i < 3; ++i)
        if (GetActiveView() == dynamic_cast<bresk::CCmdTarget*>(order[i])) current = i;
    QWidget* next = order[(current + 1) % 3];
    next->setFocus(Qt::TabFocusReason);  // a pane passes the focus on to its list
    SetActiveView(dynamic_cast<bresk::CCmdTarget*>(next));
}

void CMainFrame::OnDrawingFullScreen() {
    QList<int> sizes = m_Splitter->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    if (sizes.value(0) > 0) {
        m_ListWidth = sizes.value(0);
        m_Splitter->setSizes({0, total});
    } else {
        m_Splitter->setSizes({m_ListWidth, total - m_ListWidth});
    }
    GetDocument().m_FullScreen = !GetDocument().m_FullScreen;
}

void CMainFrame::OnDrawingTool(int tool) {
    m_View->m_MouseTool = m_View->m_MouseTool == tool ? 0 : tool;
}

void CMainFrame::OnWindowDrawing() {
    if (m_View->m_DrawingMode) return;
    m_View->ShowDrawing();
}

void CMainFrame::OnWindowReport() {
    GetDocument().ComputeSideAngleStatistics();
    m_View->ShowReport();
}
