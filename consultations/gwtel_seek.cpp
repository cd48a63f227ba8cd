/*
 * Finds consultations by name, phone, address or handler, and sets the sort order of the
 * consultation grid. A search puts a filter on the cursor of the table it was given: a single hit
 * is chosen at once, several are listed, none gives a message. A search with several hits is
 * remembered in the settings and run again when the dialog is next prepared. The sort dialog turns
 * its item numbers into index names and back.
 */
#include "consultations/gwtel_seek.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/settings_files.h"
#include "data/table_framework.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/pick_list.h"
#include "foundation/txedit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

namespace {

using gwdb::CompareOp;
using gwdb::Condition;

const QString kSection = QStringLiteral("FormGWTelSeek");

// The position in this list is the item number that condition() switches on, counted from 0, so
// the two must be changed together.
const QStringList &seekItems()
{
    static const QStringList l = {QStringLiteral("1. 고객성명"), QStringLiteral("2. 휴대폰+전화번호(%)"),
                                  QStringLiteral("3. 고객주소+상세주소(%)"), QStringLiteral("4. 처리담당")};
    return l;
}

// The order must match the fields that search() puts in a row.
const QStringList &seekColumns()
{
    static const QStringList l = {QStringLiteral("상담일자"), QStringLiteral("접수구분"), QStringLiteral("고객성명"),
                                  QStringLiteral("휴대폰"),   QStringLiteral("전화번호"), QStringLiteral("처리상태"),
                                  QStringLiteral("처리담당"), QStringLiteral("고객주소")};
    return l;
}

// A blank GWT98 is what a closed record has once it has arrived; a copy still on its way is marked
// there and stays out.
Condition closedBase()
{
    return Condition::compare("GWT98", CompareOp::Equal, QByteArray(" "));
}

} // namespace

TFormGWTelSeek::TFormGWTelSeek(DataTable &searched, bool closed, QWidget *parent)
    : SearchDialog(QStringLiteral("FormGWTelSeek"), QStringLiteral("빠른검색"), seekItems(), seekColumns(), parent),
      m_searched(searched), m_closed(closed)
{
    // The reception kind beside the search text.
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("*접수구분"), this));
    m_kind = new TxEdit(this);
    m_kind->setObjectName(QStringLiteral("EditData2"));
    m_kind->setMaxLength(10);
    // The kind can only be picked from the table, so the filter gets a value as the table holds
    // it.
    m_kind->setReadOnly(true);
    row->addWidget(m_kind);
    auto *pick = new QPushButton(QStringLiteral("?"), this);
    pick->setObjectName(QStringLiteral("ButtonKind"));
    pick->setFocusPolicy(Qt::NoFocus);
    // Otherwise Enter in the dialog could press this button instead of starting the search.
    pick->setAutoDefault(false);
    connect(pick, &QPushButton::clicked, this, guarded([this] { pickKind(); }));
    row->addWidget(pick);
    row->addStretch();
    if (auto *find = qobject_cast<QVBoxLayout *>(searchEdit()->parentWidget()->layout()))
        find->insertLayout(1, row);
}

TFormGWTelSeek::~TFormGWTelSeek() = default;

// Builds the filter for one search item. Deleted records stay out of all of them; the closed table
// also needs its base condition, while the reception kind narrows only the open table.
Condition TFormGWTelSeek::condition(int item, const QString &text) const
{
    Condition suffix = Condition::notDeleted();
    if (m_closed) {
        suffix = suffix && closedBase();
    } else {
        const QString kind = m_kind->Text().trimmed();
        if (!kind.isEmpty())
            suffix = suffix && Condition::compare("GWT53", CompareOp::Equal, cp949::encode(kind));
    }
    const QByteArray t = cp949::encode(text);
    switch (item) {
    case 1: {
        const QByteArray digits = cp949::encode(QString(text).remove(QLatin1Char('-')));
        // Four digits are compared with the last-digits keys, more or fewer with the full number:
        // "12-34" becomes "1234" and is sought in CID12N and CID34N, "010-1234" becomes "0101234"
        // and is sought in CID12 and CID34.
        const bool tail = digits.size() == 4;
        return (Condition::compare(tail ? "CID12N" : "CID12", CompareOp::Equal, digits)
                || Condition::compare(tail ? "CID34N" : "CID34", CompareOp::Equal, digits))
               && suffix;
    }
    case 2:
        return ((Condition::compare("GWT32", CompareOp::Equal, t) || Condition::contains(t, "GWT32"))
                || Condition::contains(t, "GWT33"))
               && suffix;
    case 3:
        return Condition::compare("GWT62", CompareOp::Equal, t) && suffix;
    default:
        return Condition::compare("GWT01", CompareOp::Equal, t) && suffix;
    }
}

void TFormGWTelSeek::search(int item, const QString &text)
{
    gwdb::Cursor &c = m_searched.cursor();
    c.setOrder(0);
    c.setFilter(condition(item, text));
    const qint64 count = c.count();
    // Puts back the filter the table had outside a search: the base condition for the closed
    // table, none for the open one.
    auto restore = [&] {
        if (m_closed)
            c.setFilter(closedBase());
        else
            c.clearFilter();
    };
    if (count == 0) {
        restore();
        // An empty DATA1 makes the next prepare start with a blank dialog instead of repeating
        // this search.
        WriteStringSetting(kSection, QStringLiteral("DATA1"), QString());
        WriteStringSetting(kSection, QStringLiteral("DATA2"), QString());
        showMessage(QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
        return;
    }
    if (count == 1) {
        c.first();
        // Read before restore, while the cursor still stands on the hit under the search's filter.
        const quint32 recno = c.recno();
        restore();
        WriteStringSetting(kSection, QStringLiteral("DATA1"), QString());
        WriteStringSetting(kSection, QStringLiteral("DATA2"), QString());
        choose(recno);
        return;
    }
    clearList();
    for (bool ok = c.first(); ok; ok = c.next()) {
        QStringList values;
        // Same order as the headings in seekColumns.
        for (const char *f : {"GWT07", "GWT53", "GWT01", "GWT12", "GWT34", "GWT41", "GWT62", "GWT32"})
            values << cp949::decode(c.text(f));
        addRow(c.recno(), values);
    }
    // Remembered only when there is a list to come back to.
    WriteStringSetting(kSection, QStringLiteral("DATA1"), text);
    WriteStringSetting(kSection, QStringLiteral("DATA2"), m_kind->Text().trimmed());
    showList(count);
}

void TFormGWTelSeek::prepare()
{
    const QString remembered = ReadStringSetting(kSection, QStringLiteral("DATA1"), QString());
    if (remembered.trimmed().isEmpty()) {
        m_kind->SetText(QString());
        searchEdit()->clear();
        SearchDialog::prepare();
        return;
    }
    searchEdit()->setText(remembered);
    // The kind must be in place before the search runs, because condition() reads it from the
    // control.
    m_kind->SetText(ReadStringSetting(kSection, QStringLiteral("DATA2"), QString()));
    runSearch();
}

// Leaving the picker without a choice changes nothing. After a choice, a search text already typed
// is searched again with the new kind; without one, the user goes on to type it.
void TFormGWTelSeek::pickKind()
{
    TxTable table;
    if (!table.Execute(QStringLiteral("VRK08")))
        return;
    m_kind->SetText(table.Value1);
    if (!searchEdit()->text().trimmed().isEmpty())
        runSearch();
    else
        searchEdit()->setFocus();
}

bool TFormGWTelSeek::previewKeyPress(QKeyEvent *event)
{
    // Enter in an empty kind field opens the picker and goes no further. With a kind filled in,
    // the key is handled like others by the base dialog.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && keyTarget() == m_kind
        && m_kind->Text().trimmed().isEmpty()) {
        RunAction([this] { pickKind(); });
        return true;
    }
    return SearchDialog::previewKeyPress(event);
}

TFormGWTelSort::TFormGWTelSort(CursorGridModel &model, QWidget *parent)
    : SortDialog(QStringLiteral("FormGWTelSort"), QStringLiteral("정렬순서"),
                 {QStringLiteral("1.상담일자+시간순"), QStringLiteral("2.처리예정일자"), QStringLiteral("3.고객성명순"),
                  QStringLiteral("4.휴대폰"), QStringLiteral("5.전화번호"), QStringLiteral("6.고객주소순"),
                  QStringLiteral("7.상담자순"), QStringLiteral("8.접수구분순"), QStringLiteral("9.처리담당순")},
                 parent),
      m_model(model)
{
}

void TFormGWTelSort::applyItem(int item)
{
    static const char *const tags[] = {"GWT07", "GWT52", "GWT01", "CID12", "CID34",
                                       "GWT32", "GWT51", "GWT53", "GWT62"};
    // An item outside the list is brought to its nearest end: -1 gives GWT07, 12 gives GWT62.
    m_model.setOrder(QByteArray(tags[qBound(0, item, 8)]));
}

int TFormGWTelSort::itemOfCurrentOrder() const
{
    // Must keep the order of the tags in applyItem and of the captions. An order that is not
    // listed gives -1, no item.
    static const QList<QByteArray> tags = {"GWT07", "GWT52", "GWT01", "CID12", "CID34",
                                           "GWT32", "GWT51", "GWT53", "GWT62"};
    return int(tags.indexOf(m_model.orderName()));
}

} // namespace gw
