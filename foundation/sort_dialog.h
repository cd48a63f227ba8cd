#pragma once
// SortDialog: the skeleton of the sort-order dialogs. A radio group
// "RadioGroupSort" of items in two columns (the only control with the
// focus) and "BitBtnOK" (default button). Choosing an item applies its
// order at once, also when it was checked already. A key from "1" to "Z" picks the item of its position in
// "123456789ABC...Z" (a position past the last item picks the last) and
// clicks OK; the seven signs between "9" and "A" clear the choice, leaving
// the order as it was, and click OK; other characters do nothing. F12 (key
// release) clicks OK.
//
// A dialog supplies what an item does and which item the current order is.
// A dialog over a list's grid states that as data instead: each item's order
// (SortItem) and the field holding the grid; its item of the current order
// is the one naming the cursor's tag, else the one of its order number.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

#include <QStringList>

class QButtonGroup;
class QPushButton;

namespace gw {

class CursorGridModel;

// An item of a sort dialog over a grid: its caption and the order it sets,
// an index tag by name or, without one, by its order number.
struct SortItem {
    QString caption;
    QByteArray tag;
    int order = 0;
};

class SortDialog : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    SortDialog(const QString &name, const QString &caption, const QStringList &items,
               QWidget *parent = nullptr);
    // Over a grid: *target is the grid's model when an item is applied (the
    // caller sets that field after constructing the dialog; null: nothing
    // happens).
    SortDialog(const QString &name, const QString &caption, const QList<SortItem> &items,
               CursorGridModel *const *target, QWidget *parent = nullptr);

    // The checked item (-1: none).
    int checkedItem() const;

protected:
    virtual void applyItem(int item);
    virtual int itemOfCurrentOrder() const;

    // Each opening checks the item of the current order; a restore from
    // minimised keeps the choice.
    void firstShow() override;
    void done(int result) override;
    bool previewKeyPress(QKeyEvent *event) override;
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    void check(int item);

    QButtonGroup *m_group;
    QPushButton *m_ok;
    QList<SortItem> m_items;
    CursorGridModel *const *m_target = nullptr;
    bool m_pressedChecked = false;
};

} // namespace gw
