/*
 * Runs the quick search dialog for listings: a text and a period go in, and one chosen listing
 * comes out as FoundRecNo and ResultKey. A search filters the cursor of SearchTable and walks it;
 * a single hit is chosen at once, while several are listed for the user to pick from. The dialog
 * shares that cursor with its table, so each path leaves it on a meaningful record, and done()
 * reads the key from there. SearchTable must be set and open before a search.
 */
#include "listings/gwu_seek.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/date_text.h"
#include "core/gw_error.h"
#include "core/wait_cursor.h"
#include "listings/gwu_rules.h"
#include "foundation/txedit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gw {

namespace {

// The position of an entry is the item number given to ListingSeekCondition: 0 for texts, 1 for
// phones.
const QStringList &items()
{
    static const QStringList l = {QStringLiteral("1.부동산표시/거래처/면적/평형(%)"),
                                  QStringLiteral("2.전화번호(앞부분 또는 마지막4자리)")};
    return l;
}

const QStringList &columns()
{
    static const QStringList l = {QStringLiteral("등록일자"), QStringLiteral("부동산표시"), QStringLiteral("물건구분"),
                                  QStringLiteral("구분"),     QStringLiteral("동/호수\r\n면적/평형"),
                                  QStringLiteral("금액"),     QStringLiteral("핸드폰"), QStringLiteral("전화번호"),
                                  QStringLiteral("전화번호"), QStringLiteral("거래처"), QStringLiteral("계약상태")};
    return l;
}

// The eleven texts must follow the order of columns(), or they end up under the wrong caption. The
// status is used twice, within the date cell and as a word in the last column.
QStringList rowTexts(const gwdb::Cursor &c)
{
    auto t = [&c](const char *f) { return cp949::decode(c.text(f)); };
    auto m = [&c](const char *f) { return cp949::decode(c.memo(f)).trimmed(); };
    return {ListingDateCell(t("GWU10"), t("GWU90")), t("GWU11"), t("GWU80"), t("GWU81"), m("GWU12"), m("GWU13"),
            ShownMobile(t("GWM12")), TaggedPhone(t("GWU30"), t("GWM34")), TaggedPhone(t("GWU31"), t("GWM34B")),
            t("GWU20"), ListingStatusWord(t("GWU90"))};
}

} // namespace

TFormGWUMainSeek::TFormGWUMainSeek(QWidget *parent)
    : SearchDialog(QStringLiteral("FormGWUMainSeek"), QStringLiteral("빠른검색"), items(), columns(), parent)
{
    // The base class must already have built this widget under that name, since the result is used
    // without a test.
    findChild<QWidget *>(QStringLiteral("RadioGroupScope"))
        ->setToolTip(QStringLiteral("(#) 부분문자, (%) 중간문자 검색이 가능합니다."));
    auto *period = new QWidget(this);
    auto *row = new QHBoxLayout(period);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("거래기간"), period));
    m_from = new TxEdit(period);
    m_from->setObjectName(QStringLiteral("xEditFromDate"));
    m_from->setTextFormat(QStringLiteral("9999.99.99"));
    m_to = new TxEdit(period);
    m_to->setObjectName(QStringLiteral("xEditToDate"));
    m_to->setTextFormat(QStringLiteral("9999.99.99"));
    row->addWidget(m_from);
    row->addWidget(new QLabel(QStringLiteral("-"), period));
    row->addWidget(m_to);
    row->addStretch(1);
    // Position 1 puts the period row directly after the first item of the base dialog's layout,
    // which has to be a QVBoxLayout for this cast.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, period);
    // The counts of the listed rows under "등록일자" and "물건구분".
    setFooterCount(0, QStringLiteral("#,#0 건"));
    setFooterCount(2, QStringLiteral("#,#0 건"));
}

TFormGWUMainSeek::~TFormGWUMainSeek() = default;

void TFormGWUMainSeek::prepare()
{
    const QDate today = currentDateTime().date();
    // Starts on the first of the month twelve months back: on 2024.05.17 the text 2023.05.17 is
    // cut to "2023.05." and "01" is added.
    m_from->SetText(datetext::DateToText(today.addMonths(-12)).left(8) + QStringLiteral("01"));
    m_to->SetText(datetext::DateToText(today));
    searchEdit()->clear();
    resize(width(), kSeekHeight);
    SearchDialog::prepare();
}

// The arguments are not needed, as searchListings reads the item and the text from the widgets
// itself.
void TFormGWUMainSeek::search(int, const QString &)
{
    searchListings();
}

void TFormGWUMainSeek::searchListings()
{
    RunAction([this] {
        if (!SearchTable || !SearchTable->isOpen())
            throw UserError(QStringLiteral("매물 자료(GWU.DBF)가 열려 있지 않습니다. 확인 요망"));
        WaitCursor wait;
        // Hiding the old list first also matters for F12, which previewKeyPress handles itself
        // only while the grid is not visible.
        grid()->hide();
        resize(width(), kSeekHeight);
        messageLabel()->clear();
        findChild<QWidget *>(QStringLiteral("BitBtnOK"))->setEnabled(false);
        const QString text = searchEdit()->text().trimmed();
        gwdb::Cursor &c = SearchTable->cursor();
        c.setOrder(0);
        c.clearFilter();
        c.setOrder(QByteArrayLiteral("GWU90"));
        // The search goes on after this message: an empty text lists everything in the period.
        if (text.isEmpty())
            showMessage(QStringLiteral("찾을 자료가 공백입니다. 다시 입력하세요"));
        c.setFilter(ListingSeekCondition(searchItem(), text, m_from->Text(), m_to->Text()));
        clearList();
        qint64 count = 0;
        quint32 only = 0;
        for (bool ok = c.first(); ok; ok = c.next()) {
            // The record number goes in with each row's texts, so that a picked row leads back to
            // its record.
            addRow(c.recno(), rowTexts(c));
            only = c.recno();
            ++count;
        }
        if (count == 0) {
            showMessage(QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
        } else if (count == 1) {
            // The walk has run past the last hit, so the cursor is put back on the only one before
            // it is chosen.
            c.go(only);
            choose(only);
        } else {
            // Brings the cursor back from the end of the walk to the first listed record.
            c.first();
            showList(count);
            resize(width(), kSeekListHeight);
        }
    });
}

// Sets ResultKey before the base class closes the dialog, so it is ready for the caller. Without a
// FoundRecNo the cursor's current record counts, and with no record the key is empty. When the
// dialog is cancelled, ResultKey keeps its earlier value.
void TFormGWUMainSeek::done(int result)
{
    if (result == QDialog::Accepted && SearchTable && SearchTable->isOpen()) {
        gwdb::Cursor &c = SearchTable->cursor();
        if (FoundRecNo)
            c.go(FoundRecNo);
        ResultKey = c.recno() ? cp949::decode(c.text("GWU01")) : QString();
    }
    SearchDialog::done(result);
}

bool TFormGWUMainSeek::previewKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    // Enter in the search field starts a search and is used up here, so that the base class does
    // not act on it as well.
    if (keyTarget() == searchEdit() && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        searchListings();
        return true;
    }
    // F12 before any list: the search table's current listing.
    if (key == Qt::Key_F12 && !grid()->isVisible()) {
        // FoundRecNo has to be set before accept(), which leads to done(). The key counts as
        // handled even when there is no current listing to take.
        RunAction([this] {
            if (SearchTable && SearchTable->isOpen() && SearchTable->cursor().recno()) {
                FoundRecNo = SearchTable->cursor().recno();
                accept();
            }
        });
        return true;
    }
    return SearchDialog::previewKeyPress(event);
}

} // namespace gw
