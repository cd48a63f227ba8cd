#pragma once
// TFormGWMainAllScope "다중조건 범위": the user ticks conditions on customer
// fields; OK builds their conjunction (through the condition builder, typed
// texts as data) and stamps the list's key into GWM99 of every match.
// Text equality is a prefix match, "%" items search part of a field. A
// year-excluded anniversary range compares month and day, solar ("+MM.DD")
// and lunar ("-MM.DD" of the typed days converted), and wraps the year end
// when its from-day follows its to-day; such a range with a blank or
// invalid date is refused before anything is stamped. An empty bound of a
// numeric range is open. Leaving a code or anniversary bound right-aligns
// its trimmed text in 10. Ticks and texts are remembered in GWTYPE.INI.

#include "foundation/scope_dialog.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QGridLayout;
class TxEdit;

namespace gw {

class DataTable;

class TFormGWMainAllScope : public ScopeDialog {
    Q_OBJECT
public:
    explicit TFormGWMainAllScope(QWidget *parent = nullptr);
    // The delivery edition's twin (TFormGWMainAllScope2): GWTYPE2.INI, its
    // own fields shown (the others kept hidden with their ticks), and
    // anniversaries compared on the stored date texts ("년도무시": month
    // and day only, across the year end when the range wraps).
    TFormGWMainAllScope(bool edition2, QWidget *parent);

    DataTable *TargetTable = nullptr;
    QString SelectionKey;
    bool MobileOnly = false;
    bool ReceivablesOnly = false;

    // The condition of the ticked boxes; any: whether a box other than the
    // mobile-only one was ticked. Raises a UserError for a refused input.
    gwdb::Condition buildCondition(bool &any);

protected:
    bool accepted() override;
    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;
    // Leaving a code or anniversary bound trims it and right-aligns it in 10.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCheckBox *addCheck(QGridLayout *grid, int row, int column, const char *name, const QString &caption);
    TxEdit *addEdit(const char *name, int maxLength, const QString &format = {});
    void addRange(QGridLayout *grid, int row, int column, const char *number, const QString &caption,
                  int maxLength, const QString &fromFormat, const QString &toFormat);
    // The edit spans `span` columns (two when a picker button follows it).
    void addSingle(QGridLayout *grid, int row, int column, const char *number, const QString &caption,
                   int maxLength, int span = 3);
    void pick(const char *number);
    void showEdition2Fields(QGridLayout *grid);
    QCheckBox *check(const char *name) const { return m_checks.value(QLatin1String(name)); }
    TxEdit *edit(const char *name) const { return m_edits.value(QLatin1String(name)); }
    QString text(const char *name) const;

    QHash<QString, QCheckBox *> m_checks;
    QHash<QString, TxEdit *> m_edits;
    QList<TxEdit *> m_alignedEdits;
    QComboBox *m_sex = nullptr;
    bool m_edition2 = false;
    QHash<QString, QPair<int, int>> m_cells;   // condition number -> grid row, column
};

} // namespace gw
