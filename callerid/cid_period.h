#pragma once
// The parts the two call reports share: the date scope: "일  별", "월  별" or "기간별" with
// their masked date edits (only those of the chosen kind visible), and the
// bound date condition and title the reports build from it.
#include <QGroupBox>
#include <QVariantList>

class QPushButton;
class QRadioButton;
class TxEdit;

namespace gw {

class CidPeriodBox : public QGroupBox {
    Q_OBJECT
public:
    // periodEndsToday: the period's to date starts at today (else yesterday).
    CidPeriodBox(const QString &caption, bool periodEndsToday, QWidget *parent = nullptr);

    struct Period {
        int kind = 1;          // 1 day, 2 month, 3 period
        QString label;         // "일별: ..." / "월별: ..." / "기간별: ... ~ ..."
        QString condition;     // on DATE, values bound
        QVariantList params;
    };
    // excludeToday: month and period leave out today's calls.
    Period period(bool excludeToday) const;

    int kind() const;
    // Shows the edits of the kind and focuses the first.
    void ShowPeriodEdits();

private:
    QRadioButton *m_kinds[3];
    TxEdit *m_day;
    TxEdit *m_month;
    TxEdit *m_from;
    TxEdit *m_to;
};

// A command button of a report window (UTF-8 caption and hint).
QPushButton *ReportButton(QWidget *parent, const char *name, const char *caption, const char *hint);

} // namespace gw
