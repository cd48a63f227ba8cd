// The card-form base: browsing, the save skeleton, the key field and the
// duplicate warnings' cursor handling.

#include "foundation/card_form.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "data/customer_keys.h"
#include "data/event_log.h"
#include "data/keyed_append.h"
#include "data/query_routines.h"
#include "engine/condition.h"
#include "engine/cursor.h"
#include "engine/index.h"
#include "engine/table.h"
#include "foundation/txedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>

namespace gw {

namespace {

// Trims first, then fills with blanks on the left up to ten: "123" becomes seven blanks and "123".
// Look-ups, the key field and the append use this same form; a key sought without the padding
// would not match a stored one.
QString padKey(const QString &key)
{
    return PadLeftWith(key.trimmed(), 10, QLatin1Char(' '));
}

const QString kKeyField = QStringLiteral("GWM05");

// The records the table holds, deleted ones left out (they are gone for the
// user): counted in a tag that holds every record when the index has one,
// else by a walk.
qint64 liveRecordCount(DataTable &card)
{
    // A cursor of its own, so that neither the order nor the position of the browsing cursor
    // changes while counting. The index may be null; the loop is then skipped and the count runs
    // in natural order.
    gwdb::CompoundIndex *index = card.index();
    gwdb::Cursor all(card.table(), index);
    for (int order = 1; index && order <= index->tagCount(); ++order) {
        const gwdb::TagShape::Condition c = index->shape(order).condition;
        // A tag with another condition holds just part of the records and would give too low a
        // count. The first tag that fits is taken.
        if (c == gwdb::TagShape::Condition::None || c == gwdb::TagShape::Condition::NotDeleted) {
            all.setOrder(order);
            break;
        }
    }
    return all.count();
}

} // namespace

CardForm::CardForm(const QString &positionName, CardRules rules, QWidget *parent)
    : RecordForm(positionName, parent), m_rules(std::move(rules))
{
}

// --- the key ------------------------------------------------------------

QString CardForm::NextKey(DataTable &table)
{
    QString key;
    GetNextCode(table, kKeyField, 10, key);
    return key;
}

bool CardForm::KeyTaken(DataTable &table, const QString &key)
{
    // The blank test comes first: padded, a blank key would be ten blanks and could match a record
    // stored without a key.
    return !key.trimmed().isEmpty() && SeekKey(table, kKeyField, padKey(key), false) != 0;
}

quint32 CardForm::AppendKeyed(DataTable &table, QString &key, const std::function<void(gwdb::Table &)> &fill)
{
    // The key asked for when it is still free, otherwise the next one; a
    // fill that fails appends nothing.
    return AppendWithFreeKey(
        table, kKeyField,
        [&] {
            // Tested here even though writeEntry has tested the key before: another workstation
            // may have taken it in the meantime. The key is the caller's own variable, so after
            // the append it holds what was stored.
            if (key.trimmed().isEmpty() || KeyTaken(table, key))
                key = NextKey(table);
            key = padKey(key);
            return key;
        },
        fill);
}

void CardForm::keyFieldLeft(bool forSave)
{
    if (!isAdding())
        return;
    // The padding is done for a save as well; just the jump to an existing record below is left
    // out then.
    const QString key = padKey(edit("xEdit05")->Text());
    edit("xEdit05")->SetText(key);
    if (forSave)
        return;
    // The look-up runs on m_scope, so the browsing cursor stays where it is unless the key is
    // found. KeyTaken goes first because it turns a blank key away.
    const quint32 recno = KeyTaken(m_scope, key) ? SeekKey(m_scope, kKeyField, key, false) : 0;
    if (!recno)
        return;
    // The record number found through m_scope is carried over to m_card. The mode goes back to
    // browsing before the record is shown, so the entry begun is given up and its fields are
    // filled from the record.
    m_card.cursor().go(recno);
    setMode(Mode::Browse);
    ShowRecord();
}

// --- modes and keys ---------------------------------------------------------

void CardForm::applyMode(Mode mode)
{
    // Add and change share the same look except for two things below: saving and going on to a
    // next entry, and typing a key, are open to a new entry only.
    const bool editing = mode != Mode::Browse;
    control("PanelMain")->setEnabled(editing);
    showModeLook(mode, m_entryControls, m_browseButtons, m_editButtons);
    // The form must have registered a label under warnLabel before a mode is first applied; the
    // pointer is used unchecked.
    m_controls.value(m_rules.warnLabel)->setVisible(editing);
    control("BitBtnContinue")->setEnabled(mode == Mode::Add);
    edit("xEdit05")->setReadOnly(mode != Mode::Add);
}

RecordForm::EditedRecord CardForm::editedRecord()
{
    if (!m_card.isOpen())
        return {};
    gwdb::Cursor &c = m_card.cursor();
    // Past the end of the table the record number is given as 0, the value that stands for no
    // record in this class.
    return {&c, c.eof() ? 0 : c.recno(), "GWM05"};
}

void CardForm::beginEdit()
{
    edit("xEdit07")->setFocus();
    edit("xEdit07")->selectAll();
}

void CardForm::displayRecord()
{
    ShowRecord();
}

namespace {

// The fields that follow from others and their sources.
const QList<std::pair<QString, QStringList>> &derivations()
{
    // Built once, on the first call. Each pair is a derived field and the fields it is computed
    // from. No source is itself a derived field, so the pairs can be worked through in any order.
    static const QList<std::pair<QString, QStringList>> all = [] {
        QList<std::pair<QString, QStringList>> d;
        const QStringList phones = {QStringLiteral("12"), QStringLiteral("34"), QStringLiteral("34B"),
                                    QStringLiteral("35"),  QStringLiteral("27"), QStringLiteral("27B"),
                                    QStringLiteral("28")};
        QStringList phoneFields;
        // Each phone feeds two fields: "12" gives CID12 and CID12N, both from GWM12. The phone
        // fields are gathered on the way as the sources of GWM65, so a change in one of the seven
        // is enough to have GWM65 computed anew.
        for (const QString &p : phones) {
            const QStringList source = {QStringLiteral("GWM") + p};
            d.append({QStringLiteral("CID") + p, source});
            d.append({QStringLiteral("CID") + p + QLatin1Char('N'), source});
            phoneFields << source;
        }
        d.append({QStringLiteral("GWM65"), phoneFields});
        d.append({QStringLiteral("GWM66"),
                  {QStringLiteral("GWM33"), QStringLiteral("GWM23"), QStringLiteral("GWM32"), QStringLiteral("GWM22")}});
        // The DM target GWM39 is a source next to the two zips: changing the target alone must let
        // a newly computed value through, though both zips stay the same.
        d.append({QStringLiteral("GWM17"), {QStringLiteral("GWM39"), QStringLiteral("GWM21"), QStringLiteral("GWM31")}});
        for (const char *date : {"GWM50", "GWM51", "GWM52"}) {
            const QString f = QLatin1String(date);
            // For GWM50 this gives GWM50LUN with the sources GWM50 and GWM50X, so a change of the
            // companion field alone counts too.
            d.append({f + QStringLiteral("LUN"), {f, f + QLatin1Char('X')}});
        }
        return d;
    }();
    return all;
}

} // namespace

QStringList CardForm::derivedFields() const
{
    QStringList names;
    for (const auto &[field, sources] : derivations())
        names << field;
    return names;
}

std::optional<QList<const QWidget *>> CardForm::controlsOf(const QString &field) const
{
    QList<const QWidget *> shown;
    // Drops the three-letter prefix: "GWM21" leaves "21", which is then tried as xEdit21,
    // CheckBox21 and ComboBox21. Names the card does not have add nothing.
    const QString number = field.mid(3);
    auto add = [&](const QString &name) {
        if (const QWidget *w = m_controls.value(name))
            shown << w;
    };
    // GWM39 has no control under its own number; the two DM boxes show it together, so a change in
    // either one counts as a change of the field.
    if (field == QLatin1String("GWM39")) {
        add(QStringLiteral("CheckBoxDM21"));
        add(QStringLiteral("CheckBoxDM31"));
        return shown;
    }
    if (field == QLatin1String("GWM88")) {
        shown << m_memo;
        return shown;
    }
    for (const char *prefix : {"xEdit", "CheckBox", "ComboBox"})
        add(QLatin1String(prefix) + number);
    // The second half of an e-mail address stands in a field of its own. Without it, a change of
    // the mail site alone would pass for an untouched field.
    add(QStringLiteral("xEdit") + number + QStringLiteral("MailSite"));
    return shown;
}

void CardForm::keepUnchangedDerived(gwdb::Table &t, const QByteArray &stored) const
{
    const QByteArray &now = t.record();
    // Compares the raw bytes of the record as it now stands with those stored before, padding
    // included, so no decoding can hide or invent a difference.
    auto same = [&](int i) {
        const gwdb::Field &f = t.field(i);
        return now.mid(f.offset, f.width) == stored.mid(f.offset, f.width);
    };
    for (const auto &[field, sources] : derivations()) {
        const int i = t.fieldIndex(field);
        // The card tables need not have every field of the list; a derived field that is missing
        // is passed over.
        if (i < 0)
            continue;
        const bool sourcesStored = std::all_of(sources.cbegin(), sources.cend(), [&](const QString &s) {
            const int j = t.fieldIndex(s);
            // A source the table does not have counts as unchanged. If GWM23 were missing, GWM66
            // would be judged by its other three sources.
            return j < 0 || same(j);
        });
        if (sourcesStored)
            t.setRaw(i, stored.mid(t.field(i).offset, t.field(i).width));
    }
}

void CardForm::setDmTarget(int target)
{
    // Target 1 ticks the first box, 2 the second, 3 both, and 0 or another number clears both.
    // This is the reverse of dmTarget.
    check("CheckBoxDM21")->setChecked(target == 1 || target == 3);
    check("CheckBoxDM31")->setChecked(target == 2 || target == 3);
}

void CardForm::clearCard()
{
    // Handles text fields and check boxes only; a drop-down in the list is left alone, which is
    // why the sex drop-down is reset separately below. The presets must follow this loop, or it
    // would blank them again.
    for (QWidget *w : m_entryControls) {
        if (auto *e = qobject_cast<TxEdit *>(w))
            e->SetText(m_rules.blankEntry);
        else if (auto *b = qobject_cast<QCheckBox *>(w))
            b->setChecked(false);
    }
    if (m_sex)
        m_sex->setCurrentIndex(0);
    m_memo->clear();
    edit("xEdit05")->SetText(nextFreeKey());
    edit("xEdit07")->SetText(currentDateTime().toString(QStringLiteral("yyyy.MM.dd")));
    // The two characters stay in place on entry, because selectPhoneOnEntry selects this field
    // from the third character on.
    edit("xEdit12")->SetText(QStringLiteral("01"));
    // The choice read back here is the one writeRecord stored with the last save.
    setDmTarget(ReadFoundOption(QStringLiteral("GWM39"), false));
    edit("xEdit05")->setReadOnly(false);
    beginEdit();
}

bool CardForm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter only adds to the event and hands it on to RecordForm in every case, so the
    // controls still get their focus events.
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn)
        selectPhoneOnEntry(watched);
    // The check boxes after the third anniversary in the focus order are
    // reached backwards or by the mouse.
    if (type == QEvent::FocusOut && isEditing()
        && static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason) {
        // Only a forward Tab arrives here; Shift+Tab and the mouse carry other focus reasons. The
        // jump is queued because the Tab's own focus move is still under way during FocusOut and
        // would otherwise override it.
        for (const auto &[from, to] : m_rules.tabJumps) {
            QWidget *target = m_controls.value(to);
            if (watched->objectName() == from && target)
                QMetaObject::invokeMethod(this, [target] { target->setFocus(); }, Qt::QueuedConnection);
        }
    }
    return RecordForm::eventFilter(watched, event);
}

bool CardForm::previewKeyPress(QKeyEvent *key)
{
    // Return on the main keys and Enter on the keypad are different key codes in Qt; both count.
    // For other keys the false result leaves the event to the focused control.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    QWidget *focused = keyTarget();
    if (!enter || !isEditing() || !focused)
        return false;
    const QString name = focused->objectName();
    // Enter is seen before the edit moves the focus on; focus jumps are
    // queued so that they land after the edit's own move.
    auto blank = [this](const QString &n) {
        // A name that is unknown or belongs to something other than a TxEdit counts as not blank,
        // so it opens no picker.
        auto *e = qobject_cast<TxEdit *>(m_controls.value(n));
        return e && IsBlankDate(e->Text());
    };
    auto jump = [this](QWidget *target) {
        if (target)
            QMetaObject::invokeMethod(this, [target] { target->setFocus(); }, Qt::QueuedConnection);
    };
    auto *phone = qobject_cast<TxEdit *>(focused);
    const bool phoneChecked = phone && phone->textFormat() == QLatin1String("###-##########")
                              && (m_rules.checkedPhones.isEmpty() || m_rules.checkedPhones.contains(name));
    // The duplicate checks do not use up the Enter: the code goes on to the pickers, address
    // lookups and jumps below for the same field.
    if (isAdding() && name == QLatin1String("xEdit19"))
        RunAction([this] { checkMemberNumber(); });
    else if (isAdding() && name == QLatin1String("xEdit01"))
        RunAction([this] { checkNamesake(); });
    else if (isAdding() && phoneChecked)
        RunAction([this, phone] { checkPhone(phone); });
    for (const auto &[field, button] : m_rules.pickOnEnter) {
        // The picker runs inside click(), before the Enter reaches the edit. Returning false then
        // lets the edit handle the key as usual, and the enterJumps are skipped. The rule must
        // name a button the card has, since the pointer is not tested.
        if (name == field && blank(field)) {
            static_cast<QPushButton *>(m_controls.value(button))->click();
            return false;
        }
    }
    // An address lookup may show a message or a list, which takes the
    // Enter's release: the Enter is used up here and moves on itself, so
    // the cursor never stays in the field with its text selected.
    auto lookup = [this, focused](bool home, bool byZip) {
        RunAction([this, home, byZip] { addressEntered(home, byZip); });
        // Moves on only when the lookup left the focus where it was; a lookup that has set the
        // focus itself keeps its choice.
        if (focusWidget() == focused)
            focusNextPrevChild(true);
        return true;
    };
    for (const bool home : {true, false}) {
        const CardRules::AddressFields &a = home ? m_rules.homeAddress : m_rules.officeAddress;
        // The test for an empty rule name is needed: a control without an object name would
        // otherwise match an address field the card does not have. A blank zip falls through to
        // the jumps below.
        if (!a.address1.isEmpty() && name == a.address1)
            return lookup(home, false);
        if (!a.zip.isEmpty() && name == a.zip && !blank(name))
            return lookup(home, true);
    }
    for (const auto &[from, to] : m_rules.enterJumps) {
        if (name == from) {
            jump(m_controls.value(to));
            break;
        }
    }
    return false;
}

// --- showing ------------------------------------------------------------------

QString CardForm::CardValues::stored(const char *field) const
{
    // Keeps the padding on both sides, so the key read this way stays right-aligned in ten
    // characters, as the look-ups need it.
    return m_cursor ? cp949::decode(m_cursor->paddedText(field)) : QString();
}

QString CardForm::CardValues::trimmed(const char *field) const
{
    return m_cursor ? TrimRight(cp949::decode(m_cursor->paddedText(field))) : QString();
}

QString CardForm::CardValues::memo(const char *field) const
{
    return m_cursor ? TrimRight(cp949::decode(m_cursor->memo(field))) : QString();
}

qint64 CardForm::CardValues::integer(const char *field) const
{
    return m_cursor ? m_cursor->integer(field) : 0;
}

bool CardForm::CardValues::logical(const char *field) const
{
    return m_cursor && m_cursor->logical(field);
}

CardForm::CardValues CardForm::beginShowRecord()
{
    const gwdb::Cursor &c = m_card.cursor();
    // The values are read through the browsing cursor when asked for, not copied here. They belong
    // to this record only until the cursor moves, so a form must finish showing before it moves
    // on.
    const CardValues values(c.recno() != 0 && !c.eof() ? &c : nullptr);
    m_currentCode = values.stored("GWM05");
    setText("xEdit05", m_currentCode);
    setText("xEdit07", values.stored("GWM07"));
    return values;
}

void CardForm::showNotesAndDm(const CardValues &values)
{
    const QString notes = values.memo("GWM88");
    const QString shown = notes.isEmpty() ? m_rules.notesPlaceholder : notes;
    // Paging shows the same notes (mostly the placeholder) record after
    // record: an unchanged, unedited text is only put back at its start,
    // as setting it again would, without laying the document out again.
    if (m_memo->document()->isModified() || m_memo->toPlainText() != shown) {
        m_memo->setPlainText(shown);
    } else {
        if (m_memo->textCursor().position() != 0 || m_memo->textCursor().hasSelection())
            m_memo->moveCursor(QTextCursor::Start);
        m_memo->verticalScrollBar()->setValue(0);
        m_memo->horizontalScrollBar()->setValue(0);
    }
    const QString dm = values.trimmed("GWM39");
    // Leading blanks are not removed, so just a single digit from 1 to 3 passes: "2" gives 2,
    // while " 2", "12", "0" and a blank field give 0 and clear both boxes. The length test makes
    // the text comparison a plain range test.
    setDmTarget(dm.size() == 1 && dm >= QLatin1String("1") && dm <= QLatin1String("3") ? dm.toInt() : 0);
}

void CardForm::setText(const char *name, const QString &text)
{
    TxEdit *e = edit(name);
    // Paging puts mostly the same values back (blank fields above all):
    // setting a field again lays its text out anew, so a field that shows
    // exactly what the last call left there, not edited, selected or
    // focused since, keeps it.
    const auto shown = m_shownTexts.constFind(e);
    // The remembered value alone is not enough: clearCard and the key code call SetText directly,
    // and the user may have typed. The text on display and the cursor position are therefore
    // compared with the field as it is now.
    if (shown != m_shownTexts.cend() && shown->value == text && !e->isModified() && !e->hasFocus()
        && !e->hasSelectedText() && e->cursorPosition() == shown->cursor && e->QLineEdit::text() == shown->display)
        return;
    e->SetText(text);
    // Noted after SetText, since the field may show the value in another form, with its mask for
    // instance, and sets its own cursor position.
    m_shownTexts.insert(e, {text, e->QLineEdit::text(), e->cursorPosition()});
}

void CardForm::connectCardCommands()
{
    const std::pair<const char *, std::function<void()>> commands[] = {
        {"SpeedButtonAdd", [this] { addCommand(); }},
        {"SpeedButtonRep", [this] { editCommand(); }},
        {"SpeedButtonDel", [this] { deleteCommand(); }},
        {"SpeedButtonSeek", [this] { searchCommand(); }},
        {"SpeedButtonALL", [this] { listCommand(); }},
        {"SpeedButtonMemo", [this] { memoCommand(); }},
        {"SpeedButtonSMS", [this] { smsCommand(); }},
        {"SpeedButtonPrt", [this] { printCommand(); }},
        {"SpeedButtonPic", [this] { pictureCommand(); }},
        {"SpeedButton56P", [this] { pointsCommand(1); }},
        {"SpeedButton56M", [this] { pointsCommand(-1); }},
        {"BitBtnSaveOK", [this] { saveCommand(); }},
        {"BitBtnSaveCancel", [this] { cancelCommand(); }},
        {"BitBtnContinue", [this] { saveAndContinueCommand(); }},
        {"BitBtnExit", [this] { close(); }},
    };
    // A form need not have all these buttons; a name that is not on the card is skipped.
    for (const auto &[name, command] : commands)
        if (control(name))
            connectClick(name, command);
}

// --- browsing -----------------------------------------------------------

void CardForm::goRecord(quint32 recno)
{
    if (!m_card.isOpen() || recno == 0)
        return;
    m_card.cursor().go(recno);
    afterMove();
}

void CardForm::afterMove()
{
    // While a record is being added or changed the card holds the user's entry, so showing the new
    // record would overwrite it. Only the counter follows the move then.
    if (isBrowsing())
        ShowRecord();
    else
        updateCounter();
}

void CardForm::moveRecord(int delta)
{
    if (!m_card.isOpen())
        return;
    gwdb::Cursor &c = m_card.cursor();
    // Only the sign of delta counts: a negative one goes back one record, another value goes on
    // one. A step that fails at either end is followed by first() or last(), so the cursor stays
    // on the end record.
    if (delta < 0) {
        if (!c.prev())
            c.first();
    } else if (!c.next()) {
        c.last();
    }
    afterMove();
}

void CardForm::navigate(int button)
{
    if (!m_card.isOpen())
        return;
    if (button == 1 || button == 2) {
        moveRecord(button == 1 ? -1 : 1);
        return;
    }
    // Button 0 is the first record, 1 the previous, 2 the next; a remaining number goes to the
    // last.
    if (button == 0)
        m_card.cursor().first();
    else
        m_card.cursor().last();
    afterMove();
}

void CardForm::updateCounter()
{
    auto *label = qobject_cast<QLabel *>(control("StaticTextRec"));
    if (!m_card.isOpen()) {
        label->setText(QStringLiteral("0 / 0"));
        return;
    }
    gwdb::Cursor &c = m_card.cursor();
    // Without a current record the position is 0: an empty table shows "0 / 0". The position is
    // not asked for at the end of the table.
    const qint64 pos = c.recno() && !c.eof() ? c.position() : 0;
    label->setText(QStringLiteral("%1 / %2").arg(pos).arg(liveRecordCount(m_card)));
}

// --- saving -------------------------------------------------------------

int CardForm::dmTarget() const
{
    return DmTarget(check("CheckBoxDM21")->isChecked(), check("CheckBoxDM31")->isChecked());
}

void CardForm::appendEvent(const QString &job, const QString &before)
{
    AppendEventLog(m_rules.tableCode, job, before, QString(), m_event);
}

QString CardForm::nextFreeKey()
{
    if (!m_scope.isOpen())
        throw UserError(m_rules.tableMissing);
    return NextKey(m_scope);
}

void CardForm::CardWriter::text(const char *field, const QString &value)
{
    // Index 0 is a real field, so the test is for not negative. A result of -1 means the field
    // already stands as shown and must not be overwritten; the other writers below follow the same
    // pattern.
    if (const int i = unlessAsShown(field); i >= 0)
        m_table.setText(i, cp949::encode(value));
}

void CardForm::CardWriter::memo(const char *field, const QString &value)
{
    if (const int i = unlessAsShown(field); i >= 0)
        m_table.setMemo(i, cp949::encode(value));
}

void CardForm::CardWriter::integer(const char *field, qint64 value)
{
    if (const int i = unlessAsShown(field); i >= 0)
        m_table.setInteger(i, value);
}

void CardForm::CardWriter::logical(const char *field, bool value)
{
    if (const int i = unlessAsShown(field); i >= 0)
        m_table.setLogical(i, value);
}

QString CardForm::CardWriter::current(const char *field) const
{
    return cp949::decode(m_table.text(m_table.fieldIndexOrThrow(QString::fromLatin1(field))));
}

QString CardForm::typed(const char *name) const
{
    return edit(name)->Text();
}

QString CardForm::typedLeft(const char *name) const
{
    return LeftTrimmed(edit(name)->Text());
}

QString CardForm::shownPhone(const QString &phone)
{
    // "010-" gives an empty text, "010-1234" comes back whole.
    const QString t = phone.trimmed();
    return t.endsWith(QLatin1Char('-')) ? QString() : t;
}

bool CardForm::writeEntry(bool continuing)
{
    if (isAdding()) {
        TxEdit *keyEdit = edit("xEdit05");
        const QString key = keyEdit->Text().trimmed();
        // Saving and continuing asks no question. A blank key is filled here, and a taken one is
        // replaced without a word by AppendKeyed, while a plain save asks in both cases and writes
        // nothing when the answer is no.
        if (continuing) {
            // A blank key is never stored: the next free key is taken.
            if (key.isEmpty())
                keyEdit->SetText(nextFreeKey());
        } else if (key.isEmpty() || KeyTaken(m_scope, key)) {
            if (!AskYesNo(m_rules.keyQuestion))
                return false;
            keyEdit->SetText(nextFreeKey());
        }
    }
    writeRecord();
    return true;
}

void CardForm::writeRecord()
{
    if (!m_card.isOpen())
        throw UserError(m_rules.tableMissing);
    // Runs ahead of the first write, the workstation option included, so a check that throws
    // leaves everything as it was.
    beforeWrite();
    const bool adding = isAdding();
    const QString job = modeCaption(mode()).remove(QStringLiteral("자료"));
    // Read before the append, which may settle on another key. With logStoredKey off, the log row
    // takes this text as typed, not the padded key.
    const QString typedKey = edit("xEdit05")->Text();
    WriteFoundOption(QStringLiteral("GWM39"), dmTarget(), false);

    gwdb::Table &t = m_card.table();
    QString key = padKey(typedKey);
    quint32 recno = 0;
    if (adding) {
        // AppendKeyed may replace the key. From here on the variable holds the stored one, which
        // goes to afterWrite and, when the rules ask for it, to the log and the key field.
        recno = AppendKeyed(m_card, key, [this](gwdb::Table &table) { writeFields(table); });
        if (m_rules.logStoredKey)
            edit("xEdit05")->SetText(key);
    } else {
        // The record the edit began from, checked under its lock that no
        // other workstation changed or deleted it meanwhile.
        recno = editedRecNo() ? editedRecNo() : m_card.cursor().recno();
        if (recno == 0)
            throw UserError(m_rules.recordMissing);
        guardedWrite(
            t,
            [&] {
                // Taken from the record itself: the key field is read-only while changing, so the
                // stored key is the one to log and pass on.
                key = cp949::decode(t.paddedText(t.fieldIndexOrThrow(kKeyField)));
                startFromShown(t);
                writeFields(t);
            },
            [&](const GuardOutcome &outcome) { keepUnchangedDerived(t, outcome.stored); });
    }
    // Written: now its log row.
    appendEvent(job, m_rules.logStoredKey ? key : typedKey);
    // The cursor goes to the saved record before afterWrite, so the hook finds the new or changed
    // record as the current one.
    m_card.cursor().go(recno);
    afterWrite(key);
    QApplication::beep();
}

// --- duplicate warnings ---------------------------------------------------

bool CardForm::findFirst(const gwdb::Condition &condition, const std::function<void(const gwdb::Cursor &)> &found)
{
    gwdb::Cursor &c = m_scope.cursor();
    const int order = c.order();
    // Order 0 is the natural order, so with several matches the record that comes first in the
    // table is reported.
    c.setOrder(0);
    c.setFilter(condition);
    bool any = false;
    try {
        any = c.first();
        // The callback runs with the filter still set and must read what it needs now. Afterwards
        // the filter is cleared and the order put back, but the cursor's position is not restored.
        if (any)
            found(c);
    } catch (...) {
        // Put back on an error too: the key look-ups also work on m_scope, and a filter left on it
        // could make them miss records.
        c.clearFilter();
        c.setOrder(order);
        throw;
    }
    c.clearFilter();
    c.setOrder(order);
    return any;
}

qint64 CardForm::countMatching(const gwdb::Condition &condition, const std::function<void(const gwdb::Cursor &)> &one)
{
    gwdb::Cursor &c = m_scope.cursor();
    qint64 count = 0;
    try {
        count = CountMatches(m_scope, condition);
        // The callback is for the case of exactly one match, where the record can be described.
        // With none or several it is not called and the caller has just the number.
        if (count == 1 && c.first())
            one(c);
    } catch (...) {
        c.clearFilter();
        throw;
    }
    c.clearFilter();
    return count;
}

QString CardForm::foundOpening(const QString &heading, const gwdb::Cursor &found, bool memberAsStored)
{
    const QString member = cp949::decode(found.paddedText("GWM19"));
    return heading + QStringLiteral("\r\r관리번호 : ") + LeftTrimmed(cp949::decode(found.paddedText("GWM05")))
           + QStringLiteral("\r회원번호 : ") + (memberAsStored ? member : LeftTrimmed(member)) + QStringLiteral("\r");
}

static bool officeChosen(const gwdb::Cursor &found)
{
    // Only "1" stands for the office. "2", "3" for both, and a blank field all lead to the home
    // address and phone.
    return cp949::decode(found.paddedText("GWM39")).trimmed() == QLatin1String("1");
}

QString CardForm::foundAddress(const gwdb::Cursor &found)
{
    const bool office = officeChosen(found);
    // The blank between the parts is put in even when they are empty, so a record without an
    // address gives a single blank, not an empty text.
    return foundText(found, office ? "GWM22" : "GWM32") + QStringLiteral(" ") + foundText(found, office ? "GWM23" : "GWM33");
}

const char *CardForm::foundPhoneField(const gwdb::Cursor &found, bool second)
{
    if (officeChosen(found))
        return second ? "GWM27B" : "GWM27";
    return second ? "GWM34B" : "GWM34";
}

QString CardForm::foundText(const gwdb::Cursor &found, const char *field)
{
    return cp949::decode(found.paddedText(field)).trimmed();
}

void CardForm::selectPhoneOnEntry(QObject *watched)
{
    auto *e = qobject_cast<TxEdit *>(watched);
    // The event filter passes on every object that gets the focus; the phone mask is what tells
    // the phone fields from the rest.
    if (!e || e->textFormat() != QLatin1String("###-##########"))
        return;
    SelectAfterPhoneLead(e, e->objectName() == QLatin1String("xEdit12"));
}

} // namespace gw
