#pragma once
// The values a window's entry controls hold (line edits, text boxes, check
// and radio buttons, drop-downs, date, time and number fields), taken as a
// whole: what a window showed, to put back or to tell which controls show
// something else now (the controls that show a stored value).
//
// Taken are the controls below the window that are not part of another
// control (the line edit inside a drop-down or a date field) nor of a grid
// (its editors and filter row).

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

namespace gw {

class EntryValues {
public:
    EntryValues() = default;
    static EntryValues Take(const QWidget *window);
    bool isEmpty() const { return m_order.isEmpty(); }
    // Puts every value back into its control (a control that holds it
    // already is left alone).
    void restore() const;
    // Whether the control holds another value than it does here.
    bool changed(const QWidget *control) const;
    // Whether any control holds another value than it does here.
    bool anyChanged() const;
    // The captions of the controls that hold another value than they do
    // here, in the window's order (a control without one is left out).
    QStringList changedCaptions() const;

private:
    QList<QPointer<QWidget>> m_order;
    QHash<const QWidget *, QVariant> m_values;
};

// The caption a user knows a control by: the label naming it (its buddy,
// or the label before it in its layout, never a hint in brackets), a check
// box's own text, its accessible name; a text box (notes, a memo) goes by
// its buddy or its accessible name only, and is "메모" without one;
// otherwise none (never the control's internal name).
QString ControlCaption(const QWidget *control);

} // namespace gw
