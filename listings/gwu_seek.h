#pragma once
// TFormGWUMainSeek "빠른검색": the listing form's quick search. Filters the
// handle on GWU.DBF the caller passes (SearchTable) by designation / client
// / unit text or by phone, within a registration period, and hands back
// the key (GWU01) of the listing chosen; a single hit is taken at once.

#include "data/table_framework.h"
#include "foundation/search_dialog.h"

class TxEdit;

namespace gw {

class TFormGWUMainSeek : public SearchDialog {
    Q_OBJECT
public:
    explicit TFormGWUMainSeek(QWidget *parent = nullptr);
    ~TFormGWUMainSeek() override;

    DataTable *SearchTable = nullptr;   // not owned; open
    QString ResultKey;                  // valid after OK

    static constexpr int kSeekHeight = 135;
    static constexpr int kSeekListHeight = 450;

    // Runs the search with the typed text (an empty text lists the period).
    void searchListings();

protected:
    void prepare() override;
    void search(int item, const QString &text) override;
    void done(int result) override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    TxEdit *m_from;
    TxEdit *m_to;
};

} // namespace gw
