/*
 * Keeps one book of cash entries month by month, each month with its own running balance. save(),
 * remove() and copyFixedItems() change entries, while the base class LedgerBook guards the write
 * and recomputes, calling back into readRow(), deriveEntry() and advance() for the rules of this
 * book. The key and month set by setBookKey() and setMonth() decide what the cursor scope, the
 * recompute and the totals cover, so they must be right before any of those run.
 */
#include "ledger/gwl_cash_book.h"

#include "ledger/gwl_amounts.h"
#include "core/cp949.h"
#include "core/date_text.h"
#include "core/gw_error.h"
#include "core/number_routines.h"
#include "data/query_routines.h"
#include "data/tables_accounts.h"

#include <QDate>

namespace gw {

namespace {

const QByteArray kTag = QByteArrayLiteral("GWLST01");

// These helpers throw on a field name the table lacks; text goes into the table as CP949 bytes.
void setText(gwdb::Table &t, const char *field, const QString &text)
{
    t.setText(t.fieldIndexOrThrow(QString::fromLatin1(field)), cp949::encode(text));
}

void setNumber(gwdb::Table &t, const char *field, qint64 value)
{
    t.setInteger(t.fieldIndexOrThrow(QString::fromLatin1(field)), value);
}

void setMemo(gwdb::Table &t, const char *field, const QString &text)
{
    t.setMemo(t.fieldIndexOrThrow(QString::fromLatin1(field)), cp949::encode(text));
}

} // namespace

QString CashEntryDate(int year, int month, int day)
{
    // Zero-padded month and day make text order equal date order: 2024, 3, 5 gives "2024.03.05".
    // The tag and the bounds in monthTotals() rely on this.
    return QString::asprintf("%2d.%.2d.%.2d", year, month, day);
}

CashBook::CashBook(DataTable &table, const QString &bookKey)
    : LedgerBook(table), m_key(bookKey.isEmpty() ? kGeneralBookKey : bookKey)
{
}

void CashBook::setMonth(int year, int month)
{
    m_year = year;
    m_month = month;
}

QString CashBook::monthText() const
{
    return QString::asprintf("%d.%.2d", m_year, m_month);
}

QByteArray CashBook::monthKey() const
{
    // The month follows the key directly, as GWLST02 follows GWLST01 in the tag, so m_key has to
    // carry its trailing padding or the two would not line up.
    return cp949::encode(m_key + monthText());
}

void CashBook::scopeMonth(gwdb::Cursor &cursor) const
{
    cursor.clearFilter();
    cursor.setOrder(kTag);
    // The same partial key at both ends takes in the entries whose tag key begins with it, here a
    // whole month.
    cursor.setScope(monthKey(), monthKey());
}

void CashBook::setBookKey(const QString &key)
{
    m_key = key.isEmpty() ? kGeneralBookKey : key;
}

LedgerBook::Row CashBook::readRow(const Source &s) const
{
    Row row;
    // Rebuilt at full field width, so it equals the tag key; repairBalances() cuts the month out
    // of it by position.
    row.order = s.padded("GWLST01") + s.padded("GWLST02");
    row.kind = s.padded("GWLST03").trimmed();
    row.figures[0] = s.integer("GWLST26");
    row.figures[1] = s.integer("GWLST27");
    row.balance = s.integer("GWLST30");
    return row;
}

QStringList CashBook::derivedFields() const
{
    // Both fields count as derived because the kind decides which of them holds the total; a
    // changed kind moves it to the other.
    return {QStringLiteral("GWLST26"), QStringLiteral("GWLST27")};
}

void CashBook::deriveEntry(gwdb::Table &t) const
{
    auto field = [&t](const char *name) { return t.fieldIndexOrThrow(QString::fromLatin1(name)); };
    // One of the two fields is normally 0, so their sum is the stored total whichever side it
    // stands on. With amount 10,000, VAT 1,000 and kind "2", GWLST27 becomes 11,000 and GWLST26
    // becomes 0; when the total was typed over, the stored one is kept instead.
    const qint64 set = t.integer(field("GWLST26")) + t.integer(field("GWLST27"));
    const qint64 total = m_totalTyped ? set : CashEntryTotal(t.integer(field("GWLST22")), t.integer(field("GWLST23")), set);
    const bool income = t.text(field("GWLST03")).trimmed() == "2";
    // Checked before either field is set, so a total too wide throws with both still as they were.
    CheckFitsField(t, income ? "GWLST27" : "GWLST26", total, QStringLiteral("합계금액"));
    t.setInteger(field("GWLST26"), income ? 0 : total);
    t.setInteger(field("GWLST27"), income ? total : 0);
}

void CashBook::repairBalances()
{
    // Every month of the book: the running balance starts again with each.
    gwdb::Cursor &c = m_table.cursor();
    const QByteArray key = cp949::encode(m_key);
    c.clearFilter();
    c.setOrder(kTag);
    c.setScope(key, key);
    const QList<Row> all = rowsOf(c);
    // Counted in bytes of the encoded key, since the order text is CP949 too; the 7 bytes after it
    // are "YYYY.MM".
    const qsizetype monthAt = key.size();
    QList<QByteArray> wrongMonths;
    for (qsizetype i = 0; i < all.size();) {
        const QByteArray month = all[i].order.mid(monthAt, 7);
        QList<Row> rows;
        // Rows come in tag order, so the entries of one month stand together and a single pass can
        // split them.
        for (; i < all.size() && all[i].order.mid(monthAt, 7) == month; ++i)
            rows.append(all[i]);
        if (firstWrongEntry(rows))
            wrongMonths.append(month);
    }
    // recalcFrom() works on the month set in this object, so each wrong month is made current in
    // turn and the caller's month is put back at the end. "2024.03" sets 2024 and 3.
    const int year = m_year;
    const int month = m_month;
    for (const QByteArray &m : std::as_const(wrongMonths)) {
        setMonth(m.left(4).toInt(), m.mid(5, 2).toInt());
        recalcFrom(0);
    }
    setMonth(year, month);
}

qint64 CashEntryTotal(qint64 amount, qint64 vat, qint64 typed)
{
    // The test is on the sum: 10,000 and 1,000 give 11,000 whatever was typed, while 500 and -500
    // cancel out and leave the typed total standing.
    return amount + vat != 0 ? amount + vat : typed;
}

QList<LedgerBook::BalanceField> CashBook::balanceFields() const
{
    return {{"GWLST30", QStringLiteral("현재 잔액")}};
}

// Moves the caller's balance on and returns what this row is to store. From 5,000, an income of
// 2,000 gives 7,000 and an expense of 3,000 then gives 4,000. No value means the row stores no
// balance of its own.
std::optional<QList<qint64>> CashBook::advance(const Row &row, qint64 &balance) const
{
    // Income adds, expense subtracts; other kinds keep the balance.
    if (row.kind == "2")
        balance += row.figures[1];
    else if (row.kind == "1")
        balance -= row.figures[0];
    else
        return std::nullopt;
    return QList<qint64>{balance};
}

void CashBook::recalcFrom(quint32 recno)
{
    recalc(recno, false);
}

quint32 CashBook::save(const CashEntry &entry, quint32 editRecno, const GuardedEdit &guard)
{
    gwdb::Table &t = m_table.table();
    const QString trimmedDay = entry.day.trimmed();
    bool dayOk = false;
    const int day = trimmedDay.toInt(&dayOk);
    // An empty or non-numeric day fails dayOk. A day such as 31 in April passes here and is left
    // to the calendar check below.
    if (!dayOk || day < 1 || day > 31)
        throw UserError(QStringLiteral("처리일자는 1일부터 31일까지 입력하십시오. 확인 요망"));
    const QString noDay = datetext::DateTextProblem(CashEntryDate(m_year, m_month, day));
    if (!noDay.isEmpty())
        throw UserError(noDay);
    const bool income = entry.kind == QLatin1String("2");
    // Every figure is checked before saveEntry() starts, so a refusal leaves the table untouched.
    // The total is measured against the field its kind will use.
    CheckFitsField(t, "GWLST20", entry.price, QStringLiteral("거래단가"));
    CheckFitsField(t, "GWLST21", entry.quantity, QStringLiteral("수량"));
    CheckFitsField(t, "GWLST22", entry.amount, QStringLiteral("금액"));
    CheckFitsField(t, "GWLST23", entry.vat, QStringLiteral("부가세"));
    CheckFitsField(t, income ? "GWLST27" : "GWLST26", entry.total, QStringLiteral("합계금액"));

    auto fill = [&] {
        setText(t, "GWLST02", CashEntryDate(m_year, m_month, day));
        setText(t, "GWLST03", entry.kind);
        setText(t, "GWLST04", entry.flag);
        setText(t, "GWLST05", entry.summary.trimmed());
        setMemo(t, "GWLST06", entry.details.trimmed());
        setText(t, "GWLST07", entry.party.trimmed());
        setNumber(t, "GWLST20", entry.price);
        setNumber(t, "GWLST21", entry.quantity);
        setNumber(t, "GWLST22", entry.amount);
        setNumber(t, "GWLST23", entry.vat);
        // The other side is set to 0, so an edit that switches the kind does not leave the old
        // total behind.
        setNumber(t, "GWLST26", income ? 0 : entry.total);
        setNumber(t, "GWLST27", income ? entry.total : 0);
        setMemo(t, "GWLST88", entry.remark.trimmed());
    };
    // A total typed over what the amount and VAT add up to stands.
    m_totalTyped = CashEntryTotal(entry.amount, entry.vat, entry.total) != entry.total;
    // The book key and the check mark are given to new entries alone, so an edit keeps the mark
    // the entry has.
    auto fillNew = [&] {
        setText(t, "GWLST01", m_key);
        setText(t, "GWLST40", QStringLiteral("√"));
        fill();
    };
    // An edit may move the entry within the month: the whole month is
    // recomputed.
    qint64 closing = 0;
    return saveEntry(editRecno, guard, fillNew, fill, true, false, closing);
}

void CashBook::remove(quint32 recno, const GuardedEdit &guard)
{
    gwdb::Table &t = m_table.table();
    removeEntry(recno, guard, [&] {
        setNumber(t, "GWLST26", 0);
        setNumber(t, "GWLST27", 0);
        setNumber(t, "GWLST30", 0);
    });
}

quint32 CashBook::toggleCheck(quint32 recno)
{
    gwdb::Table &t = m_table.table();
    gwdb::Cursor &c = m_table.cursor();
    // Scoped first, so that next() below cannot step into another month.
    scopeMonth(c);
    if (!c.go(recno))
        return recno;
    const bool marked = !c.text("GWLST40").trimmed().isEmpty();
    t.editRecord(recno, [&] { setText(t, "GWLST40", marked ? QString() : QStringLiteral("√")); });
    if (marked)
        return recno;
    // Steps on from the entry just marked; on the last one of the month next() fails and that
    // entry stays current.
    c.go(recno);
    return c.next() ? c.recno() : recno;
}

int CashBook::copyFixedItems()
{
    DataTable items;
    OpenFixedItemTable(items);
    if (items.table().recordCount() == 0)
        return 0;
    gwdb::Cursor &fixed = items.cursor();
    fixed.setOrder(kTag);
    const QByteArray key = cp949::encode(m_key);
    fixed.setScope(key, key);

    gwdb::Table &t = m_table.table();
    // Follows leap years: 29 for February 2024, 28 for February 2023.
    const int lastDay = QDate(m_year, m_month, 1).daysInMonth();
    int copied = 0;
    // One batch under the whole-table write lock: the month is found empty
    // and filled as one step for every other holder, and the index is
    // written once at the end. The items come in day order, the order the
    // copies take in the month, so each copy is written with its running
    // balance and the copies made so far always agree; a recompute of the
    // month then puts right whatever the order did not give.
    t.runBatch([&] {
        // When two workstations open the same empty month, the second to get the lock finds the
        // first one's entries here and copies nothing.
        if (entryCount() != 0)
            return;
        qint64 balance = 0;
        for (bool more = fixed.first(); more; more = fixed.next()) {
            // An item's day past the month's end (31 in a 30-day month or
            // in February) falls on the month's last day.
            const int day = qMin(StrToIntSafe(cp949::decode(fixed.text("GWLST02"))), lastDay);
            Row row;
            row.kind = fixed.text("GWLST03");
            row.figures[0] = fixed.integer("GWLST26");
            row.figures[1] = fixed.integer("GWLST27");
            const std::optional<QList<qint64>> own = advance(row, balance);
            // GWLST40 is not set, so copies arrive as waiting entries, unlike those from save().
            // Amount and VAT are not set either: the total alone is copied.
            const quint32 recno = t.appendRecord([&] {
                setText(t, "GWLST01", m_key);
                setText(t, "GWLST02", CashEntryDate(m_year, m_month, day));
                // The stored bytes are passed on as they are, without a round trip through CP949
                // decoding.
                t.setText(t.fieldIndexOrThrow(QStringLiteral("GWLST03")), fixed.text("GWLST03"));
                t.setText(t.fieldIndexOrThrow(QStringLiteral("GWLST05")), fixed.text("GWLST05"));
                t.setMemo(t.fieldIndexOrThrow(QStringLiteral("GWLST06")), fixed.memo("GWLST06"));
                setNumber(t, "GWLST26", fixed.integer("GWLST26"));
                setNumber(t, "GWLST27", fixed.integer("GWLST27"));
                t.setText(t.fieldIndexOrThrow(QStringLiteral("GWLST07")), fixed.text("GWLST07"));
                t.setMemo(t.fieldIndexOrThrow(QStringLiteral("GWLST88")), fixed.memo("GWLST88"));
                // For a kind that is neither income nor expense advance() gives no value, and the
                // balance is left to the recompute.
                if (own)
                    setBalances(*own);
            });
            ++copied;
        }
        if (copied > 0)
            recalcMonth();
    });
    items.close();
    return copied;
}

CashBook::Totals CashBook::monthTotals() const
{
    // Days 00 and 99 do not occur, so as text the bounds enclose every day: "2024.03.00" to
    // "2024.03.99".
    const QString from = QString::asprintf("%d.%.2d.00", m_year, m_month);
    const QString to = QString::asprintf("%d.%.2d.99", m_year, m_month);
    QString key = m_key;
    while (key.endsWith(u' '))
        key.chop(1);   // text columns come right-trimmed
    SqlQuery query(m_table.folder());
    Totals totals;
    RunQuery(query,
             QStringLiteral("SELECT SUM(GWLST26) AS SUM26 FROM GWLST2 WHERE GWLST01 = ? AND GWLST03 = '1'"
                            " AND GWLST02 >= ? AND GWLST02 <= ?"),
             {key, from, to});
    totals.expense = query.integer("SUM26");
    RunQuery(query,
             QStringLiteral("SELECT SUM(GWLST27) AS SUM27 FROM GWLST2 WHERE GWLST01 = ? AND GWLST03 = '2'"
                            " AND GWLST02 >= ? AND GWLST02 <= ?"),
             {key, from, to});
    totals.income = query.integer("SUM27");
    return totals;
}

} // namespace gw
