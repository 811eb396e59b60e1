// The cell edit a control holds open (a grid list's in-place editor), and the window commands that meet
// it. A command run while a cell is open, from a shortcut, a menu, a toolbar button or a dialog's
// button, first ends the edit as Enter would (the cell's value goes to its owner) and runs only when the
// cell took the value; a cell that refuses the value has shown its message by then, and the command
// does not run.
#pragma once
#include <functional>

class QAbstractButton;

namespace bresk {

class COpenEdit {
public:
    // Ends the edit as Enter would: the value goes to the cell's owner and the editor closes. False
    // when the owner refused the value.
    virtual bool CommitAsEnter() = 0;

protected:
    ~COpenEdit() = default;
};

// An editor registers itself once it is open and leaves when it closes. One is open at a time: the open
// editor holds the keyboard focus, and opening another takes the focus and so closes it first. Leaving
// does nothing when another editor has registered since.
void SetOpenEdit(COpenEdit* edit);
void LeaveOpenEdit(const COpenEdit* edit);
// Commits the open edit, when there is one. True when no cell was open or the cell took its value.
bool CommitOpenEdit();

// Makes a dialog's push button a window command: a click first commits the open edit and runs the
// command only when the cell took the value. Like a toolbar button, it takes no focus from a click,
// which would end the edit before the command could see whether the cell took its value.
void ConnectCommandButton(QAbstractButton* button, std::function<void()> command);

}  // namespace bresk
