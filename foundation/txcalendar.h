#pragma once
// The date picker of the record forms: shows the calendar dialog "만세력"
// and hands back the picked date as a value and as "YYYY.MM.DD" text.

#include <QDate>
#include <QObject>
#include <QString>

class TxEdit;

class TxCalendar : public QObject {
    Q_OBJECT
    Q_PROPERTY(QDate Date READ Date)
    Q_PROPERTY(QString sDate READ sDate)

public:
    explicit TxCalendar(QObject *parent = nullptr);

    // The picked date (null until a date is picked) and its text (empty
    // until then).
    QDate Date() const { return m_date; }
    QString sDate() const { return m_sDate; }

    // Shows the dialog (always on today); true when the user confirmed a
    // date, which is then kept in Date and sDate. Cancel changes nothing.
    bool Execute();

private:
    QDate m_date;
    QString m_sDate;
};

// For a date edit: when its Text is a blank date, shows the picker and, when
// confirmed, puts the picked "YYYY.MM.DD" into it. A filled edit is left alone.
void PickDateForEdit(TxEdit *sender);
