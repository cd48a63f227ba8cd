#pragma once
// "사용자 관리(아이디/패스워드)": the ten users of the users table, their IDs,
// passwords, rights and in-use flags, and the shared login switch.
//
// Stored passwords cannot be shown: a row's password edit stays empty, with
// a note when a password is stored; a typed text replaces it on saving, an
// empty edit keeps it.

#include "data/table_framework.h"
#include "foundation/users_table.h"

#include <QDialog>

class TxEdit;
class QCheckBox;
class QPushButton;

namespace gw {

class TFormPassUser : public QDialog {
    Q_OBJECT
public:
    explicit TFormPassUser(QWidget *parent = nullptr);
    ~TFormPassUser() override;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        TxEdit *name, *id, *pass;
        QCheckBox *add, *rep, *del, *prt, *sys, *stat;
        bool storedPass = false;
    };

    void prepareTable();
    void load();
    void save();
    bool rowHasPassword(int i) const;
    void updateSaveOk();
    void statTicked(int i);

    DataTable m_table;
    QList<Row> m_rows;
    QCheckBox *m_logins;
    QPushButton *m_saveOk;
    QPushButton *m_cancel;
};

} // namespace gw
