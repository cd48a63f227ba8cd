#pragma once
// TFormDM, "D.M'출력": prints postal addresses of the records of a table of
// the customer layout on one of the 22 label papers: F7 a page of the
// current record, F8 every record from the current one to the end (in the
// table's order and filter), F9 the selected records (SelectFilter). Each
// record gives one or two labels by its mailing target (UseTarget): "1"
// office, "2" home, "3" both, anything else none; a print that finds no
// record with a target says so and starts no job. Every button closes the
// form after its action; margins, title words, options and line fonts of
// each paper are kept in QNDM.INI.

#include "engine/condition.h"
#include "printing/dm_labels.h"
#include "printing/dm_paper.h"

#include "foundation/key_preview.h"

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QStackedWidget;
class TxEdit;

namespace gw {
class DataTable;
}

namespace printing {

class TFormPrtStat;

class TFormDM : public QDialog, public gw::KeyPreview {
    Q_OBJECT
public:
    explicit TFormDM(QWidget *parent = nullptr);
    ~TFormDM() override;

    // Set by the caller before showing.
    gw::DataTable *SourceTable = nullptr;
    gwdb::Condition SelectFilter;
    bool UseTarget = false;
    bool DisableSelectionPrint = false;
    AddressFields Fields;

    int paperNo() const { return m_paperNo; }
    const PaperTable &papers() const { return m_papers; }

    // The commands behind F7, F8 and F9.
    void printCurrent();
    void printToEnd();
    void printSelection();

protected:
    void showEvent(QShowEvent *event) override;
    bool previewKeyPress(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void showPaper(int no);
    void takeBack();
    void chooseFont(const QString &line);
    void runPrint(const std::function<void()> &print);
    bool jobSetUp();
    void jobStart();
    void jobEnd();
    void drawPage(bool newPage);
    void printRows(gwdb::Cursor &cursor);
    void clearLabels();
    const PaperData &paper() const { return m_papers[m_paperNo - 1]; }

    int m_paperNo = 1;
    PaperTable m_papers;
    bool m_opened = false;
    bool m_closing = false;
    PageGeometry m_page;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<class QPainter> m_painter;
    TFormPrtStat *m_stat = nullptr;
    int m_pageCount = 0;
    QList<LabelTexts> m_labels;
    QStringList m_sender;

    QComboBox *m_paperBox;
    QStackedWidget *m_pages;
    QList<QLabel *> m_lines; // T1..T4, F1..F4
    TxEdit *m_top, *m_left, *m_rowMargin, *m_cRowMargin, *m_colMargin, *m_nameColMargin, *m_postColMargin,
        *m_pColMargin, *m_toIs, *m_fromIs;
    QCheckBox *m_seqOk, *m_sendOk, *m_compOk;
    QPushButton *m_prt1, *m_prt2, *m_prt3, *m_close;
};

} // namespace printing
