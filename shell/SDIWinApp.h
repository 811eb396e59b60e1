// The single-document layer: the application base with its document templates, and the template that
// binds the document, its main frame and its view.
#pragma once
#include "CmdTarget.h"

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

class CBreskDoc;
class CSDIFrameWnd;
class QWidget;

// A single-document template: makes the one document and its frame (whose client layout makes the
// views), and records where the template's view sits.
class CSDIDocTemplate {
public:
    using DocumentFactory = std::function<std::unique_ptr<CBreskDoc>()>;
    using FrameFactory = std::function<std::unique_ptr<CSDIFrameWnd>(CBreskDoc&)>;
    // Makes the template's view as a child of parent; null when it cannot be made.
    using ViewFactory = std::function<QWidget*(CBreskDoc* doc, QWidget* parent)>;

    CSDIDocTemplate(int resourceId, DocumentFactory makeDocument, FrameFactory makeFrame,
                    const std::type_info& viewClass, int splitterId = -1, int row = 0, int col = 0);
    ~CSDIDocTemplate();
    CSDIDocTemplate(const CSDIDocTemplate&) = delete;
    CSDIDocTemplate& operator=(const CSDIDocTemplate&) = delete;

    int GetResourceId() const { return m_ResourceId; }
    const std::type_info& GetViewClass() const { return m_ViewClass; }

    // How the frame base's client layout makes this template's view. The application's own frame lays
    // out its panes itself and needs none.
    void SetViewFactory(ViewFactory makeView) { m_MakeView = std::move(makeView); }
    QWidget* CreateView(CBreskDoc* doc, QWidget* parent) const { return m_MakeView ? m_MakeView(doc, parent) : nullptr; }
    // The frame title that goes with this template's view; empty for the application's title.
    void SetWindowTitle(std::string title) { m_WindowTitle = std::move(title); }
    const std::string& GetWindowTitle() const { return m_WindowTitle; }

    // Makes the document (its constructor reads its settings), then the frame with its panes and views,
    // then gives each view its initial update. False when the frame cannot be created.
    bool CreateDocumentAndFrame();
    // Destroys the frame with its views, empties the document once more and deletes it.
    void CloseAllDocuments();

    CBreskDoc* GetDocument() const { return m_Document.get(); }
    CSDIFrameWnd* GetFrame() const { return m_Frame.get(); }

    int m_SplitterId;         // splitter holding the view; -1: the view stands alone
    int m_Row;                // splitter row of the view
    int m_Col;                // splitter column of the view
    QWidget* m_View = nullptr;  // the view made for this template (owned by its window)

private:
    int m_ResourceId;
    DocumentFactory m_MakeDocument;
    FrameFactory m_MakeFrame;
    ViewFactory m_MakeView;
    const std::type_info& m_ViewClass;
    std::string m_WindowTitle;
    std::unique_ptr<CBreskDoc> m_Document;
    std::unique_ptr<CSDIFrameWnd> m_Frame;
};

// The application base: the last target of every command and the owner of the templates.
class CSDIWinApp : public bresk::CCmdTarget {
public:
    CSDIWinApp();
    ~CSDIWinApp() override;

    void AddDocTemplate(std::unique_ptr<CSDIDocTemplate> tmpl);
    void RemoveDocTemplates();
    // The first template whose view is the given one, or null.
    CSDIDocTemplate* FindTemplateByView(const QWidget* view) const;
    // The first template whose view is of class T (or derived from it), or null.
    template <class T>
    CSDIDocTemplate* FindTemplateByViewClass() const {
        for (const auto& t : m_Templates)
            if (t->m_View && dynamic_cast<const T*>(t->m_View)) return t.get();
        return nullptr;
    }
    // The first template whose view's class is exactly cls, or null.
    CSDIDocTemplate* FindTemplateByViewClass(const std::type_info& cls) const;
    // The first template; there must be one.
    CSDIDocTemplate* GetFirstDocTemplate() const;
    // Every template in the order they were added.
    const std::vector<std::unique_ptr<CSDIDocTemplate>>& GetDocTemplates() const { return m_Templates; }

    // The main window while it exists.
    CSDIFrameWnd* m_pMainWnd = nullptr;

private:
    std::vector<std::unique_ptr<CSDIDocTemplate>> m_Templates;
};
