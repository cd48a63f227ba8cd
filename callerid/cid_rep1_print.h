#pragma once
// TCIDPrt1: the caller count list from the template sys/CIDPRT#1.txt of the
// data folder (15 lines: 1-6 the page head, 7 one body line of four
// (number, count) pairs, 8-10 the closing lines). The rows come from a
// query result in number order; each run of equal numbers is one entry.
// A result counted per number (columns TEL and N) is printed as the N
// calls of each number would be.
#include "data/query_routines.h"
#include "printing/print_template.h"

namespace printing {
class ListReportDriver;
}

namespace gw {

class CallRowSource;

class TCIDPrt1 {
public:
    SqlQuery *Table = nullptr;   // TEL (and N, or the other columns) in TEL order
    bool FreeTarget = false;

    void PrintCallCounts(const QString &title);

private:
    void start();
    void head();
    void body();
    void foot();
    void closeGroup(bool atEnd);
    void printLine();
    QString currentTel() const;

    QString m_title;
    QList<QByteArray> m_lines;
    printing::ListReportDriver *m_report = nullptr;
    CallRowSource *m_source = nullptr;
    int m_page = 1;
    int m_numbers = 0;
    QString m_held;
    qint64 m_heldCount = 0;
    QList<QPair<QString, qint64>> m_slots;
    qint64 m_total = 0;
};

// The template shipped with the program, written under the data folder's
// sys on first start when missing.
QByteArray DefaultCallCountTemplate();
void RegisterCallCountTemplate();

} // namespace gw
