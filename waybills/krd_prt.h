#pragma once
// The waybill printers: one courier form per row of a waybill batch, from
// the templates KRPRT#90 ... KRPRT#9A in the data folder's sys, through the
// page-per-record driver. Template lines 2-24 (2-25 for TKRPrt91) are
// printed at their own row, in bold but on the TKRPrt94 forms; the first line is the template's title and is
// never printed. On the printer some forms also get the receiver's first
// address line in large words (and TKRPrt90 the area code).

#include "waybills/krd_area_codes.h"
#include "printing/print_template.h"

#include <QPageSize>
#include <QString>
#include <functional>
#include <memory>

namespace printing {
class TxDBReport2;
}

namespace gw {

class DataTable;
struct WaybillSettings;

class TKRPrtBase {
public:
    virtual ~TKRPrtBase() = default;

    DataTable *Table = nullptr;     // the batch, limited to its key, at its first row
    bool FreeTarget = false;
    bool AllRecords = true;
    QString PrintDate;              // "YYYY.MM.DD"
    QString SenderName;
    QString SenderAddress1;
    QString SenderAddress2;         // always empty
    QString SenderTel1;
    QString SenderTel2;
    QString SenderPost;
    int Mode = 1;
    const AreaCodeTable *AreaCodes = nullptr;
    bool ForceCountry = false;
    QString Country;
    bool WeightOn = false;
    QString Weight;
    bool SizeOn = false;
    QString Size;
    bool FeeMarkOn = false;
    int FeeKind = 0;

    // Draws text large and bold on the printer at (row, column) in the
    // given point size; the default draws with the print engine's painter.
    std::function<void(int row, int col, const QString &text, int points)> DrawLarge;

    void Execute();

    // The template keys and values of the current row, in filling order.
    printing::TemplateFields fields() const;
    virtual QString reportName() const = 0;
    // The continuous paper of the form, the report's default paper.
    QPageSize paper() const;

protected:
    virtual int lastTemplateLine() const { return 24; }
    // The template lines go out in the bold printer font (TKRPrt94 keeps
    // the print dialog's font).
    virtual bool boldTemplateLines() const { return true; }
    virtual bool hasCost0() const { return true; }
    virtual QString typeText(const QString &stored) const;
    virtual QString fromDate() const { return {}; }
    virtual void addClassFields(printing::TemplateFields &pairs) const;
    // The large address text; before: called before the template lines,
    // else after them (printer only).
    virtual void drawLarge(bool before);

    // Words of the first address line ("a b" -> a, b; two blanks in a row
    // give an empty word).
    QStringList addressWords() const;
    void drawWords(const QStringList &words, int count, const QList<int> &rows, int col,
                   int points);
    QString stored(const char *field) const;
    void drawOnPrinter(int row, int col, const QString &text, int points);

private:
    void printRecord();

    QList<QByteArray> m_lines;
    printing::TxDBReport2 *m_report = nullptr;
};

class TKRPrt90 : public TKRPrtBase {
public:
    QString reportName() const override;
    // The area code of the current row (blank without a table or a match).
    QString areaCode() const;

protected:
    bool hasCost0() const override { return false; }
    void drawLarge(bool before) override;
};

class TKRPrt91 : public TKRPrtBase {
public:
    QString reportName() const override;

protected:
    int lastTemplateLine() const override { return 25; }
    QString typeText(const QString &stored) const override;
    QString fromDate() const override;
    void addClassFields(printing::TemplateFields &pairs) const override;
    void drawLarge(bool before) override;
};

class TKRPRT92 : public TKRPrtBase {
public:
    QString reportName() const override;

protected:
    void addClassFields(printing::TemplateFields &pairs) const override;
};

class TKRPRT93 : public TKRPrtBase {
public:
    QString reportName() const override { return QStringLiteral("KRPRT#93"); }

protected:
    void drawLarge(bool before) override;
};

class TKRPrt94 : public TKRPrtBase {
public:
    QString reportName() const override;

protected:
    bool boldTemplateLines() const override { return false; }
    void addClassFields(printing::TemplateFields &pairs) const override;
};

// The printer of a courier form (LABELSEL) with its mode and options taken
// from the settings; null for the forms that print nothing (11, 12, or a
// value out of range).
std::unique_ptr<TKRPrtBase> MakeWaybillPrinter(const WaybillSettings &settings);

} // namespace gw
