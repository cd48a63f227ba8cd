#pragma once
// TFormGWTelStatus "처리 변경": the state and processing data of one open
// consultation. Shows the record's values (a record never processed:
// today and now); OK hands back what was typed.

#include "foundation/key_preview.h"

#include <QDialog>

class QRadioButton;
class TxEdit;

namespace gwdb {
class Cursor;
}

namespace gw {

class TFormGWTelStatus : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWTelStatus(const gwdb::Cursor &record, QWidget *parent = nullptr);

    int state() const;
    QString date() const;
    QString time() const;
    QString handler() const;
    QString text() const;

protected:
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void pickHandler();
    QRadioButton *m_states[3];
    TxEdit *m_date;
    TxEdit *m_time;
    TxEdit *m_handler;
    TxEdit *m_text;
};

} // namespace gw
