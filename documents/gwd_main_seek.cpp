/*
 * Looks up trading parties in a table borrowed from the caller and reports the chosen record
 * number through the SearchDialog base. A management number is a direct key lookup; the other two
 * choices put a filter on the table and walk the matches into the list. One match is chosen at
 * once, several are shown, none gives a message. The filter stays on until done() removes it.
 */
#include "documents/gwd_main_seek.h"

#include "documents/doc_lines.h"
#include "core/cp949.h"
#include "data/query_routines.h"
#include "data/table_framework.h"

namespace gw {

namespace {

// The order must match the column captions given in the constructor, since search() fills a row by
// position.
const char *const kColumnFields[] = {"GWD01", "GWD03", "GWD04", "GWD12", "GWD05"};

} // namespace

TFormGWDocMainSeek::TFormGWDocMainSeek(DataTable &table, QWidget *parent)
    : SearchDialog(QStringLiteral("FormGWDocMainSeek"), QStringLiteral("빠른검색"),
                   {QStringLiteral("1. 상호"), QStringLiteral("2. 관리번호"), QStringLiteral("3. 대표자")},
                   {QStringLiteral("관리번호"), QStringLiteral("상호"), QStringLiteral("대표자"),
                    QStringLiteral("등록번호"), QStringLiteral("사업장주소")},
                   parent),
      m_table(table)
{
}

TFormGWDocMainSeek::~TFormGWDocMainSeek() = default;

void TFormGWDocMainSeek::search(int item, const QString &text)
{
    using gwdb::CompareOp;
    using gwdb::Condition;
    gwdb::Cursor &c = m_table.cursor();
    // item is the position in the constructor's list of choices: 0 name, 1 management number, 2
    // representative.
    if (item == 1) {
        if (const quint32 recno = SeekKey(m_table, QStringLiteral("GWD01"), PadDocumentKey(text), false))
            choose(recno);
        else
            showMessage(QStringLiteral("관리번호가 없습니다. 찾을 자료를 다시 입력하세요"));
        return;
    }
    const QByteArray value = cp949::encode(text);
    const Condition condition = (item == 0 ? Condition::contains(value, "GWD03")
                                           : Condition::compare("GWD04", CompareOp::Equal, value)) &&
                                Condition::notDeleted();
    c.setOrder(0);
    c.setFilter(condition);
    QList<quint32> found;
    // Rows of an earlier search have to go before the new matches are added.
    clearList();
    for (bool ok = c.first(); ok; ok = c.next()) {
        found << c.recno();
        QStringList values;
        for (const char *f : kColumnFields)
            values << cp949::decode(c.text(f));
        addRow(c.recno(), values);
    }
    if (found.isEmpty())
        showMessage(QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
    else if (found.size() == 1)
        choose(found.first());
    else
        showList(found.size());
}

void TFormGWDocMainSeek::done(int result)
{
    // The caller owns the table and may have closed it already, so the cursor is touched only
    // while it is open.
    if (m_table.isOpen())
        m_table.cursor().clearFilter();
    SearchDialog::done(result);
}

} // namespace gw
