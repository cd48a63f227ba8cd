#pragma once
// TFormGWTRep2 "전체 상담접수 현황 (기간별/처리담당)": prints the consultations,
// open and closed together, of a day, a month or a range, optionally of one
// consultant or handler (prefix), through one query with bound values.

#include "foundation/key_preview.h"

#include <QDialog>
#include <QVariantList>

class QRadioButton;
class TxEdit;

namespace gw {

class TFormGWTRep2 : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWTRep2(QWidget *parent = nullptr);

    struct Statement {
        QString sql;
        QVariantList params;
        QString title;
    };
    // The statement and title of the current choices.
    Statement statement() const;
    // OK: runs the query and prints it; the dialog stays open.
    void runReport();

protected:
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void chooseKind(int kind);
    void pickName(TxEdit *field, const QString &key);

    QRadioButton *m_kinds[3];
    TxEdit *m_day;
    TxEdit *m_month;
    TxEdit *m_from;
    TxEdit *m_to;
    QRadioButton *m_byConsultant;
    QRadioButton *m_byHandler;
    TxEdit *m_consultant;
    TxEdit *m_handler;
};

} // namespace gw
