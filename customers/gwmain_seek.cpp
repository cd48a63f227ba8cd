#include "gwmain_seek.h"

#include "cp949.h"
#include "customer_data.h"
#include "gwmain_seek_conditions.h"
#include "query_routines.h"
#include "text_routines.h"

#include <QLineEdit>

namespace gw {

namespace {

const QStringList &items()
{
    static const QStringList l = {QStringLiteral("1. 고객성명+분류+직장상호(%)"),
                                  QStringLiteral("2. 휴대폰+전화/팩스번호(F/4)"),
                                  QStringLiteral("3. 자택주소+직장주소(%)"),
                                  QStringLiteral("4. 주민등록번호"),
                                  QStringLiteral("5. 관리번호"),
                                  QStringLiteral("6. 회원번호")};
    return l;
}

const QStringList &columns()
{
    static const QStringList l = {
        QStringLiteral("관리번호"), QStringLiteral("고객성명"), QStringLiteral("고객분류"), QStringLiteral("코드"),
        QStringLiteral("회원번호"), QStringLiteral("구분일자"), QStringLiteral("휴대폰"), QStringLiteral("직장상호"),
        QStringLiteral("직장전화"), QStringLiteral("자택전화"), QStringLiteral("직장(시/구/동)"),
        QStringLiteral("직장(번지/호)"), QStringLiteral("자택(시/구/동)"), QStringLiteral("자택(번지/호)")};
    return l;
}

const char *const kColumnFields[] = {"GWM05", "GWM01", "GWM04", "GWM06", "GWM19", "GWM07", "GWM12",
                                     "GWM24", "GWM27", "GWM34", "GWM22", "GWM23", "GWM32", "GWM33"};

} // namespace

TFormGWMainSeek::TFormGWMainSeek(QWidget *parent)
    : SearchDialog(QStringLiteral("FormGWMainSeek"), QStringLiteral("빠른검색"), items(), columns(), parent)
{
}

TFormGWMainSeek::~TFormGWMainSeek() = default;

void TFormGWMainSeek::prepare()
{
    if (!m_table.isOpen())
        OpenCustomers(m_table);
    if (NameToList.isEmpty()) {
        SearchDialog::prepare();
        return;
    }
    setSearchItem(0);
    setItemsEnabled(false);
    searchEdit()->setText(NameToList);
    runSearch();
}

bool TFormGWMainSeek::tryCondition(const gwdb::Condition &condition)
{
    gwdb::Cursor &c = m_table.cursor();
    c.setOrder(0);
    c.setFilter(condition);
    const qint64 count = c.count();
    if (count == 0)
        return false;
    if (count == 1) {
        c.first();
        const quint32 recno = c.recno();
        c.clearFilter();
        choose(recno);
        return true;
    }
    clearList();
    for (bool ok = c.first(); ok; ok = c.next()) {
        QStringList values;
        for (const char *f : kColumnFields) {
            QString v = cp949::decode(c.paddedText(f));
            if (qstrcmp(f, "GWM19") == 0)
                v = v.left(10);
            values << v;
        }
        addRow(c.recno(), values);
    }
    showList(count, NameToList.isEmpty());
    return true;
}

void TFormGWMainSeek::search(int item, const QString &s)
{
    m_table.cursor().clearFilter();
    bool found = false;
    switch (item) {
    case 0:
        if (!NameToList.isEmpty()) {
            found = tryCondition(NamesakeCondition(s));
            break;
        }
        found = tryCondition(NameClassCompanyCondition(s));
        if (!found && KeepDigits(s).size() == 4) {
            found = tryCondition(PhoneTailCondition(KeepDigits(s)));
            if (found)
                setSearchItem(1);
        }
        break;
    case 1:
        found = tryCondition(s.size() == 4 ? PhoneTailCondition(s) : PhoneKeyCondition(s));
        if (!found) {
            found = tryCondition(NameClassCompanyCondition(s));
            if (found)
                setSearchItem(0);
        }
        break;
    case 2:
        found = tryCondition(AddressCondition(s));
        break;
    case 3:
        found = tryCondition(FieldEqualsCondition("GWM08", s));
        break;
    case 4: {
        const quint32 recno = SeekKey(m_table, QStringLiteral("GWM05"), PadLeftWith(s, 10, QLatin1Char(' ')), false);
        if (recno)
            choose(recno);
        else
            showMessage(QStringLiteral("관리번호가 없습니다. 찾을 자료를 다시 입력하세요"));
        return;
    }
    case 5:
        found = tryCondition(FieldEqualsCondition("GWM19", s));
        break;
    default:
        break;
    }
    if (!found)
        showMessage(QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
}

void TFormGWMainSeek::done(int result)
{
    if (m_table.isOpen()) {
        m_table.cursor().clearFilter();
        m_table.close();
    }
    SearchDialog::done(result);
}

} // namespace gw
