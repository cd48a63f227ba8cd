// The browsing commands of the consultation desk: the processing change and
// the context menu, SMS, notes, export, the customer, the closed records,
// the bulk close, the reminder and their keys.

#include "consultations/gwtel_main.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/prompts.h"
#include "core/session.h"
#include "core/text_routines.h"
#include "data/guarded_edit.h"
#include "data/guarded_edit_texts.h"
#include "engine/table.h"
#include "foundation/customer_services.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/form_memo.h"
#include "foundation/single_sms.h"
#include "consultations/gwtel_all.h"
#include "consultations/gwtel_export.h"
#include "consultations/gwtel_group_commit.h"
#include "consultations/gwtel_move.h"
#include "consultations/gwtel_prt.h"
#include "consultations/gwtel_seek.h"
#include "consultations/gwtel_status.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>

namespace gw {

namespace {

using guardtext::StateRefusal;

// The fields of the processing state: a change of one elsewhere is said as
// the state changed first.
const char *const kStateFields[] = {"GWT40", "GWT41", "GWT60", "GWT61", "GWT62", "GWT63"};

// A delete of the old two-step kind that stopped after its marker in GWT07:
// the reception counts as deleted.
bool carriesDeleteMarker(const gwdb::Table &t, const QByteArray &image)
{
    // The text is cut out of the raw record image by the field's offset and width, so an image
    // read earlier can be tested without moving a cursor. The padding is trimmed before the
    // comparison.
    const gwdb::Field &f = t.field(t.fieldIndexOrThrow(u"GWT07"));
    return cp949::decode(image.mid(f.offset, f.width)).trimmed() == RecordForm::deletedMarker();
}

// Whether what another workstation changed, as the guarded edit found it,
// holds a field of the processing state.
bool stateChanged(const gwdb::Table &t, const GuardOutcome *found)
{
    if (!found)
        return false;
    // Both lists count: fields changed only elsewhere and fields changed on both sides. A change
    // elsewhere of GWT41 alone answers true, one of GWT88 alone answers false.
    for (const QList<GuardedValue> *values : {&found->theirs, &found->both})
        for (const GuardedValue &v : *values)
            for (const int i : v.fields)
                for (const char *name : kStateFields)
                    if (t.field(i).name == QLatin1String(name))
                        return true;
    return false;
}

} // namespace

// Reads the selected reception afresh and returns a guard over its raw image, for writeState to
// compare against later. It leaves the cursor of m_gwt on that record, and statusCommand and
// showContextMenu read their dialog and captions from there.
GuardedEdit TFormGWTelMain::shownForState()
{
    gwdb::Cursor &c = m_gwt.cursor();
    const gwdb::Table &t = m_gwt.table();
    const quint32 recno = currentRecNo();
    // A failed go gives an empty image, so the test below handles it together with the '*' that a
    // DBF record carries in its first byte once deleted.
    const QByteArray image = c.go(recno) ? c.record() : QByteArray();
    // One deleted or closed since the list was read is refused at once.
    if (image.isEmpty() || image.startsWith('*') || carriesDeleteMarker(t, image))
        refuseState(recno, guardtext::StateRefused(deletedReason(t, image) == GoneReason::Closed
                                                       ? StateRefusal::Closed
                                                       : StateRefusal::Deleted));
    // The whole reception as shown: a change of any of it elsewhere refuses.
    GuardedEdit shown;
    shown.begin(t, recno, image);
    return shown;
}

// Ends in a throw, so callers rely on it not returning: shownForState goes straight on to begin
// the guard after it.
void TFormGWTelMain::refuseState(quint32 recno, const QString &why)
{
    // The list shows what is stored now before the user reads why.
    m_model->reload();
    // The record may have left the view with the reload. Its row is then negative and the last row
    // is taken instead; in an empty list that is row -1, which selects nothing.
    const int row = m_model->rowOf(recno);
    m_grid->selectRow(row >= 0 ? row : m_model->rowCount() - 1);
    displayRecord();
    throw UserError(why);
}

// Writes the processing state under the guard. A null date or time, or a null handler or text
// pointer, keeps what is stored, while an empty but non-null value overwrites it. The state must
// be an index of the m_state box, 0 to 2, because its caption is stored as well.
void TFormGWTelMain::writeState(const GuardedEdit &shown, int state, const QString &date, const QString &time,
                                const QString *handler, const QString *text)
{
    gwdb::Table &t = m_gwt.table();
    auto idx = [&t](const char *f) { return t.fieldIndexOrThrow(QString::fromLatin1(f)); };
    if (!shown.isSet())
        refuseState(shown.recno(), guardtext::StateRefused(StateRefusal::Deleted));
    // The reception read again under its lock must still be open and hold
    // nothing changed elsewhere since it was shown.
    GuardedEdit::Options options;
    options.policy = GuardPolicy::Refuse;
    // Tells a closed reception from a deleted one, which decides the wording of the refusal below.
    options.deletedReason = [this](const gwdb::Table &table, const QByteArray &image) {
        return deletedReason(table, image);
    };
    // A record that only carries the marker is not flagged as deleted in the file, so the guard
    // has to be told that it counts as gone.
    options.goneMark = [](const gwdb::Table &table, const QByteArray &image) {
        return carriesDeleteMarker(table, image);
    };
    const GuardResult result = shown.write(t, [&] {
        // Number and caption are written as a pair and must agree: state 1 stores 1 in GWT40 and
        // "처리완료" in GWT41, the item at index 1 of the box.
        t.setInteger(idx("GWT40"), state);
        t.setText(idx("GWT41"), cp949::encode(m_state->itemText(state)));
        // Null, not empty, is the sign for "leave alone": quickState passes a null QString when it
        // cancels, and the stored date stays.
        if (!date.isNull())
            t.setText(idx("GWT60"), cp949::encode(date));
        if (!time.isNull())
            t.setText(idx("GWT61"), cp949::encode(time));
        if (handler)
            t.setText(idx("GWT62"), cp949::encode(*handler));
        if (text)
            t.setMemo(idx("GWT63"), cp949::encode(MemoWithCrLf(*text)));
    }, options);
    // Asked before the check of wrote, so that a reception which is gone is reported as closed or
    // deleted and not as merely changed.
    if (result.kind == GuardKind::Gone)
        refuseState(shown.recno(), guardtext::StateRefused(result.gone == GoneReason::Closed ? StateRefusal::Closed
                                                                                             : StateRefusal::Deleted));
    // The record is still there but differs from what was shown. If one of the kStateFields is
    // among the differences the user is told that the state changed, otherwise that the reception
    // did.
    if (!result.wrote)
        refuseState(shown.recno(), guardtext::StateRefused(stateChanged(t, &result.outcome)
                                                               ? StateRefusal::StateChanged
                                                               : StateRefusal::Changed));
}

void TFormGWTelMain::statusCommand()
{
    // The guard is taken before the dialog opens and checked after it closes, so it covers the
    // whole time the user spends typing.
    if (!isBrowsing() || !needRecord())
        return;
    // The dialog shows the record as read now; the write checks it is so.
    const GuardedEdit shown = shownForState();
    TFormGWTelStatus dialog(m_gwt.cursor(), this);
    if (prompts().execDialog(&dialog) != QDialog::Accepted)
        return;
    // Named copies are needed because writeState takes pointers. Both are passed here, so an
    // emptied handler or text is stored as empty.
    const QString handler = dialog.handler();
    const QString text = dialog.text();
    writeState(shown, dialog.state(), dialog.date(), dialog.time(), &handler, &text);
    // A state view is chosen again (a changed record leaves it); the all
    // view keeps its list.
    if (m_view == View::All) {
        m_model->refreshRow(m_grid->currentIndex().row());
        displayRecord();
    } else {
        setView(m_view);
    }
}

// Runs when a menu item is chosen, which may be long after the menu was built. The guard from that
// moment comes along, so a change made elsewhere in between is refused. State 1 completes the
// reception; any other value is handled as the cancellation, state 2.
void TFormGWTelMain::quickState(int state, const GuardedEdit &shown)
{
    if (!isBrowsing() || !needRecord())
        return;
    if (state == 1) {
        // One clock reading serves both texts, so date and time cannot fall on different sides of
        // midnight.
        const QDateTime now = currentDateTime();
        writeState(shown, 1, now.toString(QStringLiteral("yyyy.MM.dd")), now.toString(QStringLiteral("HH:mm")),
                   nullptr, nullptr);
        setView(View::Done);
    } else {
        // The null date and time leave GWT60 and GWT61 as they were stored.
        writeState(shown, 2, QString(), QString(), nullptr, nullptr);
        setView(View::Cancelled);
    }
}

void TFormGWTelMain::showContextMenu(const QPoint &at)
{
    // No message is shown when the list has no current row; the right click simply does nothing.
    if (!isBrowsing() || !currentRecNo())
        return;
    // The menu's captions and the quick change it offers are of the record
    // as read now.
    const GuardedEdit shown = shownForState();
    const gwdb::Cursor &c = m_gwt.cursor();
    auto t = [&c](const char *f) { return cp949::decode(c.text(f)); };
    // One menu object is reused. Clearing it deletes the actions of the previous record, and with
    // them the connections that held that record's guard.
    QMenu &menu = *m_popup;
    menu.clear();
    QAction *done = menu.addAction(t("GWT41") + QStringLiteral(" -> 처리완료 변경"));
    done->setToolTip(QStringLiteral("처리완료로 처리합니다"));
    QAction *cancel = menu.addAction(t("GWT41") + QStringLiteral(" -> 접수취소 변경"));
    cancel->setToolTip(QStringLiteral("접수를 취소합니다"));
    menu.addSeparator();
    // From here on the items only display the record; nothing is connected to them.
    menu.addAction(QStringLiteral("고객분류 : ") + t("GWT04"));
    menu.addAction(QStringLiteral("고객성명 : ") + t("GWT01"));
    menu.addAction(QStringLiteral("상담일자 : ") + t("GWT07"));
    menu.addAction(QStringLiteral("처리요청 : ") + t("GWT52"));
    menu.addAction(QStringLiteral("고객주소 : ") + t("GWT32"));
    menu.addAction(QStringLiteral("상세주소 : ") + t("GWT33"));
    // The guard is captured by value, because popup returns at once and the local one is gone
    // before the user picks an item.
    connect(done, &QAction::triggered, this, guarded([this, shown] { quickState(1, shown); }));
    connect(cancel, &QAction::triggered, this, guarded([this, shown] { quickState(2, shown); }));
    menu.popup(m_grid->viewport()->mapToGlobal(at));
}

void TFormGWTelMain::smsCommand()
{
    // The order matters: needRecord shows its own message, and the right is asked only once there
    // is a record to act on.
    if (!isBrowsing() || !needRecord() || !checkRight(QStringLiteral("PRT")))
        return;
    gwdb::Cursor &c = m_gwt.cursor();
    c.go(currentRecNo());
    OpenSingleSms({cp949::decode(c.paddedText("GWT01")), cp949::decode(c.text("GWT12")).trimmed(),
                   QStringLiteral("GWT01"), QStringLiteral("GWT12")});
}

void TFormGWTelMain::notesCommand()
{
    if (!isBrowsing() || !needRecord() || !checkRight(QStringLiteral("REP")))
        return;
    // The editor is given a table and a field name but no record number, so the cursor has to
    // stand on the selected record first.
    m_gwt.cursor().go(currentRecNo());
    TFormMemo memo(this);
    memo.MemoTable = &m_gwt;
    memo.MemoFieldName = QStringLiteral("GWT88");
    memo.SourceMemo = m_notes;
    prompts().execDialog(&memo);
    // Refreshed whatever way the editor was closed; its result is not looked at.
    m_model->refreshRow(m_grid->currentIndex().row());
    displayRecord();
}

void TFormGWTelMain::xlsCommand()
{
    if (!isBrowsing() || !checkRight(QStringLiteral("PRT")))
        return;
    ShowInfoMessage(QStringLiteral("현재 ") + m_viewLabel->text() + QStringLiteral(" 전체를 엑셀파일로 저장합니다"));
    // Puts the cursor of m_search on the first record of the current view in the list's order, as
    // the export expects. The export clears the filter again, so nothing is left to undo here.
    listCursor();
    ExportConsultations(m_search, objectName(), true, this);
}

// Searches through m_search, so the shown list stays put until a record is chosen, then switches
// to the view that holds that record and selects it.
void TFormGWTelMain::searchRecord()
{
    TFormGWTelSeek seek(m_search, false, this);
    if (prompts().execDialog(&seek) != QDialog::Accepted || !seek.FoundRecNo)
        return;
    m_search.cursor().clearFilter();
    if (!m_gwt.cursor().go(seek.FoundRecNo))
        return;
    const qint64 state = m_gwt.cursor().integer("GWT40");
    // The view follows the stored state: a completed reception, state 1, opens the Done view. A
    // number outside 0 to 2 falls back to All.
    setView(state == 0 ? View::Waiting : state == 1 ? View::Done : state == 2 ? View::Cancelled : View::All);
    // setView has already selected the last row; that selection stays if the found record is not
    // in the view.
    const int row = m_model->rowOf(seek.FoundRecNo);
    if (row >= 0)
        m_grid->selectRow(row);
    displayRecord();
}

void TFormGWTelMain::sortCommand()
{
    if (!isBrowsing() || !m_model)
        return;
    // The record number is kept because row numbers mean something else after sorting. The dialog
    // works on the model itself, so its result is not needed.
    const quint32 at = currentRecNo();
    TFormGWTelSort sort(*m_model, this);
    prompts().execDialog(&sort);
    paintOrderColumn();
    const int row = m_model->rowOf(at);
    m_grid->selectRow(row >= 0 ? row : m_model->rowCount() - 1);
    displayRecord();
}

// Sets up the second cursor to walk what the list shows. It replaces the order and filter of
// m_search and drops a leftover scope, and whoever calls it has to clear the filter when done.
gwdb::Cursor &TFormGWTelMain::listCursor()
{
    gwdb::Cursor &c = m_search.cursor();
    c.clearScope();
    c.setOrder(m_model->orderName());
    c.setFilter(viewCondition(m_view));
    c.first();
    return c;
}

void TFormGWTelMain::printCommand()
{
    if (!isBrowsing() || !checkRight(QStringLiteral("PRT")))
        return;
    ShowInfoMessage(QStringLiteral("현재 ") + m_viewLabel->text() + QStringLiteral(" 전체를 보고서로 작성합니다"));
    TGWTPrt1 print;
    print.SourceTable = &listCursor();
    try {
        print.Run(QStringLiteral("상담/주문 접수 현황"));
    } catch (...) {
        // m_search is shared with the search, the reminder and the bulk close, so the view's
        // filter must not outlive a report that failed.
        m_search.cursor().clearFilter();
        throw;
    }
    m_search.cursor().clearFilter();
}

void TFormGWTelMain::customerCommand()
{
    if (!isBrowsing())
        return;
    // m_currentCode is what displayRecord last read. A blank code is passed as a null string, any
    // other code untrimmed, as stored.
    if (!ShowCustomerByCode(m_currentCode.trimmed().isEmpty() ? QString() : m_currentCode))
        ShowInfoMessage(FunctionNotAvailableMessage());
}

void TFormGWTelMain::closedCommand()
{
    if (!isBrowsing())
        return;
    TFormGWTelALL form(this);
    form.NotesMemo = m_notes;
    prompts().execDialog(&form);
    // Filters the list again, since an undo in the closed browser can have brought receptions
    // back.
    setView(m_view);
}

void TFormGWTelMain::groupCommitCommand()
{
    if (!isBrowsing())
        return;
    // The dialog walks and filters m_search, which leaves the cursor behind the visible list
    // alone.
    TFormGWTelGroupCommit dialog(m_search, m_gwtlst, this);
    if (prompts().execDialog(&dialog) == QDialog::Accepted)
        setView(m_view);
}

QString TFormGWTelMain::reminderText()
{
    gwdb::Cursor &c = m_search.cursor();
    const QString today = currentDateTime().toString(QStringLiteral("yyyy.MM.dd"));
    // The key is the ten-character date followed by 0 right-aligned in ten places, as in
    // "2024.05.01         0". With the same key as both bounds, the scope holds just the entries
    // equal to it, so the number of spaces matters.
    const QByteArray key = today.toLatin1() + QByteArray("         0");
    c.clearFilter();
    c.setOrder(QByteArrayLiteral("GWT52"));
    c.setScope(key, key);
    int count = 0;
    QString lines;
    for (bool ok = c.first(); ok; ok = c.next()) {
        ++count;
        const QString text = cp949::decode(c.memo("GWT10")) + QLatin1Char(' ') + cp949::decode(c.memo("GWT11"));
        lines += cp949::decode(c.text("GWT07")) + QLatin1Char(' ') + cp949::decode(c.text("GWT01")) + QLatin1Char(' ')
                 + SqueezeChar(text.trimmed(), QLatin1Char(' ')) + QLatin1Char('\r');
    }
    // Scope and order are put back because the other commands use the same cursor.
    c.clearScope();
    c.setOrder(0);
    if (count == 0)
        return QString();
    return QStringLiteral("금일(") + today + QStringLiteral(") 처리 예정 : ") + QString::number(count)
           + QStringLiteral(" 건\r\r") + lines;
}

bool TFormGWTelMain::previewKeyRelease(QKeyEvent *event)
{
    // Handled only without Shift, Ctrl or Alt and only while browsing; other releases go on to
    // RecordForm.
    if (isBrowsing() && event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F9:
            RunAction([this] { statusCommand(); });
            return true;
        case Qt::Key_F6:
            RunAction([this] { sortCommand(); });
            return true;
        case Qt::Key_F10:
            RunAction([this] { printCommand(); });
            return true;
        default:
            break;
        }
    }
    return RecordForm::previewKeyRelease(event);
}

} // namespace gw
