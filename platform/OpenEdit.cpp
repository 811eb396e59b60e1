#include "OpenEdit.h"

#include <QAbstractButton>

namespace bresk {

namespace {
COpenEdit* g_OpenEdit = nullptr;
}

void SetOpenEdit(COpenEdit* edit) { g_OpenEdit = edit; }

void LeaveOpenEdit(const COpenEdit* edit) {
    if (g_OpenEdit == edit) g_OpenEdit = nullptr;
}

bool CommitOpenEdit() {
    COpenEdit* edit = g_OpenEdit;
    if (!edit) return true;
    // The editor leaves as it closes; should it stay registered, it is not asked twice.
    g_OpenEdit = nullptr;
    return edit->CommitAsEnter();
}

void ConnectCommandButton(QAbstractButton* button, std::function<void()> command) {
    button->setFocusPolicy(Qt::TabFocus);
    QObject::connect(button, &QAbstractButton::clicked, button, [command = std::move(command)] {
        if (CommitOpenEdit()) command();
    });
}

}  // namespace bresk
