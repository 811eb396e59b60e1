// The main window: menus, accelerators, the three toolbars, the status bar and the fixed pane layout
// (station pane over observation pane on the left, the result view on the right), and the
// process-wide drawing and report settings loaded when the frame is made.
#pragma once
#include "Color.h"
#include "SDIFrameWnd.h"

class CBreskView;
class CObserView;
class CStationView;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolBar;

// Section "GridAttribute": the network drawing.
extern int g_ShowGrid;            // "m_ShowGrid": grid lines drawn (0)
extern int g_ShowRato;            // "m_ShowRato": scale bar drawn (1)
extern int g_ShowWC;              // "m_ShowWC": error ellipses: 0 none, 1 point, 2 relative (1)
extern COLORREF g_ElipseColor;    // "m_ElipseColor": error ellipse pen (0, black)
extern COLORREF g_BackColor;      // "m_BackColor": drawing background (0xFFFFFF, white)
extern COLORREF g_AbserveColor;   // "m_AbserveColor": observation line pen (0)
extern COLORREF g_StationColor;   // "m_StationColor": point symbols and names (0)
extern int g_BkScale;             // "BkScale": error ellipse magnification, pixels per metre of semi-axis (2000)
// Section "ReportSetting": the adjustment report.
extern int g_Cllectchk;           // "Cllectchk": title and overview page (1)
extern int g_Coorchk;             // "Coorchk": control point table (1)
extern int g_Precisionchk;        // "Precisionchk": the precision tables (1)
extern int g_Obserchk;            // "Obserchk": the observation tables (1)
extern int g_Errorchk;            // "Errorchk": closure section (1)
extern int g_CoordFormat;         // "CoordFormat": decimals of coordinates (4)
extern int g_DisFormat;           // "DisFormat": decimals of distances (4)
extern int g_AngleFormat;         // "AngleFormat": decimals of ddd.mmss angles (6)
extern int g_HeightFormat;        // "HeightFormat": decimals of heights and height differences (4)

class CMainFrame : public CSDIFrameWnd {
    Q_OBJECT
public:
    CMainFrame(CBreskDoc& doc, bresk::CCmdTarget* docTarget, bresk::CCmdTarget* app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Loads the sections "GridAttribute", "ReportSetting" and "BudgetarySetting" from the profile into
    // the process-wide settings (missing keys give the defaults; the three text values that are not
    // numbers give 0). Nothing is written.
    static void LoadSettings();

    bool Create() override;
    void InitialUpdateFrame() override;

    // Window creation after the client layout: menus, toolbars, status bar. Returns 0, or -1 on failure.
    int OnCreate();
    // The fixed layout: outer splitter 1 x 2 (left column 350 pixels), the left column split again into
    // the station pane (300 pixels high) over the observation pane; the result view on the right.
    bool OnCreateClient() override;

    QSplitter* m_Splitter = nullptr;      // outer splitter, 1 row x 2 columns
    QSplitter* m_LeftSplitter = nullptr;  // left column, 2 rows x 1 column
    // Width of the left column remembered while the lists are hidden (full-screen drawing).
    int m_ListWidth = 350;
    QStatusBar* m_StatusBar = nullptr;
    QToolBar* m_ToolBar = nullptr;   // standard bar
    QToolBar* m_GraphBar = nullptr;  // drawing bar
    QToolBar* m_LsqBar = nullptr;    // adjustment bar
    QLabel* m_Indicators[3] = {};    // caps, num and scroll lock

    CBreskView* m_View = nullptr;
    CStationView* m_StationPane = nullptr;
    CObserView* m_ObserPane = nullptr;

    // Commands of the frame.
    void OnHelpFinder();
    void OnNextPane();
    void OnDrawingFullScreen();
    void OnDrawingTool(int tool);
    void OnWindowDrawing();

private:
    void BuildCommandTable();
    void BuildMenus();
    QToolBar* BuildToolBar(const char* objectName, const char* caption, const std::vector<int>& buttons);
    void MapCommands();
};
