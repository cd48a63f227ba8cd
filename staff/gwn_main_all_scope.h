#pragma once
// TFormGWNMainAllScope "다중조건 범위": ticks conditions on staff fields and
// stamps every staff record meeting all of them with the register's
// selection key (GWM99). The ticks and values are remembered in the
// program folder's LOG/GWNTYPE.INI.

#include "foundation/scope_dialog.h"

#include <QHash>

class QComboBox;
class QGridLayout;
class TxEdit;

namespace gw {

class TFormGWNMainAllScope : public ScopeDialog {
    Q_OBJECT
public:
    explicit TFormGWNMainAllScope(QWidget *parent = nullptr);

    DataTable *Table = nullptr;
    QString SelectionKey;

    // The condition of the ticked boxes (empty: every record).
    gwdb::Condition buildCondition() const;

protected:
    bool accepted() override;
    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCheckBox *addCheck(QGridLayout *grid, int row, int column, const QString &number, const QString &caption);
    TxEdit *addEdit(const QString &name, int maxLength, const QString &format);
    void addRange(QGridLayout *grid, int row, int column, const QString &number, const QString &caption,
                  int maxLength, const QString &format);
    void addSingle(QGridLayout *grid, int row, int column, const QString &number, const QString &caption,
                   int maxLength);
    void pick(const QString &number);
    TxEdit *edit(const QString &name) const { return m_edits.value(name); }
    bool ticked(const QString &number) const;

    QHash<QString, QCheckBox *> m_checks;
    QHash<QString, TxEdit *> m_edits;
    QComboBox *m_sex = nullptr;
};

} // namespace gw
