#pragma once
// TGWDPrt01: the issue history - document lines of a period in party
// order, the party's name, registration and document number on its first
// line only, a subtotal per party (without a name filter), a grand total
// and a page foot, from the template GWDPRT#1.txt.

#include <QByteArray>
#include <QList>
#include <QString>

namespace gw {

class DataTable;
class DocSheet;

class TGWDPrt01 {
public:
    DataTable *LineTable = nullptr;    // filtered GWDL.DBF in LST01 order
    DataTable *PartyTable = nullptr;   // GWD.DBF in GWD01 order
    bool NameFilter = false;
    QString PartyName;
    bool FinalSubtotal = true;

    bool LoadTemplate();
    void Print(const QString &title);

    // The report's events on one sheet.
    void start();
    void head(DocSheet &sheet, const QString &title);
    void body(DocSheet &sheet);
    // atEnd: the end of the data (subtotal and grand total before the foot).
    void foot(DocSheet &sheet, bool atEnd);

private:
    void put(DocSheet &sheet, int line, const QList<QPair<QByteArray, QByteArray>> &fields);
    QList<QPair<QByteArray, QByteArray>> totalFields() const;

    QList<QByteArray> m_lines;
    int m_page = 1;
    int m_seq = 0;
    QString m_previous;
    bool m_separator = true;
    int m_count = 0;
    qint64 m_sum17 = 0, m_sum19 = 0;
    qint64 m_tot17 = 0, m_tot19 = 0;
};

} // namespace gw
