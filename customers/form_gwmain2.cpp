/*
 * Shows the delivery edition's customer card with the customer's archived calls beside it, and
 * holds the values of fields the card has no place for. openTables looks up the column numbers of
 * those carried fields once, and ShowRecord uses them on each redraw to refill m_carried and
 * m_carriedAmounts from the record image. ClearForNewRecord empties both, so a new customer
 * inherits nothing from the one shown before. The sort item is read before the tables open,
 * because openTables derives the index order from it, and it is written back on closing.
 */
#include "customers/form_gwmain2.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "customers/gwmain_keys2.h"
#include "data/customer_keys.h"
#include "data/tables_call_log.h"
#include "data/tables_customer.h"
#include "data/tables_support.h"
#include "engine/field.h"
#include "engine/table.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QItemSelectionModel>
#include <QTableWidget>

namespace gw {

namespace {

const QString kNotesPlaceholder = QStringLiteral(" 요구사항/사고내용");

QString decode(const QByteArray &bytes)
{
    return cp949::decode(bytes);
}

// The carried fields shown as stored; the others lose their trailing blanks.
const char *const kCarriedAsStored[] = {"GWM19", "GWM06", "GWM03", "GWM50", "GWM52", "GWM31", "GWM21", "GWM28"};
// A name belongs in one of the two lists only: ShowRecord stores the texts by name in list order,
// so a name in both would end up trimmed.
const char *const kCarriedTrimmed[] = {"GWM04", "GWM02", "GWM09", "GWM08", "GWM20", "GWM14", "GWM18", "GWM35",
                                       "GWM23", "GWM22", "GWM24", "GWM25", "GWM26", "GWM27", "GWM27B"};

CardRules editionRules()
{
    CardRules rules;
    rules.notesPlaceholder = kNotesPlaceholder;
    rules.warnLabel = QStringLiteral("LabelWarning");
    rules.blankEntry = QString();
    // Only the home address shows, without its zip (which is carried).
    rules.homeAddress = {QString(), QStringLiteral("xEdit32"), QStringLiteral("xEdit33")};
    return rules;
}

QString gwMain2IniPath()
{
    return JoinPath(EnsureFolder(ProgramFolder(), QStringLiteral("LOG")), QStringLiteral("GWMAIN2.INI"));
}

} // namespace

TFormGWMain2::TFormGWMain2(QWidget *parent) : CustomerCardForm(QStringLiteral("FormGWMain2"), editionRules(), parent)
{
    setObjectName(QStringLiteral("FormGWMain2"));
    setWindowTitle(QStringLiteral("개인정보 자료관리"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    buildLayout();
    restorePosition(100, 0, true);

    connectCardCommands();
    connectClick("SpeedButtonLST", [this] { cashBookClick(); });
    connectClick("SpeedButtonBPTEL", [this] { openConsultations(QStringLiteral("고객 전화상담 현황")); });
    connectClick("Button07", [this] { pickDate(edit("xEdit07")); });
    connectClick("Button70", [this] { pickDate(edit("xEdit70")); });
    setMode(Mode::Browse);
}

TFormGWMain2::~TFormGWMain2()
{
    closeTables();
}

void TFormGWMain2::openTables()
{
    if (m_gwm.isOpen())
        return;
    OpenCustomerTable(m_gwm);
    // The tables can be opened again after a close, and without this the list would grow by 25
    // entries each time. The numbers also belong to the table as it is open now.
    m_carriedFields.clear();
    // The last two values of each entry are trimmed and amount. A field missing from the table
    // throws here, at opening, and not in the middle of a later move.
    for (const char *f : kCarriedAsStored)
        m_carriedFields.push_back({f, m_gwm.table().fieldIndexOrThrow(QString::fromLatin1(f)), false, false});
    for (const char *f : kCarriedTrimmed)
        m_carriedFields.push_back({f, m_gwm.table().fieldIndexOrThrow(QString::fromLatin1(f)), true, false});
    for (const char *f : {"GWM55", "GWM57"})
        m_carriedFields.push_back({f, m_gwm.table().fieldIndexOrThrow(QString::fromLatin1(f)), false, true});
    // Item 2 gives order 3, and the remembered -1 gives 0, the natural order.
    m_gwm.cursor().setOrder(m_sortItem >= 0 ? m_sortItem + 1 : 0);
    m_gwm.cursor().last();
    OpenCustomerTable(m_scope);
    OpenCallLogTable(m_cidlog);
    m_cidlog.cursor().setOrder(0);
    OpenEventLog(m_event);
    // The archive's opener builds its index when it is missing.
    OpenCallArchiveTable(m_calls);
    // Has to come after the archive is open, because ShowRecord ends in showCalls, which searches
    // m_calls.
    ShowRecord();
}

void TFormGWMain2::closeTables()
{
    m_calls.close();
    m_gwm.close();
    m_scope.close();
    m_cidlog.close();
    m_event.close();
}

void TFormGWMain2::readSortOrder()
{
    const int item = IniFile(gwMain2IniPath()).readInteger(QStringLiteral("SET"), QStringLiteral("SORTORD"), 2);
    // A missing SORTORD reads as 2, but a stored 15 becomes -1 and means the natural order, not
    // the default.
    m_sortItem = item >= 0 && item <= 14 ? item : -1;
}

void TFormGWMain2::writeSortOrder()
{
    // -1 is written as it is, and readSortOrder turns it into -1 again, so the natural order
    // survives a restart.
    IniFile(gwMain2IniPath()).writeInteger(QStringLiteral("SET"), QStringLiteral("SORTORD"), m_sortItem);
}

void TFormGWMain2::firstShow()
{
    // With the tables open, m_sortItem describes the order in use. Reading it again would make the
    // two disagree, since openTables returns early and would not apply the new item.
    if (!m_gwm.isOpen())
        readSortOrder();
    setMode(Mode::Browse);
    openTables();
}

void TFormGWMain2::closeEvent(QCloseEvent *event)
{
    // The base handler runs while the tables are still open; the position and sort item are stored
    // after it.
    RecordForm::closeEvent(event);
    RunAction([this] {
        savePosition();
        writeSortOrder();
        closeTables();
    });
}

void TFormGWMain2::ShowRecord()
{
    if (!m_gwm.isOpen())
        return;
    const CardValues v = beginShowRecord();
    const bool has = v.has();
    setText("xEdit01", v.trimmed("GWM01"));
    setText("xEdit34", v.trimmed("GWM34"));
    setText("xEdit34B", v.trimmed("GWM34B"));
    setText("xEdit12", v.stored("GWM12"));
    check("CheckBox80")->setChecked(v.logical("GWM80"));
    setText("xEdit33", v.trimmed("GWM33"));
    setText("xEdit32", v.trimmed("GWM32"));
    setText("xEdit70", v.stored("GWM70"));
    // Without a record the edit is left empty, so that it does not look like a stored 0.
    setText("xEdit56", has ? QString::number(v.integer("GWM56")) : QString());
    setText("xEdit51", v.stored("GWM51"));
    setText("xEdit10", v.memo("GWM10"));
    setText("xEdit15", v.memo("GWM15"));
    setText("xEdit41", v.memo("GWM41"));
    setText("xEdit43", v.memo("GWM43"));
    showNotesAndDm(v);

    // The carried fields straight from the record image, by the field
    // numbers taken when the table opened (a move reads some twenty of them).
    m_carried.clear();
    m_carriedAmounts.clear();
    const gwdb::Table &table = m_gwm.table();
    // The image must belong to the record the card shows, so the cursor may not move between
    // beginShowRecord and the end of this loop.
    const QByteArray &image = m_gwm.cursor().record();
    for (const CarriedField &f : m_carriedFields) {
        const gwdb::Field &field = table.field(f.index);
        // Amounts go into their own hash as integers and skip the text decoding. Without a record
        // they are entered as 0.
        if (f.amount) {
            m_carriedAmounts.insert(f.name, has ? gwdb::fieldcodec::integer(field, image.constData()) : 0);
            continue;
        }
        QString text;
        if (has) {
            const QByteArrayView raw = gwdb::fieldcodec::raw(field, image.constData());
            text = decode(raw.toByteArray());
        }
        // A field holding "AB" and three blanks keeps all five characters when carried as stored,
        // and becomes "AB" when trimmed. Without a record the name is still entered, with an empty
        // text.
        m_carried.insert(f.name, f.trimmed ? TrimRight(text) : text);
    }

    showCalls();
    updateCounter();
}

void TFormGWMain2::showCalls()
{
    gwdb::Cursor &c = m_gwm.cursor();
    QList<ArchivedCall> found;
    // Record number 0 or end of file means there is no current customer. The list then stays empty
    // and the grid drops to no rows, instead of keeping the last customer's calls.
    if (c.recno() != 0 && !c.eof()) {
        const QStringList keys = {decode(c.text("CID34")), decode(c.text("CID34B")), decode(c.text("CID12"))};
        found = CustomerCalls(m_calls, keys);
    }
    // The grid keeps its rows and items from move to move: only the count
    // and the texts that differ change, so a move does not lay the grid out
    // again unless its row count changed.
    const int rows = int(found.size());
    // Going from five rows to three deletes the items of the last two. Going from three to five
    // adds rows without items, which is why the loop checks for null.
    if (m_callGrid->rowCount() != rows)
        m_callGrid->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        const QString texts[] = {found[row].date, found[row].time};
        for (int column = 0; column < 2; ++column) {
            QTableWidgetItem *item = m_callGrid->item(row, column);
            if (!item)
                m_callGrid->setItem(row, column, new QTableWidgetItem(texts[column]));
            else if (item->text() != texts[column])
                item->setText(texts[column]);
        }
    }
    // An empty grid has no cell to select, as rows - 1 would be -1.
    if (rows > 0) {
        // The newest archived call is the last row.
        if (m_callGrid->currentRow() != rows - 1 || m_callGrid->currentColumn() != 0
            || !m_callGrid->selectionModel()->isRowSelected(rows - 1))
            m_callGrid->setCurrentCell(rows - 1, 0);
        // Done even when the current cell did not change, since the user may have scrolled away
        // from the last row.
        m_callGrid->scrollToBottom();
    }
}

void TFormGWMain2::ClearForNewRecord()
{
    // Carried values are written back on saving, so those of the customer last shown must not
    // remain for the new one.
    m_carried.clear();
    m_carriedAmounts.clear();
    clearCard();
    // Copied after clearCard, so it takes what clearCard left in xEdit07 and not the previous
    // customer's date.
    edit("xEdit70")->SetText(edit("xEdit07")->Text());
    edit("xEdit56")->SetText(QStringLiteral("0"));
}

void TFormGWMain2::setDmTarget(int target)
{
    // Values outside 0 to 3, such as -1 or 4, count as 0, so dmTarget stays in that range.
    m_dm = target >= 0 && target <= 3 ? target : 0;
}

bool TFormGWMain2::previewKeyPress(QKeyEvent *key)
{
    // Enter goes on from the SMS-exclusion box as from the fields.
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Applies to whichever check box has the key, and only while editing. Returning true ends the
    // handling here, so the base class does not act on the same Enter again.
    if (enter && isEditing() && qobject_cast<QCheckBox *>(keyTarget())) {
        focusNextChild();
        return true;
    }
    return CustomerCardForm::previewKeyPress(key);
}

bool TFormGWMain2::previewKeyRelease(QKeyEvent *event)
{
    // Returns before RecordForm sees the key, so its own F8 handling cannot run. False reports the
    // key as not handled.
    if (event->key() == Qt::Key_F8)
        return false;
    return RecordForm::previewKeyRelease(event);
}

TFormGWMain2 *FormGWMain2()
{
    // The QPointer is cleared if the form is deleted, and the next call then creates a new one.
    static QPointer<TFormGWMain2> form;
    if (!form)
        form = new TFormGWMain2;
    return form;
}

void RegisterCustomerForm2()
{
    // Builds the form at once, though its constructor opens no table.
    RegisterCustomerFormService(FormGWMain2());
}

} // namespace gw
