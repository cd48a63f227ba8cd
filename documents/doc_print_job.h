#pragma once
// DocPrintJob: the base of the four document print classes. It reads the
// document's lines into slots with their totals, prepares the buyer's and
// the supplier's texts, and runs the page-per-record driver over the buyer
// with an OnPrintRecord that hands one sheet to printRecord().

#include "documents/doc_print.h"

#include <QByteArray>
#include <QList>

#include <functional>

namespace printing {
class TxPrtOn;
}

namespace gw {

class DocSheet;

struct DocLineSlot {
    QString month, day, item, spec;   // item and standard (규격) as stored (padded)
    qint64 price = 0, quantity = 0, supply = 0, vat = 0;
};

class DocPrintJob {
public:
    explicit DocPrintJob(DocPrintInputs inputs) : In(std::move(inputs)) {}
    virtual ~DocPrintJob() = default;

    // Loads the template (when the class has one), then runs the driver.
    void Print(const QString &title);
    // The template of the plain A4 layouts; false (message shown) when
    // missing. Classes without a template return true.
    virtual bool LoadTemplate() { return true; }
    // One document onto the sheet (the driver's OnPrintRecord).
    virtual void printRecord(DocSheet &sheet) = 0;
    // Called with the run's print engine after each printed document
    // (tests read its geometry).
    std::function<void(printing::TxPrtOn &)> AfterPrintRecord;

protected:
    struct Presets {
        QString reportName;
        int fontSize = 0;
        int lpi = 0;
        int cpi = 0;
    };
    virtual Presets presets() const = 0;

    // Reads up to max lines from the line table's first record into slots;
    // the totals cover the lines read.
    void readLines(int max);
    // The buyer's field as stored (trailing blanks removed).
    QString buyer(const char *field) const;
    // The written date, cut to "YYYY.MM" when printing months only.
    QString writtenDate() const;
    // Characters from..from+count-1 (1-based) of the written date.
    QString datePart(int from, int count) const;
    // A registration number for the digit boxes: each of the first 12
    // characters followed by a blank.
    static QString Spread(const QString &text);
    // The seal: printer output with IMAGE/SYSTEM01.JPG in the data folder.
    static bool SealWanted(const DocSheet &sheet);
    // Display columns of a text (CP949 bytes).
    static int DisplayWidth(const QString &text);
    // The template keys both plain A4 documents share: the document number,
    // the supplier and buyer blocks and the written date.
    void addPartyFields(QList<QPair<QByteArray, QByteArray>> &fields) const;
    // Loads <data folder>/sys/<name> as count lines.
    bool loadTemplateLines(const QString &name, int count);

    DocPrintInputs In;
    QList<DocLineSlot> Slots;
    qint64 SupplyTotal = 0;
    qint64 VatTotal = 0;
    qint64 GrandTotal() const { return SupplyTotal + VatTotal; }
    QList<QByteArray> Lines;   // the loaded template
};

} // namespace gw
