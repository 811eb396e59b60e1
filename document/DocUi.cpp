#include "DocUi.h"

namespace {

class CSilentUi : public CQuietDocUi {
public:
    MsgResult MessageBox(const std::string&, const std::string&, MsgButtons b, MsgIcon) override {
        return b == MsgButtons::Ok || b == MsgButtons::OkCancel ? MsgResult::Ok : MsgResult::Yes;
    }
};

CSilentUi g_SilentUi;
CDocUi* g_Ui = nullptr;

}  // namespace

CDocUi& DocUi() { return g_Ui ? *g_Ui : g_SilentUi; }

CDocUi* SetDocUi(CDocUi* ui) {
    CDocUi* old = g_Ui;
    g_Ui = ui;
    return old;
}

namespace {
// The innermost progress, which Alive passes on.
CProgress* g_Progress = nullptr;
// Alive calls between two that reach the seam.
constexpr int kTicksPerReport = 8;
// Steps of a known total that reach the seam.
constexpr long long kReportsPerWork = 1000;
}  // namespace

CProgress::CProgress(const std::string& text, long long total, bool cancellable) : m_Outer(g_Progress) {
    m_Stride = total > kReportsPerWork ? total / kReportsPerWork : 1;
    DocUi().BeginProgress(text, total > 0 ? total : 0, cancellable);
    g_Progress = this;
}

CProgress::~CProgress() {
    g_Progress = m_Outer;
    DocUi().EndProgress();
}

bool CProgress::Report(long long done) {
    m_Done = done;
    m_Next = done + m_Stride;
    m_Ticks = 0;
    if (!DocUi().StepProgress(done)) m_Stopped = true;
    return !m_Stopped;
}

void CProgress::Alive() {
    if (!g_Progress || ++g_Progress->m_Ticks < kTicksPerReport) return;
    g_Progress->Report(g_Progress->m_Done);
}
