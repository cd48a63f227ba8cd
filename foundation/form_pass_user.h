#pragma once
// "사용자 관리(아이디/패스워드)": the ten users of the users table, their IDs,
// passwords, rights and in-use flags, and the shared login switch.
//
// Stored passwords cannot be shown: a row's password edit stays empty, with
// a note when a password is stored; a typed text replaces it on saving, an
// empty edit keeps it. A stored password belongs to its ID: a row whose ID
// is changed loses it (and needs a new one before it can be put in use), and
// "암호 지우기" clears the password of the row being edited. Both take
// effect when the rows are saved.
//
// Each row is noted as it was shown and saved through the guarded edit, so
// another workstation's changes of the same user are kept: a value changed
// on both sides is asked, a user whose ID was changed or cleared meanwhile
// is said and left as stored. Rows left as shown are not written.

#include "data/guarded_edit.h"
#include "data/table_framework.h"
#include "foundation/dialog.h"
#include "foundation/users_table.h"

class TxEdit;
class QCheckBox;
class QPushButton;

namespace gw {

class TFormPassUser : public Dialog {
    Q_OBJECT
public:
    explicit TFormPassUser(QWidget *parent = nullptr);
    ~TFormPassUser() override;

protected:
    void firstShow() override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Row {
        TxEdit *name, *id, *pass;
        QCheckBox *add, *rep, *del, *prt, *sys, *stat;
        bool storedPass = false;  // the record holds a password hash
        QString storedId;         // the record's ID as loaded
        bool clearPass = false;   // "암호 지우기" was chosen for the row
        UserRow shown;            // the record as shown (or as last merged)
        GuardedEdit guard;        // the record as its edit began
    };

    void prepareTable();
    void load();
    // Row i takes stored; the boxes take shown (the merged row, after a
    // question answered no, keeps what was typed in it).
    void loadRow(int i, const UserRow &stored, const UserRow &shown);
    QList<GuardedValue> guardedValues() const;
    bool rowChanged(int i, const QString &typedHash) const;
    void save();
    // Row i of the dialog into the current record of t (held by the save);
    // typedHash: the hash of the password typed in the row, or empty.
    void writeRow(gwdb::Table &t, int i, const QString &typedHash) const;
    bool keepsStoredPassword(int i) const;
    bool rowHasPassword(int i) const;
    void showPasswordState(int i);
    void passwordStateChanged(int i);
    void clearPassword();
    void updateSaveOk();
    void statTicked(int i);

    DataTable m_table;
    QList<Row> m_rows;
    QCheckBox *m_logins;
    QPushButton *m_saveOk;
    QPushButton *m_cancel;
    QPushButton *m_clearPass;
    int m_currentRow = -1;    // the row whose edit has (last had) the focus
};

} // namespace gw
