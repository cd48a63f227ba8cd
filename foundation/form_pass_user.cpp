/*
 * Edits the users table in a fixed set of rows tied to its records by position: row index i is
 * record i + 1, and row 0 is the system manager. prepareTable adds the records that are lacking,
 * load copies them into the widgets and begins each row's guard, and save writes the rows that
 * differ from what was shown. Whether a row has a password is derived from its edits and from
 * storedPass, storedId and clearPass, again at each change of its ID or password text. done writes
 * the login switch and closes the table, on OK and on cancel.
 */
#include "foundation/form_pass_user.h"

#include "core/action.h"
#include "core/prompts.h"
#include "core/text_routines.h"
#include "data/guarded_edit_texts.h"
#include "foundation/guard_question.h"
#include "foundation/login_edit.h"
#include "foundation/password_hash.h"
#include "foundation/txedit.h"
#include "foundation/users.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

namespace {

const QString kStoredNote = QStringLiteral("(암호 설정됨)");

QCheckBox *box(QWidget *parent, int row, const char *code)
{
    auto *b = new QCheckBox(parent);
    b->setObjectName(QStringLiteral("CheckBox%1%2").arg(row).arg(QLatin1String(code)));
    return b;
}

} // namespace

TFormPassUser::TFormPassUser(QWidget *parent)
    : Dialog(parent)
{
    setObjectName(QStringLiteral("TFormPassUser"));
    setWindowTitle(QStringLiteral("사용자 관리(아이디/패스워드)"));

    m_logins = new QCheckBox(QStringLiteral("로그인시 암호 기능을 사용합니다."), this);
    m_logins->setObjectName(QStringLiteral("CheckBoxLogo"));

    auto *grid = new QGridLayout;
    const QStringList captions = {QStringLiteral("사용자명"), QStringLiteral("아이디(ID)"),
                                  QStringLiteral("암호(Password)"), QStringLiteral("입력\n권한"),
                                  QStringLiteral("수정\n권한"), QStringLiteral("삭제\n권한"),
                                  QStringLiteral("보고서\n출  력\n권  한"), QStringLiteral("시스템\n권한"),
                                  QStringLiteral("사용\n여부")};
    for (int c = 0; c < captions.size(); ++c)
        grid->addWidget(new QLabel(captions[c], this), 0, c, Qt::AlignCenter);
    // n counts from 1 like the records, and grid row 0 holds the captions; the handlers capture i
    // = n - 1, the index into m_rows.
    for (int n = 1; n <= kUserRows; ++n) {
        Row r;
        r.name = new TxEdit(this);
        r.name->setObjectName(QStringLiteral("xEdit%1").arg(n));
        r.name->setMaxLength(20);
        r.id = MakeLoginEdit(this, QStringLiteral("xEdit%1ID").arg(n).toLatin1().constData(), false);
        r.pass = MakeLoginEdit(this, QStringLiteral("xEdit%1PASS").arg(n).toLatin1().constData(), true);
        r.add = box(this, n, "ADD");
        r.rep = box(this, n, "REP");
        r.del = box(this, n, "DEL");
        r.prt = box(this, n, "PRT");
        r.sys = box(this, n, "SYS");
        r.stat = box(this, n, "STAT");
        connect(r.name, &QLineEdit::textChanged, r.name, [e = r.name] { CleanLoginText(e, false); });
        for (TxEdit *e : {r.name, r.id, r.pass})
            e->installEventFilter(this);
        QWidget *cells[] = {r.name, r.id, r.pass, r.add, r.rep, r.del, r.prt, r.sys, r.stat};
        for (int c = 0; c < 9; ++c)
            grid->addWidget(cells[c], n, c, c >= 3 ? Qt::AlignCenter : Qt::Alignment());
        const int i = n - 1;
        connect(r.id, &QLineEdit::textChanged, this, [this, i] { passwordStateChanged(i); });
        connect(r.pass, &QLineEdit::textChanged, this, [this, i] { passwordStateChanged(i); });
        // Of the manager's row just the ID and the password can be edited, so its in-use box needs
        // no statTicked.
        if (n == 1) {
            for (QWidget *w : {static_cast<QWidget *>(r.name), static_cast<QWidget *>(r.add),
                               static_cast<QWidget *>(r.rep), static_cast<QWidget *>(r.del),
                               static_cast<QWidget *>(r.prt), static_cast<QWidget *>(r.sys),
                               static_cast<QWidget *>(r.stat)})
                w->setEnabled(false);
        } else {
            connect(r.stat, &QCheckBox::clicked, this, [this, i](bool on) {
                if (on)
                    statTicked(i);
            });
        }
        m_rows.append(r);
    }

    m_saveOk = new QPushButton(QStringLiteral("저 장"), this);
    m_saveOk->setObjectName(QStringLiteral("BitBtnSaveOk"));
    m_cancel = new QPushButton(QStringLiteral("취 소"), this);
    m_cancel->setObjectName(QStringLiteral("BitBtnSaveCancel"));
    m_clearPass = new QPushButton(QStringLiteral("암호 지우기"), this);
    m_clearPass->setObjectName(QStringLiteral("BitBtnClearPass"));
    m_clearPass->setFocusPolicy(Qt::NoFocus);   // acts on the row being edited
    m_clearPass->setEnabled(false);
    connect(m_saveOk, &QPushButton::clicked, this, guarded([this] { save(); }));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_clearPass, &QPushButton::clicked, this, guarded([this] { clearPassword(); }));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_clearPass);
    buttons->addStretch();
    buttons->addWidget(m_saveOk);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_logins);
    layout->addLayout(grid);
    for (const char *note : {"* 아이디(ID)와 암호(Password)는 최대 10글자이며, 숫자와 영문(소문자)만 가능합니다.",
                             "* 시스템권한은 사용자등록, 사용자(암호)관리, 시스템점검, 자료백업/복구 작업을 할수 있습니다.",
                             "* 중복된 아이디는 무시되므로, 중복입력하지 마십시오."})
        layout->addWidget(new QLabel(QString::fromUtf8(note), this));
    layout->addLayout(buttons);

    // m_table may still be closed after this; load, updateSaveOk and done test isOpen for that
    // case.
    RunAction([this] { prepareTable(); });
}

TFormPassUser::~TFormPassUser() = default;

void TFormPassUser::prepareTable()
{
    OpenUserTable(m_table);
    gwdb::Table &t = m_table.table();
    // Counted and filled up as one step: two workstations opening the
    // dialog at once add the missing rows once.
    t.runBatch([&] {
        // Taken once before the loop, because the count grows with each append. An empty table
        // gets the manager as record 1 and then plain rows; a table with seven records gets plain
        // rows from record 8 on and no second manager.
        const bool empty = t.refreshRecordCount() == 0;
        while (t.recordCount() < quint32(kUserRows)) {
            UserRow row; // ADD, REP, DEL, PRT on; SYS, STAT off; texts empty
            if (empty && t.recordCount() == 0) {
                row.name = SystemManagerName();
                row.id = InitialSystemManagerId();
                row.sys = true;
                row.stat = true;
            }
            t.appendRecord([&] { WriteUserRow(t, row); });
        }
    });
}

void TFormPassUser::firstShow()
{
    m_logins->setChecked(LoginsRequired());
    // Has to come before updateSaveOk, which reads the manager's ID and storedPass.
    load();
    updateSaveOk();   // also without a table: Save has nothing to write to
    m_cancel->setFocus();
}

void TFormPassUser::load()
{
    if (!m_table.isOpen())
        return;
    gwdb::Table &t = m_table.table();
    const QList<GuardedValue> values = guardedValues();
    // A table with fewer records fills just the rows it has; save skips a row whose guard is not
    // set.
    for (int i = 0; i < kUserRows && quint32(i + 1) <= t.refreshRecordCount(); ++i) {
        t.go(quint32(i + 1));
        const UserRow u = ReadUserRow(t);
        loadRow(i, u, u);
        m_rows[i].guard.begin(t, quint32(i + 1), t.record(), t.fieldIndex(UserField::Id), values);
    }
}

// storedPass and storedId are set before the texts, because a changed text runs
// passwordStateChanged, which reads them. The check boxes come after the texts for a like reason:
// with the texts half changed, a row can seem to have no password and gets its in-use box
// unticked; setting stat afterwards puts the right value back.
void TFormPassUser::loadRow(int i, const UserRow &stored, const UserRow &shown)
{
    Row &r = m_rows[i];
    r.storedPass = !stored.passHash.isEmpty();
    r.storedId = stored.id;
    r.shown = shown;
    r.name->SetText(shown.name);
    r.id->SetText(shown.id);
    // Equal hashes mean that no password change is pending, so the edit and the clear mark are
    // reset. A merged row with another hash still has its typed text or clear mark to save and
    // keeps both.
    if (shown.passHash == stored.passHash) {
        r.clearPass = false;
        r.pass->SetText(QString());
    }
    r.add->setChecked(shown.add);
    r.rep->setChecked(shown.rep);
    r.del->setChecked(shown.del);
    r.prt->setChecked(shown.prt);
    r.sys->setChecked(shown.sys);
    r.stat->setChecked(shown.stat);
    showPasswordState(i);
}

QList<GuardedValue> TFormPassUser::guardedValues() const
{
    const gwdb::Table &t = m_table.table();
    QList<GuardedValue> values;
    // Named by the columns' captions; a password is named, never shown.
    const std::pair<QString, QString> columns[] = {
        {UserField::Name, QStringLiteral("사용자명")}, {UserField::Id, QStringLiteral("아이디(ID)")},
        {UserField::Pass, QStringLiteral("암호(Password)")}, {QStringLiteral("ADD"), QStringLiteral("입력")},
        {QStringLiteral("REP"), QStringLiteral("수정")}, {QStringLiteral("DEL"), QStringLiteral("삭제")},
        {QStringLiteral("PRT"), QStringLiteral("보고서")}, {QStringLiteral("SYS"), QStringLiteral("시스템")},
        {UserField::Stat, QStringLiteral("사용")}};
    for (const auto &[field, caption] : columns)
        values.append(GuardedValue({t.fieldIndex(field)}, caption));
    return values;
}

// With the stored ID "kim", typing "kim1" makes this false, and going back to "kim" makes it true
// again, as storedId changes in loadRow alone. Once clearPass is set it stays false until the row
// is loaded again.
bool TFormPassUser::keepsStoredPassword(int i) const
{
    const Row &r = m_rows[i];
    return r.storedPass && !r.clearPass && TrimText(r.id->text()) == r.storedId;
}

bool TFormPassUser::rowHasPassword(int i) const
{
    return !m_rows[i].pass->text().trimmed().isEmpty() || keepsStoredPassword(i);
}

void TFormPassUser::showPasswordState(int i)
{
    m_rows[i].pass->setPlaceholderText(keepsStoredPassword(i) ? kStoredNote : QString());
    // The manager's password can only be replaced: his row must keep one.
    if (i == m_currentRow)
        m_clearPass->setEnabled(i > 0 && keepsStoredPassword(i));
}

void TFormPassUser::passwordStateChanged(int i)
{
    showPasswordState(i);
    // A row that lost its password is no longer in use (the manager's row
    // keeps its box: Save stays disabled instead).
    Row &r = m_rows[i];
    // This goes one way: typing the old ID again brings the stored password back, but the box has
    // to be ticked anew.
    if (i > 0 && r.stat->isChecked() && !rowHasPassword(i))
        r.stat->setChecked(false);
    if (i == 0)
        updateSaveOk();
}

void TFormPassUser::clearPassword()
{
    if (m_currentRow < 0)
        return;
    Row &r = m_rows[m_currentRow];
    // Marks the row; the record loses its hash in writeRow. The mark is set before clear(), whose
    // textChanged handler already reads it.
    r.clearPass = true;
    r.pass->clear();
    // Needed although clear() may have run it: an edit that was empty already emits no
    // textChanged.
    passwordStateChanged(m_currentRow);
}

void TFormPassUser::updateSaveOk()
{
    m_saveOk->setEnabled(m_table.isOpen() && !m_rows[0].id->text().trimmed().isEmpty() && rowHasPassword(0));
}

// Bound to clicked, which setChecked does not emit, so neither loading a row nor the untick below
// leads back here.
void TFormPassUser::statTicked(int i)
{
    Row &r = m_rows[i];
    if (r.id->text().trimmed().isEmpty() || !rowHasPassword(i)) {
        ShowInfoMessage(QStringLiteral("사용자 아이디(ID) 또는 암호(Password)는 필히 입력해야 합니다."));
        r.stat->setChecked(false);
        r.stat->setFocus();
    }
}

void TFormPassUser::save()
{
    // Typed passwords are hashed first: hashing takes a while, and nobody
    // waits for it.
    QStringList hashes;
    for (const Row &r : std::as_const(m_rows)) {
        const QString typed = TrimText(r.pass->text());
        hashes << (typed.isEmpty() ? QString() : HashPassword(typed));
    }
    gwdb::Table &t = m_table.table();
    QList<GuardResult> results(kUserRows);
    // The ten rows as one step: while another workstation holds one of
    // them, none is written.
    t.runBatch([&] {
        for (int i = 0; i < kUserRows; ++i)
            if (m_rows[i].guard.isSet() && rowChanged(i, hashes.at(i)))
                results[i] = m_rows[i].guard.write(t, [&] { writeRow(t, i, hashes.at(i)); }, {});
    });
    QStringList both;
    QStringList gone;
    for (const GuardResult &r : std::as_const(results)) {
        if (r.kind == GuardKind::Asked)
            both += GuardOutcome::captions(r.outcome.both);
        else if (r.kind == GuardKind::Gone && !gone.contains(r.message()))
            gone << r.message();
    }
    both.removeDuplicates();
    // With something asked or gone, the dialog stays open and the rows are loaded again, so that
    // the user sees what is stored now.
    if (both.isEmpty() && gone.isEmpty()) {
        accept();
        return;
    }
    for (const QString &message : std::as_const(gone))
        ShowInfoMessage(message);
    // Yes (or nothing asked): every row as stored now. No: an asked row
    // keeps what was typed, merged with what was changed elsewhere.
    const bool keepTyped = !both.isEmpty() && !AskAfterMerge(both);
    QList<std::pair<int, QString>> keep;   // row, typed password
    for (int i = 0; i < kUserRows; ++i)
        if (keepTyped && results[i].kind == GuardKind::Asked)
            keep.append({i, m_rows[i].pass->text()});
    // load overwrites the guards, clear marks and password edits, so they are put aside first. The
    // copied rows point to the same widgets, which is why the typed passwords are noted separately
    // in keep.
    const QList<Row> before = m_rows;
    load();
    for (const auto &[i, typed] : std::as_const(keep)) {
        const GuardOutcome &o = results[i].outcome;
        Row &r = m_rows[i];
        r.guard = before[i].guard;
        r.guard.rebase(o);
        r.clearPass = before[i].clearPass;
        r.pass->SetText(typed);
        // Comes after the clear mark and the typed text are put back: loadRow leaves them alone
        // when the merged hash differs from the stored one and resets them otherwise.
        loadRow(i, UserRowOf(t, o.stored), UserRowOf(t, o.merged()));
    }
}

bool TFormPassUser::rowChanged(int i, const QString &typedHash) const
{
    const Row &r = m_rows[i];
    const UserRow &s = r.shown;
    // An empty password edit counts as a change if the shown record had a hash that is no longer
    // kept. Clearing a row that had none is no change.
    const bool passChanged = !typedHash.isEmpty() || (!s.passHash.isEmpty() && !keepsStoredPassword(i));
    return passChanged || TrimText(r.name->Text()) != TrimText(s.name) || TrimText(r.id->text()) != s.id
           || r.add->isChecked() != s.add || r.rep->isChecked() != s.rep || r.del->isChecked() != s.del
           || r.prt->isChecked() != s.prt || r.sys->isChecked() != s.sys || r.stat->isChecked() != s.stat;
}

void TFormPassUser::writeRow(gwdb::Table &t, int i, const QString &typedHash) const
{
    const Row &r = m_rows[i];
    // Starting from the record as it is now keeps whatever is not set below. A typed password wins
    // even after the clear button; without one, the hash is emptied when the ID was changed or the
    // clear mark is set, and else stays.
    UserRow u = ReadUserRow(t);
    u.name = TrimText(r.name->Text());
    u.id = TrimText(r.id->text());
    if (!typedHash.isEmpty())
        u.passHash = typedHash;
    else if (!keepsStoredPassword(i))
        u.passHash.clear();
    u.add = r.add->isChecked();
    u.rep = r.rep->isChecked();
    u.del = r.del->isChecked();
    u.prt = r.prt->isChecked();
    u.sys = r.sys->isChecked();
    u.stat = r.stat->isChecked();
    WriteUserRow(t, u);
}

void TFormPassUser::done(int result)
{
    // The switch is written however the dialog closes, but logins are never
    // switched on while the system manager has no password: nobody could
    // then log in to switch them off again.
    bool on = m_logins->isChecked();
    if (on && m_table.isOpen()) {
        // Record 1, as stored, decides and not the edits: a manager's password that was typed and
        // then cancelled does not count.
        m_table.table().go(1);
        if (ReadUserRow(m_table.table()).passHash.isEmpty()) {
            on = false;
            ShowInfoMessage(QStringLiteral("전산관리자의 암호가 없으므로, 로그인시 암호 기능을 사용할 수 없습니다.\r\r"
                                           "전산관리자의 암호를 먼저 저장하십시오."));
        }
    } else if (on && !m_table.isOpen()) {
        // Without the table the manager's password cannot be checked, so a tick keeps the present
        // setting and cannot switch logins on. An unticked box is still written as off.
        on = LoginsRequired();
    }
    SetLoginsRequired(on);
    m_table.close();
    QDialog::done(result);
}

// Watches the edits without consuming their events. Losing the focus leaves m_currentRow as it is,
// so the clear button still knows its row.
bool TFormPassUser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int i = 0; i < m_rows.size(); ++i) {
            const Row &r = m_rows[i];
            if (watched == r.name || watched == r.id || watched == r.pass) {
                m_currentRow = i;
                showPasswordState(i);
            }
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (auto *e = qobject_cast<TxEdit *>(watched)) {
            const QString trimmed = TrimText(e->Text());
            // A changed text runs the handlers again, so the row's password state follows the
            // trimmed ID.
            if (trimmed != e->Text())
                e->SetText(trimmed);
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace gw
