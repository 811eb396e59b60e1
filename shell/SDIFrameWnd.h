// The frame base: a main window that owns the command table and routes every command to the active
// view, then the document, then itself, then the application.
#pragma once
#include "CmdTarget.h"
#include "CommandTable.h"

#include <QMainWindow>
#include <typeinfo>
#include <vector>

class CBreskDoc;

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

    CBreskDoc& m_Doc;
    bresk::CCmdTarget* m_DocTarget;
    bresk::CCmdTarget* m_App;
    bresk::CCmdTarget* m_ActiveView = nullptr;
    bresk::CCommandTable m_Commands;
};
