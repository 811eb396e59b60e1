// The application: start-up (profile, document template, command line, main window) and the commands
// it handles itself (about box, print setup, exit, the framework's new and open).
#pragma once
#include "SDIWinApp.h"

#include <QStringList>
#include <memory>

class CBreskDoc;
class CMainFrame;
class CQtDocUi;
class CDocCommands;
namespace bresk {
class CQtProfile;
class CProfile;
}

class CBreskApp : public CSDIWinApp {
public:
    CBreskApp();
    ~CBreskApp() override;

    // Starts the application with its command line (program name first; an optional project file
    // after it). Needs the QApplication. False when the main window cannot be created.
    bool InitInstance(const QStringList& arguments);
    // Closes the main window, the document and the profile. Safe to call twice.
    void ExitInstance();

    CMainFrame* MainFrame() const;
    CBreskDoc* Document() const;
    CDocCommands* DocumentCommands() const { return m_DocCommands.get(); }
    CQtDocUi* Ui() const { return m_Ui.get(); }

    void OnAppAbout();
    void OnFilePrintSetup();
    void OnAppExit();

private:
    std::unique_ptr<bresk::CQtProfile> m_Profile;
    bresk::CProfile* m_PrevProfile = nullptr;
    std::unique_ptr<CQtDocUi> m_Ui;
    std::unique_ptr<CDocCommands> m_DocCommands;
    bool m_Running = false;
};

extern CBreskApp theApp;
