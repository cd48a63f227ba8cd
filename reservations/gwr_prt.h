#pragma once
// TGWRPrt1 (one line per reservation) and TGWRPrtA (two lines with the
// vehicle number): the reservation report's prints, filled from the text
// templates sys/GWRPRT#1.txt / #2 (TGWRPrt1, reservation / reception data)
// and GWRPRT#A.txt / #B (TGWRPrtA) through the record-loop report driver.
// Both walk Table in its current order and filter.

#include "printing/print_template.h"

#include <QList>
#include <QString>

namespace gwdb {
class Cursor;
}
namespace printing {
class ListReportDriver;
class RecordSource;
}

namespace gw {

class GwrPrint {
public:
    virtual ~GwrPrint() = default;
    gwdb::Cursor *Table = nullptr;
    bool ReservationData = true;
    bool FreeTarget = false;

    void Print(const QString &title);

    // The dot-fields of the current reservation.
    printing::TemplateFields bodyFields() const;

protected:
    GwrPrint(bool twoLines) : m_twoLines(twoLines) {}

private:
    QString templateName() const;
    void head();
    void body();
    void foot();

    bool m_twoLines;
    QString m_title;
    QList<QByteArray> m_lines;
    printing::ListReportDriver *m_report = nullptr;
    printing::RecordSource *m_source = nullptr;
    int m_page = 1;
    int m_rows = 0;
    bool m_firstOnPage = true;
};

class TGWRPrt1 : public GwrPrint {
public:
    TGWRPrt1() : GwrPrint(false) {}
};

class TGWRPrtA : public GwrPrint {
public:
    TGWRPrtA() : GwrPrint(true) {}
};

// The four templates of our own, written under the data folder's sys on
// first start when missing.
QByteArray DefaultReservationTemplate(const QString &name);
void RegisterReservationTemplates();

} // namespace gw
