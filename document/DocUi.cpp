#include "DocUi.h"

namespace {

class CSilentUi : public CDocUi {
public:
    MsgResult MessageBox(const std::string&, const std::string&, MsgButtons b, MsgIcon) override {
        return b == MsgButtons::Ok || b == MsgButtons::OkCancel ? MsgResult::Ok : MsgResult::Yes;
    }
    bool FileDialog(bool, const std::string&, const std::string&, const std::string&, std::string&) override {
        return false;
    }
    void SetStationCell(int, int, const std::string&) override {}
    void SelectStationRow(int) override {}
    void Notify(DocEvent) override {}
    void Repaint() override {}
    void SetWaitCursor(bool) override {}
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
