#pragma once
// TFormGWDocList: the document lines (GWDL.DBF) of one trading party.
// Lines of one document number form one tax invoice or statement; the
// window proposes numbers, computes supply amount and VAT, and prints one
// document through TFormGWScope02 and the print class its layout setting
// chooses.

#include "documents/doc_lines.h"
#include "documents/doc_settings.h"
#include "data/table_framework.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/record_form.h"

#include <QHash>

#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class TxEdit;

namespace gw {

class TFormGWDocList : public RecordForm {
    Q_OBJECT
public:
    explicit TFormGWDocList(QWidget *parent = nullptr);
    ~TFormGWDocList() override;

    // Inputs set before showing: the party's GWD01 as stored and its
    // GWD.DBF table positioned on the party.
    QString PartyKey;
    DataTable *PartyTable = nullptr;

    TxEdit *edit(const char *name) const;
    const DocSettings &settings() const { return m_settings; }
    // F9 / F10: prints one document.
    void printDocument(bool taxInvoice);
    // The party's lines into a workbook.
    void exportLines();
    // The suggested file name of the export, from the current line and the
    // party, with path separators and control characters replaced.
    QString exportFileName() const;

protected:
    void applyMode(Mode mode) override;
    void prepareNewEntry() override;
    void beginEdit() override;
    bool writeEntry(bool continuing) override;
    EditedRecord editedRecord() override;
    std::optional<QList<const QWidget *>> controlsOf(const QString &field) const override;
    QStringList derivedFields() const override;
    void displayRecord() override;
    bool deleteRecord() override;
    void moveRecord(int delta) override;
    void closeForm() override;
    bool previewKeyPress(QKeyEvent *event) override;
    bool previewKeyRelease(QKeyEvent *event) override;
    void firstShow() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLayout();
    void openTables();
    void closeTables();
    void reloadLines(quint32 recno);
    void lineRowChanged();
    void updateCommands();
    // The line's 년 / 월 / 일 checked as one date, as every date field is
    // checked; a refusal keeps the focus in field and throws.
    void checkLineDate(TxEdit *field);
    void quantityLeft();
    void vatInputsLeft();
    // A number or date part put into the form the line keeps it in; one that
    // still shows what it showed of the line being changed is left as it is
    // (it is written as stored).
    void padShown(const char *name, QString (*pad)(const QString &));
    // The amounts as the entry shows them.
    LineAmounts shownAmounts() const;
    void openSettings();
    // Appends the new line under number; a proposed number another
    // workstation has used since is asked about first (number may change).
    quint32 appendLine(QString &number, const std::function<void()> &fill);
    QString todayPart(const char *format) const;

    DataTable m_main;
    DataTable m_second;
    DocSettings m_settings;
    CursorGridModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_counter = nullptr;
    QLabel *m_warning = nullptr;
    QWidget *m_panel = nullptr;
    QHash<QString, TxEdit *> m_edits;
    QHash<QString, QPushButton *> m_buttons;
    QString m_continueNo;
    // The number F2 proposed for a new document (empty: continuing, or
    // kept knowingly after the question).
    QString m_proposedNo;
    // What the supply amount and the VAT on screen were worked out from,
    // typed with or loaded with: the save works out again an amount whose
    // inputs moved from that (the quantity changed and F12 pressed in it, or
    // a merged entry that took an input from another workstation).
    AmountBasis m_basis;
    bool m_opened = false;
};

} // namespace gw
