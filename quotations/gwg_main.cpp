/*
 * Runs the quotation register: a list form over the quotation table, with a line table opened
 * beside it for the entry form and the print. Buttons and function keys lead to the same command
 * methods. Entry, delete and print check the user's right before they go on, and work on the
 * record that currentKey() finds under the grid's current row. Entry and delete reload the list
 * afterwards.
 */
#include "quotations/gwg_main.h"

#include "quotations/gwg_main_form.h"
#include "quotations/gwg_main_seek.h"
#include "quotations/gwg_main_set.h"
#include "quotations/gwg_prt1.h"
#include "quotations/gwg_quote.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/text_routines.h"
#include "data/query_routines.h"
#include "data/tables_accounts.h"
#include "engine/condition.h"
#include "foundation/record_form.h"

#include <QKeyEvent>
#include <QTableView>

namespace gw {

namespace {

ListForm::Setup quoteSetup()
{
    ListForm::Setup s;
    s.name = QStringLiteral("FormGWGMain");
    s.caption = QStringLiteral("견적서 관리");
    s.defaultOrder = 1;
    s.opener = OpenQuoteTable;
    return s;
}

// Folds a memo into one grid line: LF becomes a space and CR is dropped, so "a", CR, LF, "b" shows
// as "a b". It decodes first, so the replacements work on characters and not on CP949 bytes.
QString memoText(const gwdb::Cursor &c, const char *field)
{
    return cp949::decode(c.memo(field)).replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
}

} // namespace

TFormGWGMain::TFormGWGMain(QWidget *parent) : ListForm(quoteSetup(), parent)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The register has no selection: a double click edits.
    disconnect(grid(), &QTableView::doubleClicked, this, nullptr);
    addButton("SpeedButtonAdd", QStringLiteral("신규입력[F2]"), QString(), [this] { entryCommand(QStringLiteral("ADD")); });
    addButton("SpeedButtonCopy", QStringLiteral("복사입력[F12]"), QString(), [this] { entryCommand(QStringLiteral("COPY")); });
    addButton("SpeedButtonRep", QStringLiteral("수정[F3]"), QStringLiteral("자료를 수정합니다"),
              [this] { entryCommand(QStringLiteral("EDIT")); });
    addButton("SpeedButtonDel", QStringLiteral("삭제[F4]"), QStringLiteral("자료를 삭제합니다"), [this] { deleteCommand(); });
    addButton("SpeedButtonSeek", QStringLiteral("검색[F5]"), QStringLiteral("자료를 검색합니다"), [this] { searchCommand(); });
    addButton("SpeedButtonPrt", QStringLiteral("견적서인쇄[F6]"), QString(), [this] { printCommand(); });
    addButton("SpeedButtonSet", QStringLiteral("환경설정"), QString(), [this] { settingsCommand(); });
}

TFormGWGMain::~TFormGWGMain() = default;

QList<CursorGridModel::Column> TFormGWGMain::gridColumns() const
{
    return {
        {"GWG01", QStringLiteral("관리번호")},
        {"GWG02", QStringLiteral("견적일자")},
        {"GWG04", QStringLiteral("거래처명(수신)")},
        {"GWG05", QStringLiteral("담당자")},
        {"GWG10", QStringLiteral("견적금액"),
         [](const gwdb::Cursor &c) { return FormatAmount(QStringLiteral("###,###,###,###0"), c.integer("GWG10")); }},
        {"GWG77", QStringLiteral("제목"), [](const gwdb::Cursor &c) { return memoText(c, "GWG77"); }},
        {"GWG88", QStringLiteral("참고사항"), [](const gwdb::Cursor &c) { return memoText(c, "GWG88"); }},
    };
}

void TFormGWGMain::afterOpen()
{
    OpenQuoteLineTable(m_lines);
}

void TFormGWGMain::beforeClose()
{
    m_lines.close();
}

// Moves the shared table cursor to the grid's current record and returns its key, or an empty
// string when there is no current record. The text comes padded, so callers trim it before they
// test for a blank key. The move is a side effect that deleteCommand() relies on.
QString TFormGWGMain::currentKey()
{
    const quint32 recno = currentRecNo();
    if (recno == 0)
        return {};
    gwdb::Cursor &c = scopeTable().cursor();
    c.go(recno);
    return cp949::decode(c.paddedText("GWG01"));
}

bool TFormGWGMain::commandKey(int key)
{
    switch (key) {
    case Qt::Key_F2:
        entryCommand(QStringLiteral("ADD"));
        return true;
    case Qt::Key_F12:
        entryCommand(QStringLiteral("COPY"));
        return true;
    case Qt::Key_F3:
        entryCommand(QStringLiteral("EDIT"));
        return true;
    case Qt::Key_F4:
        deleteCommand();
        return true;
    case Qt::Key_F5:
        searchCommand();
        return true;
    case Qt::Key_F6:
        printCommand();
        return true;
    // Reported as handled although nothing is done.
    case Qt::Key_Right:
        return true;
    default:
        return false;
    }
}

bool TFormGWGMain::previewKeyPress(QKeyEvent *event)
{
    // No selection here: Enter and Space on the grid do nothing.
    const int key = event->key();
    // Swallowed only while the grid is the key's target; for other targets the base class decides.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && keyTarget() == grid())
        return true;
    return ListForm::previewKeyPress(event);
}

void TFormGWGMain::entryCommand(const QString &mode)
{
    // Only ADD may go on without a key; COPY and EDIT need a current record and otherwise end here
    // without a message.
    const QString key = mode == QLatin1String("ADD") ? QString() : currentKey();
    if (mode != QLatin1String("ADD") && key.trimmed().isEmpty())
        return;
    // A copy creates a new quotation, so it asks for the ADD right; only EDIT asks for REP.
    if (!RecordForm::checkRight(mode == QLatin1String("EDIT") ? QStringLiteral("REP") : QStringLiteral("ADD")))
        return;
    if (!key.isEmpty())
        SeekKey(scopeTable(), QStringLiteral("GWG01"), key, true);
    // The form borrows both tables by pointer and reads these members on its first show, so they
    // must all be set before execDialog.
    TFormGWGMainForm form(this);
    form.QuoteTable = &scopeTable();
    form.LineTable = &m_lines;
    form.Mode = mode;
    form.QuoteKey = key;
    prompts().execDialog(&form);
    // The reload comes before goRecord, so that a quotation just added is in the list when its row
    // is looked for. SavedRecNo is set by a successful save.
    reloadKeeping();
    if (form.SavedRecNo)
        goRecord(form.SavedRecNo);
    model()->repaintRows();
    grid()->setFocus();
}

void TFormGWGMain::deleteCommand()
{
    const quint32 recno = currentRecNo();
    const QString key = currentKey();
    if (key.trimmed().isEmpty() || !RecordForm::checkRight(QStringLiteral("DEL")))
        return;
    // currentKey() has left the cursor on the record to be deleted, so the question shows that
    // record's own values. The delete itself goes by the record number taken above.
    const gwdb::Cursor &c = scopeTable().cursor();
    const QString question =
        QStringLiteral("순      번 : ") + key.trimmed() + QLatin1Char('\r')
        + QStringLiteral("견적일자 : ") + cp949::decode(c.paddedText("GWG02")) + QLatin1Char('\r')
        + QStringLiteral("거래처명 : ") + TrimRight(cp949::decode(c.paddedText("GWG04"))) + QLatin1Char('\r')
        + QStringLiteral("견적금액 : ") + FormatAmount(QStringLiteral("###,###,###,###0"), c.integer("GWG10")) + QLatin1Char('\r')
        + QLatin1Char('\r') + QStringLiteral("현재 자료(견적품목포함)를 정말로 삭제하겠습니까 ?");
    if (!AskYesNo(question))
        return;
    DeleteQuote(scopeTable(), recno);
    reloadKeeping();
    grid()->setFocus();
}

void TFormGWGMain::searchCommand()
{
    TFormGWGMainSeek seek(this);
    // Both tests are needed: an accepted search without a found record leaves the current row
    // where it is.
    if (prompts().execDialog(&seek) == QDialog::Accepted && seek.FoundRecNo)
        goRecord(seek.FoundRecNo);
    grid()->setFocus();
}

void TFormGWGMain::printCommand()
{
    const QString key = currentKey();
    if (key.trimmed().isEmpty() || !RecordForm::checkRight(QStringLiteral("PRT")))
        return;
    TGWGPrt1 print;
    // Read afresh for each print and not kept in the register.
    print.Values = ReadQuotePrintValues();
    gwdb::Cursor &lines = m_lines.cursor();
    lines.setOrder(0);
    // The print sees only the lines that carry this quotation's key and are marked Y. The key was
    // decoded for display and is encoded back to CP949, because the comparison works on bytes.
    lines.setFilter(gwdb::Condition::compare("LST01", gwdb::CompareOp::Equal, cp949::encode(key))
                    && gwdb::Condition::compare("LST_X", gwdb::CompareOp::Equal, QByteArray("Y")));
    lines.first();
    // Takes the filter off and sets the LST01 order again on every way out, also when Execute
    // throws. The entry form works with the same line table and expects it in that state.
    struct Restore {
        gwdb::Cursor &c;
        ~Restore()
        {
            c.clearFilter();
            c.setOrder(QByteArray("LST01"));
        }
    } restore{lines};
    print.LineTable = &m_lines;
    print.QuoteTable = &scopeTable();
    print.Execute(QStringLiteral("견적서 인쇄"));
    grid()->setFocus();
}

void TFormGWGMain::settingsCommand()
{
    TFormGWGMainSet set(this);
    prompts().execDialog(&set);
}

} // namespace gw
