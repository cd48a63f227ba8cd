/*
 * Counts the logged calls per extension for a chosen date scope and shows them in a grid, busiest
 * extension first. Running the query fills the grid, sets the title and decides whether the chart
 * and export buttons are enabled. The chart and the export then read the same stored result, not
 * the date edits, so a changed scope has no effect on them until the query runs again. Closing the
 * window releases the result.
 */
#include "callerid/cid_rep2.h"

#include "callerid/cid_period.h"
#include "core/action.h"
#include "core/cp949.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "core/user_rights.h"
#include "foundation/form_dbf_to_xls.h"
#include "printing/demo_form.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gw {

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

} // namespace

TFormCIDRep2::TFormCIDRep2(QWidget *parent) : Dialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormCIDRep2"));
    setWindowTitle(u("키폰별 처리 현황(인바운드)"));
    setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint);
    auto *root = new QVBoxLayout(this);
    // Here the to date starts at today, and runQuery() asks for a scope that keeps today's calls.
    m_period = new CidPeriodBox(u("처리일자 범위지정"), true, this);
    root->addWidget(m_period);
    auto *buttons = new QHBoxLayout;
    m_run = ReportButton(this, "BitBtnQuery", "기간별 자료 조회[F5]", "");
    m_chart = ReportButton(this, "BitBtnChart", "키폰별/처리건수 현황[F11]", "자료를 그래프로 볼수 있습니다.");
    m_xls = ReportButton(this, "BitBtnXls", "엑셀파일저장[F12]", "엑셀(XLS)파일로 생성합니다");
    auto *close = ReportButton(this, "BitBtnClose", "닫기[Esc]", "");
    for (QPushButton *b : {m_run, m_chart, m_xls, close})
        buttons->addWidget(b);
    // Both commands need a result, so they stay disabled until a query has returned rows.
    m_chart->setEnabled(false);
    m_xls->setEnabled(false);
    root->addLayout(buttons);
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setHorizontalHeaderLabels({u("키폰번호"), u("처리건수")});
    m_grid->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignCenter);
    m_grid->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    root->addWidget(m_grid, 1);
    connect(m_run, &QPushButton::clicked, this, guarded([this] { runQuery(); }));
    connect(m_chart, &QPushButton::clicked, this, guarded([this] { showChart(); }));
    connect(m_xls, &QPushButton::clicked, this, guarded([this] { exportRows(); }));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 480);
}

TFormCIDRep2::~TFormCIDRep2() = default;

// An extension with 3 calls in CIDLOG and 4 in CIDLOG1 comes out of the union as two rows, which
// the outer SUM joins into one row with CNT = 7. Equal counts are ordered by extension, so the
// list is stable between runs. The values are bound twice because the date condition stands in
// both halves.
void TFormCIDRep2::runQuery()
{
    const CidPeriodBox::Period p = m_period->period(false);
    m_title = u("키폰별 처리 현황 ( ") + p.label + u(" )");
    // Per extension in each table, then the two counts added; rows without
    // an extension (calls not from a keyphone) stay out.
    const QString part = QStringLiteral("SELECT EXT, COUNT(*) AS N FROM %1 WHERE ") + p.condition
                         + QStringLiteral(" AND EXT <> '' GROUP BY EXT");
    m_query.setFolder(GetServerFolder());
    const int rows = RunQuery(m_query,
                              QStringLiteral("SELECT EXT, SUM(N) AS CNT FROM (") + part.arg(QStringLiteral("CIDLOG"))
                                  + QStringLiteral(" UNION ALL ") + part.arg(QStringLiteral("CIDLOG1"))
                                  + QStringLiteral(") GROUP BY EXT ORDER BY CNT DESC, EXT"),
                              p.params + p.params);
    // Rows are inserted one by one below, so those of the previous run have to go first.
    m_grid->setRowCount(0);
    for (int r = 0; r < rows; ++r) {
        m_grid->insertRow(r);
        // The padding to five characters is for the grid only; the chart decodes the extension
        // from the result again, without it.
        auto *ext = new QTableWidgetItem(cp949::decode(m_query.result().value(r, "EXT").toByteArray()).rightJustified(5));
        ext->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *count = new QTableWidgetItem(
            FormatAmount(QStringLiteral("#,###0"), m_query.result().value(r, "CNT").toLongLong()).trimmed());
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->setItem(r, 0, ext);
        m_grid->setItem(r, 1, count);
    }
    // Set after every run, so a later scope without calls disables the commands again.
    m_chart->setEnabled(rows > 0);
    m_xls->setEnabled(rows > 0);
    if (rows > 0)
        m_grid->selectRow(0);
}

// The user right is checked before the row count, so a user without it gets no further even when
// there is nothing to draw. The labels, the values and the total in the title come from one pass
// over the stored rows, and the window stays open after the chart.
void TFormCIDRep2::showChart()
{
    if (!CheckUserRight(QStringLiteral("SYS"), true) || m_query.recordCount() == 0)
        return;
    TDemoForm chart(this);
    chart.setWindowTitle(windowTitle());
    chart.ShowAll = false;
    qint64 total = 0;
    for (int r = 0; r < m_query.recordCount(); ++r) {
        chart.Labels << cp949::decode(m_query.result().value(r, "EXT").toByteArray());
        chart.Values << m_query.result().value(r, "CNT").toLongLong();
        total += chart.Values.last();
    }
    chart.LabelAxisCaption = u("키폰번호(담당자)");
    chart.ValueAxisCaption = u("처리건수");
    chart.SortByValue = true;
    chart.ChartTitle = m_title + u("   전체 건수 : ") + FormatAmount(QStringLiteral("#,###,###,###0"), total).trimmed();
    prompts().execDialog(&chart);
}

// The dialog gets a pointer to the window's own query, which therefore has to stay open while the
// dialog runs. Field names and captions pair up by position, and the names are the two columns of
// the outer select in runQuery().
void TFormCIDRep2::exportRows()
{
    TFormDBFtoXLS2 xls(this);
    xls.Query = &m_query;
    xls.IniName = objectName();
    xls.FieldNames = {"EXT", "CNT"};
    xls.Captions = {u("키폰번호"), u("처리건수")};
    xls.findChild<QCheckBox *>(QStringLiteral("CheckBoxCellType"))->setChecked(true);
    prompts().execDialog(&xls);
    m_grid->setFocus();
}

// A key of a disabled button is still reported as handled: F11 before the first query does nothing
// and goes no further. Other keys return false.
bool TFormCIDRep2::previewKeyPress(QKeyEvent *event)
{
    QPushButton *target = event->key() == Qt::Key_F5    ? m_run
                          : event->key() == Qt::Key_F11 ? m_chart
                          : event->key() == Qt::Key_F12 ? m_xls
                                                        : nullptr;
    if (!target)
        return false;
    if (target->isEnabled())
        target->click();
    return true;
}

// The frame size, title bar included, is halved and taken from the centre of the area free of task
// bars. With a centre of (959, 519) and a frame of 480 by 520 the window's corner lands at (719,
// 259).
void TFormCIDRep2::firstShow()
{
    // A tool window in the screen's centre, whatever opened it (a restore
    // from minimised keeps where it was).
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

// The query is closed first, as no command can use its rows once the window is gone.
void TFormCIDRep2::done(int result)
{
    m_query.close();
    QDialog::done(result);
}

} // namespace gw
