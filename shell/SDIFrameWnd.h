// The frame base: a main window that owns the command table and routes every command to the active
// view, then the document, then itself, then the application.
#pragma once
#include "CmdTarget.h"
#include "CommandTable.h"

#include <QMainWindow>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

class CBreskDoc;
class CSDIDocTemplate;
class CSDIWinApp;
class QSplitter;
class QStackedWidget;

// A splitter of the frame base's client layout: its rows and columns of panes and the splitter itself
// (a vertical splitter of rows, each a horizontal splitter of panes). Reached by its id only, never copied.
struct CSDISplitterInfo {
    CSDISplitterInfo() = default;
    CSDISplitterInfo(const CSDISplitterInfo&) = delete;
    CSDISplitterInfo& operator=(const CSDISplitterInfo&) = delete;

    int m_Rows = 0;
    int m_Cols = 0;
    QSplitter* m_Splitter = nullptr;
};

class CSDIFrameWnd : public QMainWindow, public bresk::CCmdTarget {
    Q_OBJECT
public:
    // doc: the frame's document; docTarget: the document's command map; app: the application's.
    CSDIFrameWnd(CBreskDoc& doc, bresk::CCmdTarget* docTarget, bresk::CCmdTarget* app, QWidget* parent = nullptr);
    ~CSDIFrameWnd() override;

    // Builds the window: the client layout with its views, then menus, bars and status bar.
    // False when the frame cannot be created.
    virtual bool Create() = 0;
    // Gives each view its initial update and refreshes every command's state.
    virtual void InitialUpdateFrame();

    // The client area built from the application's templates: each template's view stands alone or sits
    // in its splitter's pane (row, column); one of them is shown at a time, the first template's to begin
    // with. False when a view cannot be made. The application's frame replaces this with its fixed panes.
    virtual bool OnCreateClient();
    // Shows the view of the template whose view is of class cls in place of the active one (the whole
    // splitter when the view sits in one; only activation within the same splitter), switches the title
    // and help to its template and makes it the active view. Nothing when no template has such a view or
    // it is already active.
    void SwitchToView(const std::type_info& cls);
    // Whether there is an active view and it is of class cls.
    bool IsActiveViewClass(const std::type_info& cls) const;
    // Takes the frame's title and help id from the template. (The frame has one menu and one set of
    // accelerators for every template.)
    void SwitchMenuAndAccelerators(CSDIDocTemplate* tmpl);
    int GetHelpId() const { return m_HelpId; }

    // The splitters of the client layout by id.
    std::map<int, CSDISplitterInfo> m_Splitters;

    CBreskDoc& GetDocument() const { return m_Doc; }
    bresk::CCommandTable& Commands() { return m_Commands; }

    // The view that receives commands first: the pane that holds the keyboard focus, or the last one that did.
    bresk::CCmdTarget* GetActiveView() const { return m_ActiveView; }
    void SetActiveView(bresk::CCmdTarget* view) { m_ActiveView = view; }
    // The frame's views in creation order, each with its command map.
    void AddView(QWidget* widget, bresk::CCmdTarget* target);
    QWidget* GetViewOfClass(const std::type_info& cls) const;

    // Offers a command (ui == nullptr) or asks for its state: active view, document, frame, application.
    bool RouteCommand(int id, bresk::CCmdUI* ui);

protected:
    void closeEvent(QCloseEvent* event) override;
    // The window title: the project's file name (or the untitled name) and the application title.
    virtual void OnUpdateFrameTitle();

    struct ViewEntry {
        QWidget* widget;
        bresk::CCmdTarget* target;
    };
    std::vector<ViewEntry> m_Views;

private:
    void OnFocusChanged(QWidget* old, QWidget* now);
    CSDIWinApp* App() const;
    QWidget* ActiveViewWidget() const;
    void ActivateView(QWidget* view);

    CBreskDoc& m_Doc;
    bresk::CCmdTarget* m_DocTarget;
    bresk::CCmdTarget* m_App;
    bresk::CCmdTarget* m_ActiveView = nullptr;
    bresk::CCommandTable m_Commands;
    QStackedWidget* m_Client = nullptr;  // the base layout's client area, one page shown at a time
    std::string m_FrameTitle;            // the title after the document's name
    int m_HelpId = 0;
};
