/*
 * Looks up quotations for the user to pick, either by document number or by client name within a
 * period. The constructor adds the two date editors above the result list's data, and search()
 * reads them afresh on every run. prepare() has to come before search(), because it opens the
 * quotation table that both kinds of lookup read. A typed document number goes straight to the
 * key; everything else becomes a condition whose matching records are listed.
 */
#include "quotations/gwg_main_seek.h"

#include "core/clock.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
#include "data/tables_accounts.h"
#include "engine/condition.h"
#include "foundation/txedit.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace gw {

namespace {

// The order must match the five column captions passed to SearchDialog, since search() fills a
// result row by position.
const char *const kFields[] = {"GWG01", "GWG02", "GWG04", "GWG05", "GWG10"};

} // namespace

TFormGWGMainSeek::TFormGWGMainSeek(QWidget *parent)
    : SearchDialog(QStringLiteral("FormGWGMainSeek"), QStringLiteral("빠른검색"),
                   {QStringLiteral("1.거래처명(%)"), QStringLiteral("2.문서번호")},
                   {QStringLiteral("관리번호"), QStringLiteral("견적일자"), QStringLiteral("거래처명"),
                    QStringLiteral("담당자"), QStringLiteral("견적금액")},
                   parent)
{
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    // An empty text lists the whole period.
    setBlankSearchAllowed(true);
    findChild<QWidget *>(QStringLiteral("RadioGroupScope"))
        ->setToolTip(QStringLiteral("(#) 부분문자, (%) 중간문자 검색이 가능합니다."));
    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(QStringLiteral("견적일자(기간)"), this));
    m_from = new TxEdit(this);
    m_from->setObjectName(QStringLiteral("xEditDate1"));
    m_from->setTextFormat(QStringLiteral("9999.99.99"));
    m_to = new TxEdit(this);
    m_to->setObjectName(QStringLiteral("xEditDate2"));
    m_to->setTextFormat(QStringLiteral("9999.99.99"));
    period->addWidget(m_from);
    period->addWidget(new QLabel(QStringLiteral("~"), this));
    period->addWidget(m_to);
    period->addStretch();
    static_cast<QBoxLayout *>(layout())->insertLayout(1, period);
    const QDate today = currentDateTime().date();
    // The period starts on the first day of the month six months back: 31 August goes back to the
    // end of February and then to 1 February.
    const QDate start = today.addMonths(-6);
    m_from->SetText(QDate(start.year(), start.month(), 1).toString(QStringLiteral("yyyy.MM.dd")));
    m_to->SetText(today.toString(QStringLiteral("yyyy.MM.dd")));
}

TFormGWGMainSeek::~TFormGWGMainSeek() = default;

void TFormGWGMainSeek::prepare()
{
    if (!m_table.isOpen())
        OpenQuoteTable(m_table);
    SearchDialog::prepare();
    messageLabel()->setText(QStringLiteral(" 검색할 내용을 입력하고 [Enter]를 누르면 검색됩니다."));
}

void TFormGWGMainSeek::search(int item, const QString &text)
{
    using gwdb::CompareOp;
    using gwdb::Condition;
    // Item 1 is the document number and ignores the period. With an empty text it falls through
    // and lists the whole period instead.
    if (item == 1 && !text.isEmpty()) {
        // The number is padded to the stored key's form, so "12" is sought as eight blanks and
        // "12".
        chooseByKey(m_table, QStringLiteral("GWG01"), PadLeftWith(text, 10, QLatin1Char(' ')),
                    QStringLiteral("관리번호가 없습니다. 찾을 자료를 다시 입력하세요"));
        return;
    }
    const QByteArray t = cp949::encode(text);
    // Both ends are included. The dates are compared as text, which follows calendar order because
    // the year comes first and months and days are zero-padded.
    Condition condition =
        Condition::compare("GWG02", CompareOp::GreaterEqual, cp949::encode(m_from->Text()))
        && Condition::compare("GWG02", CompareOp::LessEqual, cp949::encode(m_to->Text()));
    if (!text.isEmpty())
        condition = condition
                    && (Condition::compare("GWG04", CompareOp::Equal, t) || Condition::contains(t, "GWG04"));
    // The callback moves m_table's cursor to each record it formats, so the cursor's position must
    // not be relied on across this call.
    const bool found = chooseOrList(MatchingRecords(m_table, condition), [this](quint32 recno) {
        gwdb::Cursor &c = m_table.cursor();
        c.go(recno);
        QStringList values;
        for (const char *f : kFields)
            values << (qstrcmp(f, "GWG10") == 0
                           ? FormatAmount(QStringLiteral("###,###,###,###0"), c.integer(f)).trimmed()
                           : cp949::decode(c.paddedText(f)));
        return values;
    });
    if (!found)
        showNotFound();
}

} // namespace gw
