#pragma once
// The values a window's entry controls hold (line edits, text boxes, check
// and radio buttons, drop-downs, date, time and number fields), taken as a
// whole. What an edit merges another workstation's change with: the values
// the edit began from, the values typed since and the values the stored
// record shows now, control by control (see Merge).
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

    // start: the values the edit began from; typed: what the controls held
    // at the save; stored: what they hold now, the stored record shown.
    // Each control the user changed (typed differs from start) gets its
    // typed value back; the others keep the stored one. Returns the
    // captions of the controls both changed, to different values, in the
    // window's order.
    static QStringList Merge(const EntryValues &start, const EntryValues &typed, const EntryValues &stored);
    // The merge as a whole: takes what the controls below `window` hold,
    // runs showStored (which puts the stored record into them), merges as
    // above and makes what showStored put there the new start. When
    // showStored throws, the typed values are put back first.
    static QStringList MergeStored(EntryValues &start, const QWidget *window, const std::function<void()> &showStored);
    // Whether the control holds another value than it does here.
    bool changed(const QWidget *control) const;

private:
    QList<QPointer<QWidget>> m_order;
    QHash<const QWidget *, QVariant> m_values;
};

// The question after a merge that found controls changed on both sides
// (named by their captions; none named when the merge was retried too
// often): yes shows the stored record, no keeps the merged entry.
QString BothChangedQuestion(const QStringList &both);

// The caption a user knows a control by: the label naming it (its buddy,
// or the label before it in its layout), a check box's own text; a text
// box without one is "메모"; otherwise its name.
QString ControlCaption(const QWidget *control);

} // namespace gw
