/*
 * Finds reservations by a search text within a reception period, and switches the order of the
 * reservation list. The search dialog's constructor adds two date edits to the base dialog;
 * search() reads them, adds the condition for the chosen item and runs it on a cursor of its own.
 * The number of hits then decides between a message, an immediate choice and a list to pick from.
 * The sort dialog maps its two items to order names and back.
 */
#include "reservations/gwr_main_seek.h"

#include "core/clock.h"
#include "core/cp949.h"
#include "core/text_routines.h"
#include "data/table_framework.h"
#include "engine/condition.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/txedit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace gw {

using gwdb::CompareOp;
using gwdb::Condition;

namespace {

Condition anyEqual(std::initializer_list<const char *> fields, const QByteArray &value)
{
    Condition c;
    for (const char *f : fields)
        c |= Condition::compare(f, CompareOp::Equal, value);
    return c;
}

} // namespace

TFormGWRMainSeek::TFormGWRMainSeek(DataTable &table, QWidget *parent)
    : SearchDialog(QStringLiteral("FormGWRMainSeek"), QStringLiteral("빠른검색"),
                   {QStringLiteral("1.고객명(#)"), QStringLiteral("2.차량번호(%)"), QStringLiteral("3.전화번호(%)"),
                    QStringLiteral("4.참고사항(%)")},
                   {QStringLiteral("접수일자"), QStringLiteral("시간"), QStringLiteral("예약일자"), QStringLiteral("시간"),
                    QStringLiteral("고객성명"), QStringLiteral("차량번호"), QStringLiteral("핸드폰"),
                    QStringLiteral("참고사항")},
                   parent),
      m_table(table)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setBlankSearchAllowed(true);
    // SearchDialog has to create a group box with exactly this object name, because the result is
    // used without a null test.
    findChild<QGroupBox *>(QStringLiteral("RadioGroupScope"))->setToolTip(
        QStringLiteral("(#) 부분문자, (%) 중간문자 검색이 가능합니다."));
    auto *period = new QGroupBox(QStringLiteral("접수일자(기간)"), this);
    auto *row = new QHBoxLayout(period);
    m_from = new TxEdit(period);
    m_from->setObjectName(QStringLiteral("xEditDate1"));
    m_to = new TxEdit(period);
    m_to->setObjectName(QStringLiteral("xEditDate2"));
    for (TxEdit *e : {m_from, m_to})
        e->setTextFormat(QStringLiteral("9999.99.99"));
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("~"), period));
    row->addWidget(m_to);
    row->addStretch();
    // The cast relies on the base dialog using a QVBoxLayout; index 1 makes the period its second
    // item.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, period);
    const QDate today = currentDateTime().date();
    m_from->SetText(today.toString(QStringLiteral("yyyy.MM.01")));
    m_to->SetText(today.toString(QStringLiteral("yyyy.MM.dd")));
}

void TFormGWRMainSeek::search(int item, const QString &text)
{
    // Dates are compared as yyyy.MM.dd text, whose text order is also date order, and both end
    // days belong to the period.
    Condition c = Condition::compare("GWR03", CompareOp::GreaterEqual, m_from->Text().toLatin1())
                  && Condition::compare("GWR03", CompareOp::LessEqual, m_to->Text().toLatin1());
    if (!text.isEmpty()) {
        const QByteArray value = cp949::encode(text);
        switch (item) {
        case 1:
            c &= Condition::contains(value, "GWM14");
            break;
        case 2: {
            // Hyphens are dropped first: 010-1234-5678 becomes 11 digits and is compared with
            // CID12, CID34 and CID27, while 5678 gives four and goes to the three fields ending in
            // N.
            const QByteArray digits = cp949::encode(DeleteChar(text, QLatin1Char('-')));
            c &= digits.size() == 4 ? anyEqual({"CID12N", "CID34N", "CID27N"}, digits)
                                    : anyEqual({"CID12", "CID34", "CID27"}, digits);
            break;
        }
        case 3:
            c &= Condition::contains(value, "GWR10");
            break;
        // Item 0, the customer name, lands here: items count from zero although their captions
        // start at 1.
        default:
            c &= Condition::compare("GWR21", CompareOp::Equal, value);
        }
    }
    gwdb::Cursor cursor(m_table.table(), m_table.index());
    cursor.setOrder(0);
    cursor.setFilter(c && Condition::notDeleted());
    // No hit returns before clearList() is reached, and a single hit is chosen without showing a
    // list.
    const qint64 count = cursor.count();
    if (count == 0) {
        showMessage(QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
        return;
    }
    if (count == 1 && cursor.first()) {
        choose(cursor.recno());
        return;
    }
    clearList();
    auto t = [&cursor](const char *f) { return cp949::decode(cursor.text(f)); };
    for (bool ok = cursor.first(); ok; ok = cursor.next()) {
        const QString notes = MemoOneLine(cp949::decode(cursor.memo("GWR10")), QStringLiteral(","));
        // Cells match the constructor's column headings by position, so the reception date and
        // time come before the reservation date and time.
        addRow(cursor.recno(), {t("GWR03"), t("GWR04"), t("GWR01"), t("GWR02"), t("GWR21"), t("GWM14"),
                                t("GWM12"), notes});
    }
    showList(count);
}

TFormGWRMainSort::TFormGWRMainSort(CursorGridModel &list, QWidget *parent)
    : SortDialog(QStringLiteral("FormGWRMainSort"), QStringLiteral("정렬순서"),
                 {QStringLiteral("1.예약일자(시간)"), QStringLiteral("2.접수일자(시간)")}, parent),
      m_list(list)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

void TFormGWRMainSort::applyItem(int item)
{
    m_list.setOrder(item == 1 ? QByteArrayLiteral("GWR03") : QByteArrayLiteral("GWR01"));
}

int TFormGWRMainSort::itemOfCurrentOrder() const
{
    // Inverse of applyItem(): an order name other than GWR03 counts as item 0.
    return m_list.orderName() == "GWR03" ? 1 : 0;
}

} // namespace gw
