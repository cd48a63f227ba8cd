#pragma once
// The click that left a field which refused its value.
//
// A press of the mouse gives the clicked control the focus before the
// control sees the press; the field losing it checks its value there and,
// when it refuses, takes the focus back. The press itself would still reach
// the clicked control: a button would be clicked and save what the field
// has just refused. DropLeavingClick, called by the field once its refusal
// has been shown, lets that press go nowhere. It stands only for the press
// under way: the next turn of the event loop ends it.

// A field left by a click on a cancel command (the controls named
// "BitBtnCancel" and "BitBtnSaveCancel" throughout) checks nothing: it
// gives up what was typed, and the click leaves the entry or the window at
// once, with no refusal and nothing stored.

class QWidget;

namespace gw {

void DropLeavingClick(QWidget *field);

// Whether control is a cancel command: leaving a field for it gives up the
// field's typing instead of checking it.
bool LeavesWithoutSaving(const QWidget *control);

} // namespace gw
