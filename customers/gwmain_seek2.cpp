/*
 * Searches customers for the delivery edition by name, phone, building and address, or notes. Each
 * route in search() yields record numbers, from a condition or from the shared PhoneKeyRecords,
 * and tryRecords passes them to the base dialog together with a function that reads one row. Rows
 * are read by moving the cursor of the dialog's own table.
 */
#include "customers/gwmain_seek2.h"

#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
#include "customers/gwmain_seek.h"
#include "customers/gwmain_seek_conditions.h"
#include "data/tables_customer.h"
#include "data/text_conditions.h"
#include "foundation/list_form.h"

#include <QTableWidget>

namespace gw {

namespace {

// The order matches the case numbers in search(), counted from 0; the notes item is the one its
// default branch handles.
const QStringList &items()
{
    static const QStringList l = {QStringLiteral("1. 고객성명"), QStringLiteral("2. 휴대폰+전화번호(F/4)"),
                                  QStringLiteral("3. 동호수+주소(%)"), QStringLiteral("4. 비고란/메모(시간소요)")};
    return l;
}

// Eleven headings, in step with kColumnFields below.
const QStringList &columns()
{
    static const QStringList l = {QStringLiteral("관리번호"), QStringLiteral("접수일자"), QStringLiteral("고객성명"),
                                  QStringLiteral("자택전화"), QStringLiteral("자택전화2"), QStringLiteral("휴대폰"),
                                  QStringLiteral("동호수"), QStringLiteral("주소"), QStringLiteral("출고일자"),
                                  QStringLiteral("누적점수"), QStringLiteral("기념일")};
    return l;
}

// "주소" shows GWM32, the address this edition keeps (GWM23 is filled only
// from a call).
const char *const kColumnFields[] = {"GWM05", "GWM07", "GWM01", "GWM34", "GWM34B", "GWM12",
                                     "GWM33", "GWM32", "GWM70", "GWM56", "GWM51"};

} // namespace

TFormGWMainSeek2::TFormGWMainSeek2(QWidget *parent)
    : SearchDialog(QStringLiteral("FormGWMainSeek2"), QStringLiteral("빠른검색"), items(), columns(), parent)
{
    // "동호수" and "주소" as wide as the list shows them.
    grid()->setColumnWidth(6, ListForm::charsWidth(grid(), 28));
    // Columns count from 0: 6 is GWM33 and 7 is GWM32 in kColumnFields, so moving a field there
    // means changing these numbers.
    grid()->setColumnWidth(7, ListForm::charsWidth(grid(), 20));
    setOwnTable(m_table, OpenCustomerTable);
    setPresetName(&NameToList, true);
}

TFormGWMainSeek2::~TFormGWMainSeek2() = default;

bool TFormGWMainSeek2::tryCondition(const gwdb::Condition &condition)
{
    return tryRecords(MatchingRecords(m_table, condition));
}

bool TFormGWMainSeek2::tryRecords(const QList<quint32> &recnos)
{
    // Each row moves the table's cursor to its record, so code using that cursor afterwards cannot
    // count on its old position.
    return chooseOrList(recnos, [this](quint32 recno) {
        gwdb::Cursor &c = m_table.cursor();
        c.go(recno);
        QStringList values;
        for (const char *f : kColumnFields) {
            // GWM56 is read as an integer and formatted as an amount; the other fields are shown
            // as decoded text.
            if (qstrcmp(f, "GWM56") == 0)
                values << FormatAmount(QStringLiteral("#,###,###0"), c.integer(f));
            else
                values << cp949::decode(c.paddedText(f));
        }
        return values;
    }, NameToList.isEmpty());
}

void TFormGWMainSeek2::search(int item, const QString &s)
{
    m_table.cursor().clearFilter();
    bool found = false;
    switch (item) {
    case 0:
        // A preset name is compared with GWM01 only; a typed one may also match the class or the
        // company.
        found = tryCondition(NameToList.isEmpty() ? NameClassCompanyCondition(s) : NamesakeCondition(s));
        break;
    case 1: {
        // Separators are dropped before the length is judged: 12-34 counts as four digits and
        // searches the tails, while 010-1234 becomes 0101234 and searches the beginnings of full
        // keys.
        const QString digits = KeepDigits(s);
        if (digits.isEmpty()) {
            // Without digits every key would match.
            showMessage(QStringLiteral("전화번호(숫자)를 입력하세요"));
            return;
        }
        found = tryRecords(PhoneKeyRecords(m_table, digits.size() == 4, digits));
        break;
    }
    case 2:
        found = tryCondition(AddressCondition(s));
        break;
    default:
        // Looks for the text inside GWM88 and leaves out deleted records.
        found = tryCondition(TextContainedIn(s, "GWM88") && gwdb::Condition::notDeleted());
        break;
    }
    if (!found)
        showNotFound();
}

} // namespace gw
