#pragma once
// TFormCIDLOGHistory "현재고객 수신내역": every call from the caller of a
// log row, from the log CIDLOG.DBF and its archive CIDLOG1.DBF, by the
// caller's number or the customer's code (so calls from the customer's
// other numbers show too), oldest first with the newest current.
#include "data/query_routines.h"
#include "foundation/dialog.h"
#include "foundation/key_preview.h"

class QTableWidget;

namespace gw {

class TFormCIDLOGHistory : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormCIDLOGHistory(QWidget *parent = nullptr);
    ~TFormCIDLOGHistory() override;

    QString CustomerCode;   // the log row's CODE as stored
    QString CallerNumber;   // the log row's TEL as stored

    int rowCount() const;

protected:
    void firstShow() override;
    void done(int result) override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void load();

    SqlQuery m_query;
    QTableWidget *m_grid;
};

} // namespace gw
