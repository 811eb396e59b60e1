// The one seam between the document's computations and the screen.
//
// The computations show message boxes and ask Yes/No questions in the middle of their work, ask for file
// names, write cells of the station pane's lists, select rows, repaint and set the wait cursor. All of
// that goes through CDocUi. The application installs an implementation on Qt; tests install a recorder
// that scripts the answers and keeps every text shown.
//
// A dialog that the document opens in the middle of a command is asked for here too, one method per
// dialog: it takes the values the command presets, returns true on OK with the values the user
// confirmed in them, and by default answers Cancel (false, values untouched), so an implementation
// overrides only the dialogs it can show.
#pragma once
#include <string>
#include <vector>

struct CPrelimReductionOptions;
struct CLsqWizardValues;
class CNetProperty;
class CBreskDoc;

enum class MsgIcon { None, Information, Exclamation, Stop, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

// What the document tells the panes and the view, beyond cells and rows.
enum class DocEvent {
    ContentsDeleted,   // the document was emptied: the view shows the drawing, the panes forget their selection
    FillStationList,   // refill the station pane's list from the document
    DataEntryMode,     // the panes return to data entry (station list and observation list shown)
    MisclosureMode,    // the panes show the misclosure list
    ZoomToAll,         // zoom the network drawing to all points
    FocusView,         // give the keyboard focus to the result view
    ReportChanged,     // the report tables were rebuilt
    ResultsStale,      // the adjustment results no longer describe the data: a shown report returns to the drawing
    MisclosureListChanged,  // the misclosure rows (CBreskDoc::m_MisclosureRows) and report lines were rebuilt
};

class CDocUi {
public:
    virtual ~CDocUi() = default;

    // A modal message box. An empty caption means the application's title.
    virtual MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                                 MsgIcon icon) = 0;
    // A file dialog. filter is in the form "文本文件(*.txt)|*.txt|所有文件(*.*)|*.*||".
    // Returns false when the user cancels.
    virtual bool FileDialog(bool open, const std::string& filter, const std::string& defaultExt,
                            const std::string& initialPath, std::string& chosenPath) = 0;
    // Writes the text of a cell of the station pane's station list (row and display column 0-based).
    virtual void SetStationCell(int row, int col, const std::string& text) = 0;
    // Selects a row of the station pane's station list (0-based).
    virtual void SelectStationRow(int row) = 0;
    virtual void Notify(DocEvent event) = 0;
    virtual void Repaint() = 0;
    virtual void SetWaitCursor(bool on) = 0;

    // ---- dialogs of the document's commands ----
    // 选择概算 (the preliminary reduction command): which reductions, the ellipsoid, the reduction height
    // and the weather values.
    virtual bool PrelimReductionDialog(CPrelimReductionOptions& /*options*/) { return false; }
    // 平差向导 (the adjustment wizard): the data file, header, scheme and reduction pages; true on 完成.
    virtual bool LsqWizard(CLsqWizardValues& /*values*/) { return false; }
    // 控制网属性 (the network properties command): the project header's eight fields.
    virtual bool NetPropertyDialog(CNetProperty& /*property*/) { return false; }
    // 精度统计 (the precision statistics command): the chart of the point errors of the document's plane
    // result. It only shows, so nothing comes back.
    virtual void PrecisionStatDialog(CBreskDoc& /*doc*/) {}

    // ---- progress of long work (through CProgress below) ----
    // Work starts: text says what runs, total its steps (0 when not known), cancellable whether the user
    // may stop it. Work may start within other work; the innermost says what the screen shows until it
    // ends. The screen shows nothing for work that ends soon (within a second or so).
    virtual void BeginProgress(const std::string& /*text*/, long long /*total*/, bool /*cancellable*/) {}
    // `done` steps of the innermost work are done. False once the user asked to stop, while the
    // innermost work may be stopped.
    virtual bool StepProgress(long long /*done*/) { return true; }
    // The innermost work ended (done, failed or stopped).
    virtual void EndProgress() {}

    // AfxMessageBox with the OK button.
    void Message(const std::string& text, MsgIcon icon = MsgIcon::Exclamation) {
        MessageBox(text, std::string(), MsgButtons::Ok, icon);
    }
};

// A seam that shows nothing but its messages: every file dialog is cancelled and no cell, row or window
// is touched. What it answers to a message is its own to say.
class CQuietDocUi : public CDocUi {
public:
    bool FileDialog(bool, const std::string&, const std::string&, const std::string&, std::string&) override {
        return false;
    }
    void SetStationCell(int, int, const std::string&) override {}
    void SelectStationRow(int) override {}
    void Notify(DocEvent) override {}
    void Repaint() override {}
    void SetWaitCursor(bool) override {}
};

// The seam in use; a silent one (every question answered Yes or OK, every dialog cancelled) until the
// application or a test installs its own.
CDocUi& DocUi();
// Installs ui (not owned) and returns the previous one; nullptr restores the silent default.
CDocUi* SetDocUi(CDocUi* ui);

// Shows the wait cursor for its lifetime.
class CWaitCursor {
public:
    CWaitCursor() { DocUi().SetWaitCursor(true); }
    ~CWaitCursor() { DocUi().SetWaitCursor(false); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// Long work tells the screen how far it is through the seam while this object lives: text (Chinese)
// says what runs; total counts its steps (0 when not known: the screen shows that work goes on);
// cancellable says that the user may stop it, the work promising to leave everything as it was then.
// Steps reach the seam only every so often (about a thousand times over the work), so a step costs a
// comparison.
class CProgress {
public:
    CProgress(const std::string& text, long long total, bool cancellable);
    ~CProgress();
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    // `done` of the steps are done. False once the user asked to stop (never for work that cannot stop).
    bool Step(long long done) { return done < m_Next ? !m_Stopped : Report(done); }
    // Whether the user asked to stop; the work sees it at its next step too.
    bool Stopped() const { return m_Stopped; }
    // Keeps the screen alive from deep inside long work that has no steps of its own to count (a
    // factorisation): the innermost progress, if any, passes its last step on again every so often. A
    // stop the user asks for meanwhile is seen at that work's next Step or Stopped.
    static void Alive();

private:
    bool Report(long long done);

    long long m_Next = 0;    // the next step that reaches the seam
    long long m_Stride = 1;  // steps between two that reach it
    long long m_Done = 0;    // the last step reported
    int m_Ticks = 0;         // Alive calls since the seam last heard
    bool m_Stopped = false;
    CProgress* m_Outer;      // the progress this one runs within
};
