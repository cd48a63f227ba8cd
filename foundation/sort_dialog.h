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

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

#include <QStringList>

class QButtonGroup;
class QPushButton;

namespace gw {

class SortDialog : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    SortDialog(const QString &name, const QString &caption, const QStringList &items,
               QWidget *parent = nullptr);

    // The checked item (-1: none).
    int checkedItem() const;

protected:
    virtual void applyItem(int item) = 0;
    virtual int itemOfCurrentOrder() const = 0;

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
    int m_count;
    bool m_pressedChecked = false;
};

} // namespace gw
