#pragma once
// The picker of the online postal search: a read-only grid of the found
// codes and addresses (sorted by code). Enter or F12 (on key release, in the
// grid too) and a double click confirm; Esc cancels.

#include "foundation/key_preview.h"
#include "foundation/postcode_lookup.h"

#include <QDialog>

class QTableWidget;
class QPushButton;

namespace gw {

class TFormPostCode : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormPostCode(QWidget *parent = nullptr);

    // Shows rows (already sorted) and stands on the first.
    void setRows(const QList<RoadAddressRow> &rows);
    int rowCount() const;
    // The current row (the first when none is chosen); empty when no rows.
    RoadAddressRow currentRow() const;

protected:
    bool previewKeyRelease(QKeyEvent *event) override;

private:

    QTableWidget *m_grid;
    QPushButton *m_ok;
    QList<RoadAddressRow> m_rows;
};

} // namespace gw
