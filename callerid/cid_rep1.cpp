/*
 * Turns the chosen date scope into one SQL statement over CIDLOG1 and CIDLOG and feeds its result
 * to two charts, a workbook export and a printed list. The export fetches the calls themselves,
 * while the charts and the print fetch counts per number or per date. The commands share one query
 * object and one title, and each command runs its own query first, which replaces the previous
 * result and renews the title. Closing the window releases the query and stores the window
 * position.
 */
#include "callerid/cid_rep1.h"

#include "callerid/cid_period.h"
#include "callerid/cid_rep1_print.h"
#include "core/action.h"
#include "core/cp949.h"
#include "core/date_text.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "core/settings_files.h"
#include "foundation/form_dbf_to_xls.h"
#include "printing/demo_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace gw {

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

TFormCIDRep1::TFormCIDRep1(QWidget *parent) : QDialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormCIDRep1"));
    setWindowTitle(u("기간별 발신자 현황"));
    setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint);
    auto *root = new QVBoxLayout(this);
    // The to date starts at yesterday because the queries here drop today's calls from a month or
    // a period anyway.
    m_period = new CidPeriodBox(u("범위 지정 (월별/기간별 선택시 금일자료 제외)"), false, this);
    root->addWidget(m_period);
    auto *buttons = new QGridLayout;
    m_chart1 = ReportButton(this, "BitBtnChart1", "기간별 콜수현황[F9]  ", "기간별 자료를 그래프로 볼수 있습니다.");
    m_chart2 = ReportButton(this, "BitBtnChart2", "요일별 콜수현황[F10] ", "요일별 자료를 그래프로 볼수 있습니다.");
    m_xls = ReportButton(this, "BitBtnXls", "기간별 엑셀저장[F11]", "기간별 발신내역을 엑셀(XLS)파일로 생성합니다");
    m_print = ReportButton(this, "BitBtnPrint", "", "");
    m_print->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    auto *close = ReportButton(this, "BitBtnClose", "닫기[Esc]", "");
    buttons->addWidget(m_chart1, 0, 0);
    buttons->addWidget(m_chart2, 0, 1);
    buttons->addWidget(m_xls, 1, 0);
    buttons->addWidget(m_print, 1, 1);
    buttons->addWidget(close, 2, 1);
    root->addLayout(buttons);
    connect(m_chart1, &QPushButton::clicked, this, guarded([this] { chartPerNumber(); }));
    connect(m_chart2, &QPushButton::clicked, this, guarded([this] { chartPerWeekday(); }));
    connect(m_xls, &QPushButton::clicked, this, guarded([this] { exportCalls(); }));
    connect(m_print, &QPushButton::clicked, this, guarded([this] { printCounts(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Below the main window's strip, which takes the top 100 pixels.
    RestoreFormPosition(this, objectName(), 100, 200, false);
}

TFormCIDRep1::~TFormCIDRep1() = default;

// The parameters are doubled because each half of the union repeats the same condition: a day
// binds 1 value per half and 2 in all, a month or period 3 per half and 6 in all. The table name
// goes in through %1, so columns must not contain a %1 of its own.
TFormCIDRep1::PeriodQuery TFormCIDRep1::periodQuery(const QString &columns)
{
    const CidPeriodBox::Period p = m_period->period(true);
    m_title = u("기간별 발신자 현황 ( ") + p.label + u(" )");
    const QString select = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM %1 WHERE ") + p.condition;
    // Both tables, every call once (a set union would fold equal calls).
    return {select.arg(QStringLiteral("CIDLOG1")) + QStringLiteral(" UNION ALL ") + select.arg(QStringLiteral("CIDLOG")),
            p.params + p.params};
}

// The ORDER BY stands after the union and so sorts the rows of both tables together; without it
// the two halves would not be merged by time.
int TFormCIDRep1::BuildPeriodFilter(const QString &order, const QString &columns)
{
    const PeriodQuery q = periodQuery(columns);
    m_query.setFolder(GetServerFolder());
    return RunQuery(m_query, q.sql + QStringLiteral(" ORDER BY ") + order, q.params);
}

// The grouping sits outside the union, so a number with 3 calls in one table and 2 in the other
// gives a single row with N = 5. The column name fills all three places of %1, and the inner
// select fills %2.
int TFormCIDRep1::CountPerValue(const QString &column)
{
    const PeriodQuery q = periodQuery(column);
    m_query.setFolder(GetServerFolder());
    return RunQuery(m_query,
                    QStringLiteral("SELECT %1, COUNT(*) AS N FROM (%2) GROUP BY %1 ORDER BY %1").arg(column, q.sql),
                    q.params);
}

// The count has to run before the print: it sets the title passed on and leaves the rows in TEL
// order, which the print needs to find each number once.
void TFormCIDRep1::printCounts()
{
    // The print reads only the numbers and counts their calls: the calls
    // come counted per number.
    CountPerValue(QStringLiteral("TEL"));
    TCIDPrt1 print;
    print.Table = &m_query;
    print.FreeTarget = false;
    print.PrintCallCounts(m_title);
}

// Callers run their query before this, since the chart title is built from the title that query
// set. The final reject() ends in done(), which closes the query, so the chart works on lists
// already copied out of the result.
void TFormCIDRep1::showChart(const QStringList &labels, const QList<qint64> &values, qint64 total,
                             bool showAll, const QString &labelAxis, bool sortByValue)
{
    TDemoForm chart(this);
    chart.setWindowTitle(windowTitle());
    chart.ShowAll = showAll;
    chart.Labels = labels;
    chart.Values = values;
    chart.LabelAxisCaption = labelAxis;
    chart.ValueAxisCaption = u("콜수");
    chart.SortByValue = sortByValue;
    chart.ChartTitle = m_title + u("   전체 콜수 : ") + FormatAmount(QStringLiteral("#,###,###,###0"), total).trimmed();
    prompts().execDialog(&chart);
    // The report window closes after its chart.
    reject();
}

void TFormCIDRep1::chartPerNumber()
{
    const int rows = CountPerValue(QStringLiteral("TEL"));
    QStringList labels;
    QList<qint64> values;
    qint64 total = 0;
    for (int r = 0; r < rows; ++r) {
        const QByteArray tel = m_query.result().value(r, "TEL").toByteArray().trimmed();
        // A withheld call has no number and would otherwise leave its bar without a label.
        labels << (tel.isEmpty() ? u("미표시") : cp949::decode(tel));
        values << m_query.result().value(r, "N").toLongLong();
        total += values.last();
    }
    showChart(labels, values, total, false, u("전화번호"), true);
}

// Folds the rows per date into seven weekday sums. Qt numbers Monday 1 to Sunday 7, so a Wednesday
// with 12 calls adds 12 to the third slot, index 2; the labels below must keep that order. A
// weekday without calls stays in the list as 0.
void TFormCIDRep1::chartPerWeekday()
{
    const int rows = CountPerValue(QStringLiteral("DATE"));
    QList<qint64> values(7, 0);
    qint64 total = 0;
    for (int r = 0; r < rows; ++r) {
        const QString date = QString::fromLatin1(m_query.result().value(r, "DATE").toByteArray());
        const qint64 calls = m_query.result().value(r, "N").toLongLong();
        values[datetext::ParseDateText(date).date().dayOfWeek() - 1] += calls;
        total += calls;
    }
    showChart({u("월요일"), u("화요일"), u("수요일"), u("목요일"), u("금요일"), u("토요일"), u("일요일")},
              values, total, true, u("요일"), false);
}

void TFormCIDRep1::exportCalls()
{
    BuildPeriodFilter(QStringLiteral("DATE, TIME"), kCallColumns);
    TFormDBFtoXLS2 xls(this);
    xls.Query = &m_query;
    xls.IniName = objectName();
    // FieldNames and Captions pair up by position, and the field names must be among the columns
    // selected by kCallColumns.
    xls.FieldNames = {"DATE", "TIME", "TEL", "STAT", "OPNAME", "MEMO"};
    xls.Captions = {u("발신일자"), u("시간"), u("전화번호"), u("처리내용"), u("처리담당자"), u("상세정보")};
    xls.findChild<QCheckBox *>(QStringLiteral("CheckBoxCellType"))->setChecked(true);
    prompts().execDialog(&xls);
    activateWindow();
}

// The keys go through the buttons' own clicks, so key and mouse take the same path. False is
// returned for keys that have no command here.
bool TFormCIDRep1::previewKeyPress(QKeyEvent *event)
{
    QPushButton *target = nullptr;
    switch (event->key()) {
    case Qt::Key_F9: target = m_chart1; break;
    case Qt::Key_F10: target = m_chart2; break;
    case Qt::Key_F11: target = m_xls; break;
    case Qt::Key_F12: target = m_print; break;
    default: return false;
    }
    target->click();
    return true;
}

// Closing by button or by reject() passes through here. The position is stored under the object
// name, the same key the constructor restores it from.
void TFormCIDRep1::done(int result)
{
    m_query.close();
    SaveFormPosition(this, objectName());
    QDialog::done(result);
}

} // namespace gw
