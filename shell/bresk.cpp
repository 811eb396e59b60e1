#include "bresk.h"

#include "AboutDlg.h"
#include "DocCommands.h"
#include "Language.h"
#include "MainFrm.h"
#include "ModalRunner.h"
#include "Printer.h"
#include "QtDocUi.h"
#include "QtProfile.h"
#include "Resources.h"
#include "breskDoc.h"
#include "breskView.h"
#include "dialog.h"
#include "resource.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

CBreskApp theApp;

CBreskApp::CBreskApp() {
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    OnCommand(ID_APP_EXIT, [this] { OnAppExit(); });
    // The framework's new and open commands (no menu entry carries them) take the document's own way.
    OnCommand(ID_FILE_NEW, [this] {
        if (CBreskDoc* doc = Document()) doc->OnFileNewData();
    });
    OnCommand(ID_FILE_OPEN, [this] {
        if (CBreskDoc* doc = Document()) doc->OnFileOpenData();
    });
}

CBreskApp::~CBreskApp() = default;

bool CBreskApp::InitInstance(const QStringList& arguments) {
    if (m_Running) ExitInstance();

    // Settings live per user under the maker's key and the application title.
    QCoreApplication::setOrganizationName(QString::fromUtf8(bresk::kRegistryKey));
    QCoreApplication::setApplicationName(QString::fromUtf8(res::kAppTitle));
    // Qt's own dialogs and buttons speak Chinese too. Without the translations they stay English; the
    // one who installed the program hears why.
    if (!bresk::InstallChineseDialogs())
        std::fprintf(stderr, "bresk: 未找到 Qt 的中文翻译（qt6-translations-l10n），Qt 自带的对话框和按钮将显示英文。\n");
    bresk::UseChineseUiFont();
    m_Profile = std::make_unique<bresk::CQtProfile>();
    m_PrevProfile = bresk::SetProfile(m_Profile.get());
    m_Ui = std::make_unique<CQtDocUi>();
    SetDocUi(m_Ui.get());
    m_Running = true;

    // One template: the network document, the main frame and the result view.
    AddDocTemplate(std::make_unique<CSDIDocTemplate>(
        IDR_MAINFRAME, [] { return std::make_unique<CBreskDoc>(); },
        [this](CBreskDoc& doc) -> std::unique_ptr<CSDIFrameWnd> {
            m_DocCommands = std::make_unique<CDocCommands>(doc);
            return std::make_unique<CMainFrame>(doc, m_DocCommands.get(), this);
        },
        typeid(CBreskView)));

    // The command line: the program defines no options; a project file may follow the program name.
    QCommandLineParser parser;
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("project file"));
    parser.parse(arguments);
    const QStringList files = parser.positionalArguments();

    CSDIDocTemplate* tmpl = GetFirstDocTemplate();
    if (!tmpl->CreateDocumentAndFrame()) {
        ExitInstance();
        return false;
    }
    m_pMainWnd = tmpl->GetFrame();
    m_Ui->SetParent(m_pMainWnd);
    CMainFrame* frame = MainFrame();
    m_Ui->SetStateChanged([frame] { frame->Commands().RequestUpdate(); });

    m_pMainWnd->showMaximized();
    // Without a face for Chinese every text would show as boxes, without a word why.
    if (!bresk::HasChineseFace()) {
        std::fprintf(stderr, "bresk: %s\n", bresk::kNoChineseFaceText);
        DocUi().MessageBox(bresk::kNoChineseFaceText, std::string(), MsgButtons::Ok, MsgIcon::Exclamation);
    }
    // A project named on the command line is read as the open command reads it, once the window stands.
    // The window manager maximizes the window later: the drawing follows the window's size until the
    // user zooms or pans.
    if (!files.isEmpty() && Document()->OpenDataFile(files.front().toStdString()) && frame->m_View)
        frame->m_View->KeepDrawingFitted();
    frame->Commands().UpdateAll();
    return true;
}

void CBreskApp::ExitInstance() {
    if (!m_Running) return;
    m_Running = false;
    // The frame goes with its views and panes, then the document is emptied once more and deleted;
    // what the document tells the screen meanwhile reaches no window.
    if (m_Ui) {
        m_Ui->SetStateChanged({});
        m_Ui->SetParent(nullptr);
    }
    RemoveDocTemplates();
    m_DocCommands.reset();
    if (&DocUi() == m_Ui.get()) SetDocUi(nullptr);
    m_Ui.reset();
    bresk::SetProfile(m_PrevProfile);
    m_PrevProfile = nullptr;
    m_Profile.reset();
}

CMainFrame* CBreskApp::MainFrame() const { return dynamic_cast<CMainFrame*>(m_pMainWnd); }

CBreskDoc* CBreskApp::Document() const {
    CSDIDocTemplate* tmpl = m_Running ? GetFirstDocTemplate() : nullptr;
    return tmpl ? tmpl->GetDocument() : nullptr;
}

void CBreskApp::OnAppAbout() {
    CAboutDlg dlg(m_pMainWnd);
    bresk::RunModal(dlg);
}

void CBreskApp::OnFilePrintSetup() {
    bresk::RunPrintSetup(m_pMainWnd);
}

void CBreskApp::OnAppExit() {
    if (m_pMainWnd) m_pMainWnd->close();
}
