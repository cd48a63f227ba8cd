/*
 * Finds customers of the customer table, shows their phone slots as radio buttons and writes the
 * caller's number into the chosen slot. prepare opens the table, search fills the grid, and each
 * move in the grid reloads the slot texts and preselects a slot through showSlots. On OK, done
 * hands the found record to storeNumber and closes the dialog only if the write succeeds. The slot
 * index ties it together: the radio button id, the position in m_slots and the result of
 * preselectedSlot are the same number. The second dialog replaces only the slot list, the columns,
 * the last search item and the preselection.
 */
#include "callerid/cid_seek.h"

#include "callerid/caller_match.h"
#include "callerid/cid_settings.h"
#include "core/action.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/session.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "data/customer_keys.h"
#include "data/tables_customer.h"
#include "data/text_conditions.h"
#include "engine/engine_error.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gw {

namespace {

using gwdb::CompareOp;
using gwdb::Condition;

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

// Every phone key of the customer table, full digits and last four.
const char *const kDigitKeys[] = {"CID12", "CID34", "CID34B", "CID27", "CID27B", "CID35", "CID28"};
// The last four digits of the keys above, searched when the operator types exactly four digits.
const char *const kTailKeys[] = {"CID12N", "CID34N", "CID34BN", "CID27N", "CID27BN", "CID35N", "CID28N"};

// Joins the seven keys with OR, so a customer matches when any one phone equals the digits. The
// parameter type fixes the array length at seven: a key added to one list must be added to the
// other, and the length changed here.
Condition anyKey(const char *const (&keys)[7], const QString &digits)
{
    Condition any;
    for (const char *k : keys)
        any |= TextEquals(k, digits);
    return any;
}

// The order matters: preselectedSlot returns positions in this list, with 0 the mobile phone and 6
// the home fax. Reordering the rows means changing that method too.
const QList<CidPhoneSlot> kSlots = {
    {"핸드폰", "GWM12", "CID12", "CID12N"},    {"회사(1)", "GWM27", "CID27", "CID27N"},
    {"회사(2)", "GWM27B", "CID27B", "CID27BN"}, {"자택(1)", "GWM34", "CID34", "CID34N"},
    {"자택(2)", "GWM34B", "CID34B", "CID34BN"}, {"회사Fax", "GWM28", "CID28", "CID28N"},
    {"자택Fax", "GWM35", "CID35", "CID35N"},
};

// Here the mobile phone is at position 2, not 0, so TFormGWMainSeekCID2 needs its own
// preselectedSlot.
const QList<CidPhoneSlot> kSlots2 = {
    {"자택(1)", "GWM34", "CID34", "CID34N"},
    {"자택(2)", "GWM34B", "CID34B", "CID34BN"},
    {"핸드폰", "GWM12", "CID12", "CID12N"},
};

QStringList texts(std::initializer_list<const char *> list)
{
    QStringList l;
    for (const char *s : list)
        l << u(s);
    return l;
}

QString caption() { return u("빠른검색 - 선택한 고객의 지정번호에 발신번호를 저장합니다"); }

// A key holding only blanks counts as empty.
bool keyEmpty(const gwdb::Cursor &c, const char *key) { return c.text(key).trimmed().isEmpty(); }

} // namespace

// The headings pair by position with the twelve fields of columnFields; a column added to one must
// be added to the other at the same place.
TFormGWMainSeekCID::TFormGWMainSeekCID(QWidget *parent)
    : TFormGWMainSeekCID(QStringLiteral("FormGWMainSeekCID"),
                         texts({"1. 고객성명+분류+직장상호(%)", "2. 휴대폰+전화/팩스번호(%)",
                                "3. 자택주소+직장주소(%)", "4. 주민등록번호", "5. 관리번호",
                                "6. 회원번호"}),
                         texts({"관리번호", "고객성명", "직장상호", "고객분류", "코드", "회원번호",
                                "구분일자", "휴대폰", "직장전화", "자택전화", "직장주소",
                                "자택주소"}),
                         kSlots, parent)
{
}

TFormGWMainSeekCID::TFormGWMainSeekCID(const QString &name, const QStringList &items,
                                       const QStringList &columns, QList<CidPhoneSlot> phoneSlots,
                                       QWidget *parent)
    : SearchDialog(name, caption(), items, columns, parent), m_slots(std::move(phoneSlots))
{
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
    // Relies on the base dialog having already created its OK button under this object name.
    findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->setText(u("번호저장[F12]"));
    m_slotBox = new QGroupBox(u("현재 고객 전화번호 목록"), this);
    m_slotBox->setObjectName(QStringLiteral("RadioGroupPhone"));
    auto *slotLayout = new QGridLayout(m_slotBox);
    m_slotGroup = new QButtonGroup(this);
    // Seven slots give rows of four and three, while three slots fit in one row. With four per
    // row, slot 5 lands in row 1, column 1.
    const int perRow = m_slots.size() > 3 ? 4 : 3;
    for (int i = 0; i < m_slots.size(); ++i) {
        auto *radio = new QRadioButton(u(m_slots.at(i).emptyName), m_slotBox);
        radio->setObjectName(QStringLiteral("RadioGroupPhoneItem%1").arg(i + 1));
        // The id is the slot's index, which chosenSlot returns and storeNumber uses to look up the
        // field names.
        m_slotGroup->addButton(radio, i);
        slotLayout->addWidget(radio, i / perRow, i % perRow);
    }
    layout()->addWidget(m_slotBox);
    m_slotBox->hide();
    // The slot list follows the grid: shown with it, refreshed on each move.
    grid()->installEventFilter(this);
    // The row is negative when the grid has no current cell, for example after it is emptied;
    // there is no record to show then. Otherwise column 0 carries the record number in its user
    // data.
    connect(grid(), &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0)
            showSlots(grid()->item(row, 0)->data(Qt::UserRole).toUInt());
    });
    RestoreFormPosition(this, objectName(), 300, 40, false);
}

TFormGWMainSeekCID::~TFormGWMainSeekCID() = default;

// Returns -1 while no button is checked, which storeNumber refuses.
int TFormGWMainSeekCID::chosenSlot() const { return m_slotGroup->checkedId(); }

// Only watches the grid's visibility; the event is always passed on to the base dialog. The height
// is raised when the grid appears and is not reduced here when it hides.
bool TFormGWMainSeekCID::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid() && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        m_slotBox->setVisible(event->type() == QEvent::Show);
        if (event->type() == QEvent::Show)
            resize(width(), kExpandedHeight);
    }
    return SearchDialog::eventFilter(watched, event);
}

void TFormGWMainSeekCID::prepare()
{
    // done closes the table, so a dialog that is used again reopens it here.
    if (!m_table.isOpen()) {
        try {
            OpenCustomerTable(m_table);
        } catch (const gwdb::EngineError &) {
            ShowCurrentException();   // a wait the user gave up says nothing more
            // The base preparation is skipped, and search returns at once while the table is
            // closed.
            return;
        }
    }
    SearchDialog::prepare();
}

QList<const char *> TFormGWMainSeekCID::columnFields() const
{
    return {"GWM05", "GWM01", "GWM24", "GWM04", "GWM06", "GWM19",
            "GWM07", "GWM12", "GWM27", "GWM34", "GWM22", "GWM33"};
}

Condition TFormGWMainSeekCID::extraCondition(int item, const QString &x) const
{
    switch (item) {
    case 3: return TextEquals("GWM08", x);
    // The code is compared right-aligned in ten characters: "123" is searched as seven blanks
    // followed by "123".
    case 4: return TextEquals("GWM05", PadLeftWith(x, 10, QLatin1Char(' ')));
    // Reached by item 5, the member number; search handles items 0 to 2 itself.
    default: return TextEquals("GWM19", x);
    }
}

void TFormGWMainSeekCID::search(int item, const QString &x)
{
    if (!m_table.isOpen())
        return;
    Condition condition;
    if (item == 0) {
        condition = TextEquals("GWM01", x) || TextEquals("GWM04", x) || TextEquals("GWM24", x)
                    || TextContainedIn(x, "GWM24");
    } else if (item == 1) {
        // Punctuation is dropped before the length is tested: "010-1234-5678" becomes eleven
        // digits and is compared with the full keys, while "5678" is compared with the last-four
        // keys.
        const QString digits = KeepDigits(x);
        condition = digits.size() == 4 ? anyKey(kTailKeys, digits) : anyKey(kDigitKeys, digits);
    } else if (item == 2) {
        condition = TextContainedIn(x, "GWM66");
    } else {
        condition = extraCondition(item, x);
    }
    gwdb::Cursor &c = m_table.cursor();
    c.setOrder(0);
    // Deleted records are excluded here, for every search item alike.
    c.setFilter(condition && Condition::notDeleted());
    clearList();
    qint64 count = 0;
    const QList<const char *> fields = columnFields();
    for (bool ok = c.first(); ok; ok = c.next()) {
        QStringList values;
        for (const char *f : fields)
            values << cp949::decode(c.paddedText(f));
        // The record number travels with the row, so that showSlots can find the customer again
        // from the grid.
        addRow(c.recno(), values);
        ++count;
    }
    // The filter is removed before the count is examined, so neither outcome leaves it on the
    // table's cursor.
    c.clearFilter();
    if (count == 0) {
        showMessage(u("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
        return;
    }
    showList(count);
    // Called directly so that the slots match the current row even if filling the list signalled
    // no cell change.
    if (grid()->currentRow() >= 0)
        showSlots(grid()->item(grid()->currentRow(), 0)->data(Qt::UserRole).toUInt());
}

// A caller starting with 01, the Korean mobile prefix, gets the mobile slot if that is empty. Any
// other case takes the first empty slot from 1 to 5, so a caller such as 02... is not offered an
// empty mobile slot.
int TFormGWMainSeekCID::preselectedSlot(const gwdb::Cursor &c) const
{
    if (keyEmpty(c, "CID12") && CallerNumber.left(2) == QLatin1String("01"))
        return 0;
    for (int slot = 1; slot <= 5; ++slot)
        if (keyEmpty(c, m_slots.at(slot).digits))
            return slot;
    // The last slot is the fallback whether or not it is filled; saving then replaces the number
    // in it.
    return 6;
}

void TFormGWMainSeekCID::showSlots(quint32 recno)
{
    // A separate cursor, so that looking at one customer does not move the cursor search works
    // with.
    gwdb::Cursor c(m_table.table(), nullptr);
    if (!c.go(recno))
        return;
    for (int i = 0; i < m_slots.size(); ++i) {
        const QString digits = cp949::decode(c.text(m_slots.at(i).digits)).trimmed();
        m_slotGroup->button(i)->setText(digits.isEmpty() ? u(m_slots.at(i).emptyName)
                                                         : FormatPhoneNumber(digits));
    }
    // Runs on every move, so a slot picked by hand for the previous customer is not carried over.
    m_slotGroup->button(preselectedSlot(c))->setChecked(true);
}

// Returns false without writing when no record or no slot is chosen. CallerNumber itself is
// reduced to digits, so callers see it in that form afterwards.
bool TFormGWMainSeekCID::storeNumber(quint32 recno)
{
    const int slotIndex = chosenSlot();
    if (recno == 0 || slotIndex < 0)
        return false;
    const CidPhoneSlot &slot = m_slots.at(slotIndex);
    CallerNumber = KeepDigits(CallerNumber);
    const QString formatted = FormatPhoneNumber(CallerNumber);
    gwdb::Table &t = m_table.table();
    try {
        // One write under the customer's lock: a failure stores nothing.
        t.editRecord(recno, [&] {
            // Converts to CP949 for the table. For 01012345678 the three calls below store the
            // formatted number, all eleven digits and "5678"; a number under four digits gets an
            // empty last-four key.
            auto set = [&](const char *field, const QString &value) {
                t.setText(t.fieldIndexOrThrow(QString::fromLatin1(field)), cp949::encode(value));
            };
            set(slot.phone, formatted);
            set(slot.digits, CallerNumber);
            set(slot.tail, CallerNumber.size() >= 4 ? TakeRight(CallerNumber, 4) : QString());
            // The phone search text follows the phones, as the customer form
            // keeps it on save, so the quick search finds the new number.
            auto stored = [&](const char *field) {
                // Reads from the record being edited, so these calls must stay after the three
                // that set the chosen slot.
                return cp949::decode(t.text(t.fieldIndexOrThrow(QString::fromLatin1(field))));
            };
            set("GWM65", PhoneSearchText(stored("GWM12"), stored("GWM34"), stored("GWM27"),
                                         stored("GWM34B"), stored("GWM27B"), stored("GWM28"),
                                         stored("GWM35")));
        });
    } catch (const gwdb::EngineError &) {
        ShowCurrentException();   // a wait the user gave up says nothing more
        return false;
    }
    // The results are read from the record after the write, so the summary is built with the new
    // number in place.
    gwdb::Cursor c(t, nullptr);
    c.go(recno);
    CidSettings settings;
    // Needed for the summary layout; loading also renews the customer field captions held in the
    // session.
    LoadCidSettings(settings);
    CustomerCode = cp949::decode(c.paddedText("GWM05"));
    CustomerSummary = BuildCustomerSummary(c, session().edition, settings.summaryLayout);
    CustomerRecNo = recno;
    return true;
}

void TFormGWMainSeekCID::done(int result)
{
    // A failed store leaves the dialog and its table open, so the operator can choose again or
    // cancel. Cancelling skips the store.
    if (result == QDialog::Accepted && !storeNumber(FoundRecNo))
        return;
    m_table.close();
    SaveFormPosition(this, objectName());
    SearchDialog::done(result);
}

// --- the delivery edition's dialog ---------------------------------------------

TFormGWMainSeekCID2::TFormGWMainSeekCID2(QWidget *parent)
    : TFormGWMainSeekCID(QStringLiteral("FormGWMainSeekCID2"),
                         texts({"1. 고객성명", "2. 휴대폰+전화번호(F/4)", "3. 동호수+주소(%)",
                                "4. 비고란/메모(시간소요)"}),
                         texts({"관리번호", "등록일자", "고객성명", "자택전화1", "자택전화2",
                                "휴대폰", "동호수", "주소", "출고일자", "누적점수", "기념일"}),
                         kSlots2, parent)
{
}

// Eleven fields, in the order of the headings given to the constructor.
QList<const char *> TFormGWMainSeekCID2::columnFields() const
{
    return {"GWM05", "GWM07", "GWM01", "GWM34", "GWM34B", "GWM12",
            "GWM33", "GWM23", "GWM70", "GWM56", "GWM51"};
}

Condition TFormGWMainSeekCID2::extraCondition(int, const QString &x) const
{
    // Only item 3, the remarks search, gets here, so the item number is not needed.
    return TextContainedIn(x, "GWM88");
}

// Positions refer to kSlots2. The second home phone is returned when the first is filled, even if
// it holds a number itself.
int TFormGWMainSeekCID2::preselectedSlot(const gwdb::Cursor &c) const
{
    if (keyEmpty(c, "CID12") && CallerNumber.startsWith(QLatin1String("01")))
        return 2;
    return keyEmpty(c, "CID34") ? 0 : 1;
}

} // namespace gw
