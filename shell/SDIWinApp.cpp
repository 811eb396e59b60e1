/*
 * Implements each template's lifecycle and the application's ordered template registry. A template
 * makes its document, then its frame, whose Create builds the views; it then records its own view
 * from the frame and gives every view its initial update. When the frame fails, both are released,
 * so a later call tries again from scratch.
 */
#include "SDIWinApp.h"

#include "SDIFrameWnd.h"
#include "breskDoc.h"

#include <cassert>

CSDIDocTemplate::CSDIDocTemplate(int resourceId, DocumentFactory makeDocument, FrameFactory makeFrame,
                                 const std::type_info& viewClass, int splitterId, int row, int col)
    : m_SplitterId(splitterId),
      m_Row(row),
      m_Col(col),
      m_ResourceId(resourceId),
      m_MakeDocument(std::move(makeDocument)),
      m_MakeFrame(std::move(makeFrame)),
      m_ViewClass(viewClass) {}

CSDIDocTemplate::~CSDIDocTemplate() { CloseAllDocuments(); }

bool CSDIDocTemplate::CreateDocumentAndFrame() {
    // A template holds at most one document; a repeated call keeps it and reports success.
    if (m_Document) return true;
    m_Document = m_MakeDocument();
    m_Frame = m_MakeFrame(*m_Document);
    if (!m_Frame || !m_Frame->Create()) {
        m_Frame.reset();
        m_Document.reset();
        return false;
    }
    // Read only after Create, because the frame's client layout makes the views; null when no view
    // has this class.
    m_View = m_Frame->GetViewOfClass(m_ViewClass);
    m_Frame->InitialUpdateFrame();
    return true;
}

void CSDIDocTemplate::CloseAllDocuments() {
    // The frame goes first, with its views and panes; emptying the document afterwards leaves them alone.
    m_View = nullptr;
    m_Frame.reset();
    if (m_Document) {
        m_Document->DeleteContents();
        m_Document.reset();
    }
}

CSDIWinApp::CSDIWinApp() = default;

CSDIWinApp::~CSDIWinApp() = default;

void CSDIWinApp::AddDocTemplate(std::unique_ptr<CSDIDocTemplate> tmpl) { m_Templates.push_back(std::move(tmpl)); }

void CSDIWinApp::RemoveDocTemplates() {
    // Cleared before the templates destroy their frames, so it does not dangle.
    m_pMainWnd = nullptr;
    m_Templates.clear();
}

CSDIDocTemplate* CSDIWinApp::FindTemplateByView(const QWidget* view) const {
    for (const auto& t : m_Templates)
        if (t->m_View == view) return t.get();
    return nullptr;
}

CSDIDocTemplate* CSDIWinApp::FindTemplateByViewClass(const std::type_info& cls) const {
    for (const auto& t : m_Templates)
        if (t->m_View && typeid(*t->m_View) == cls) return t.get();
    return nullptr;
}

CSDIDocTemplate* CSDIWinApp::GetFirstDocTemplate() const {
    // Debug builds stop here; release builds return null.
    assert(!m_Templates.empty());
    return m_Templates.empty() ? nullptr : m_Templates.front().get();
}
