#pragma once
// The consultation list print from the template sys/GWTPRT#1.txt of the data
// folder (14 lines: 0-7 the page head, 8 the separator between two records
// of a page, 9-11 one record, 12-13 the page foot). TGWTPrt1 walks a table
// cursor, TGWTPrt2 a query result; both fill the same keys.

#include "printing/print_template.h"

#include <QList>
#include <functional>

namespace gwdb {
class Cursor;
class SqlResult;
}
namespace printing {
class ListReportDriver;
class RecordSource;
}

namespace gw {

class GwtListPrint {
public:
    virtual ~GwtListPrint() = default;
    void Run(const QString &title);

    // The body keys of one record: field -> stored text (memo: its text).
    static printing::TemplateFields bodyFields(const std::function<QString(const char *)> &field, int sequence);

protected:
    virtual QString fieldText(const char *field) const = 0;
    virtual void runDriver(printing::ListReportDriver *&driver, const std::function<void(printing::ListReportDriver &)> &setup) = 0;

private:
    void head();
    void body();
    void foot();

    QString m_title;
    QList<QByteArray> m_lines;
    printing::ListReportDriver *m_report = nullptr;
    int m_page = 1;
    int m_sequence = 0;
    bool m_firstOnPage = false;
};

class TGWTPrt1 : public GwtListPrint {
public:
    gwdb::Cursor *SourceTable = nullptr;   // filtered, ordered

protected:
    QString fieldText(const char *field) const override;
    void runDriver(printing::ListReportDriver *&driver,
                   const std::function<void(printing::ListReportDriver &)> &setup) override;
};

class TGWTPrt2 : public GwtListPrint {
public:
    const gwdb::SqlResult *Query = nullptr;

protected:
    QString fieldText(const char *field) const override;
    void runDriver(printing::ListReportDriver *&driver,
                   const std::function<void(printing::ListReportDriver &)> &setup) override;

private:
    std::function<int()> m_currentRow;
};

// The template shipped with the program, written under the data folder's
// sys on first start when missing.
QByteArray DefaultConsultListTemplate();
void RegisterConsultTemplates();

} // namespace gw
