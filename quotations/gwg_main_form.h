#pragma once
// TFormGWGMainForm "견적서": one quotation with up to 30 item rows. A row's
// mark button ("√" or blank) decides whether the row counts in the quoted
// amount and prints; the unit price is open only on marked rows. Modes
// "ADD" (new key on save), "COPY" (the current quotation loaded, dated
// today, saved under a new key) and "EDIT" (saved in place: merged with
// what other workstations saved since the edit began, see SaveQuote; a
// header field or a line changed on both sides is asked about by its
// caption or its row). Whether item names and their 규격 (size) texts are typed in
// Korean is kept in GWG.INI [SET] HAN13 / HAN14 of the data folder's LOG;
// it only hints the input method.

#include "quotations/gwg_quote.h"
#include "foundation/key_preview.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class TxEdit;

namespace gw {

class DataTable;

class TFormGWGMainForm : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    static constexpr int kRows = 30;

    explicit TFormGWGMainForm(QWidget *parent = nullptr);

    DataTable *QuoteTable = nullptr;   // at the current quotation
    DataTable *LineTable = nullptr;
    QString Mode = QStringLiteral("ADD");
    QString QuoteKey;
    // The header record saved last (0: nothing saved).
    quint32 SavedRecNo = 0;

    // Amounts of every row, then the quoted amount of the marked rows.
    void recalculate();
    void toggleMark(int row);   // 0-based
    void save();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    struct Row {
        QPushButton *mark;
        TxEdit *item;
        TxEdit *quantity;
        TxEdit *spec;
        TxEdit *price;
        TxEdit *amount;
    };
    void load(const Quote &quote);
    // EDIT: a header field or a line was changed here and elsewhere.
    void changedOnBothSides(const RecordChangedElsewhere &changed, const Quote &entry);
    // The names of the header fields (their controls' captions) and lines.
    QStringList bothChangedNames(const RecordChangedElsewhere &changed) const;
    Quote collect() const;
    void applyInputModes();

    TxEdit *m_date;
    TxEdit *m_client;
    TxEdit *m_contact;
    TxEdit *m_title;
    TxEdit *m_note;
    TxEdit *m_amount;
    qint64 m_total = 0;
    // EDIT: the quotation as stored when the edit began (or when the entry
    // was last merged with it), and the stored line each row shows.
    QuoteNote m_began;
    QList<Row> m_rows;
    QCheckBox *m_hanItem;
    QCheckBox *m_hanSpec;
    QPushButton *m_save;
    bool m_shown = false;
};

// <data folder>/LOG/GWG.INI
QString GwgIniPath();

} // namespace gw
