// The main window: menus, accelerators, the three toolbars, the status bar and the fixed pane layout
// (station pane over observation pane on the left, the result view on the right), and the
// process-wide drawing and report settings loaded when the frame is made.
#pragma once
#include "ReportSettings.h"
#include "SDIFrameWnd.h"

class CBreskView;
class CObserView;
class CStationView;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QToolBar;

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
    // Zoom in or out about the centre of the drawing, zoom to all points.
    void OnDrawingZoomIn();
    void OnDrawingZoomOut();
    void OnDrawingZoomAll();
    // The right pane shows the report.
    void OnWindowReport();
    // The settings dialogs: each writes its profile section only after OK.
    void OnCalcScheme();
    void OnWindowDrawingSetting();
    void OnWindowReportSetting();
    void OnResultNetShape();
    void OnEditFindRecord();
    // Deletes the point of the station list's selected row, when the user confirms.
    void OnEditDeleteRecord();

private:
    // The commands above with their update rules.
    void MapFrameCommands();
    // Tells the user that a confirmed dialog's settings could not be stored for the next start.
    void ProfileNotWritten();
    void BuildCommandTable();
    void BuildMenus();
    QToolBar* BuildToolBar(const char* objectName, const char* caption, const std::vector<int>& buttons);
    void MapCommands();
    // The launchers of the surveying calculators (MainFrmTools.cpp).
    void MapToolCommands();
};
