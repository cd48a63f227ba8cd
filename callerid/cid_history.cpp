/*
 * Lists the logged calls of one caller from the current log and its archive in a read-only grid.
 * The caller of the window sets the number and the code before showing it; the first show runs the
 * query once with both and copies the rows into the grid. Closing by button or Enter goes through
 * reject and so through done, which closes the query.
 */
#include "callerid/cid_history.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/date_text.h"
#include "core/number_routines.h"
#include "core/server_folder.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace gw {

namespace {
QString u(const char *utf8) { return QString::fromUtf8(utf8); }
} // namespace

TFormCIDLOGHistory::TFormCIDLOGHistory(QWidget *parent) : Dialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormCIDLOGHistory"));
    setWindowTitle(u("현재고객 수신내역"));
    setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint);
    auto *root = new QVBoxLayout(this);
    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    // The column order here must match the values list in load(). The second heading is blank
    // because that column takes the weekday worked out from the date.
    m_grid->setHorizontalHeaderLabels({u("년월일"), QString(), u("발신시간"), u("채널"), u("전화번호")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    root->addWidget(m_grid, 1);
    auto *close = new QPushButton(u("닫기[Esc]"), this);
    close->setObjectName(QStringLiteral("BitBtnClose"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    root->addWidget(close, 0, Qt::AlignRight);
    resize(480, 420);
}

TFormCIDLOGHistory::~TFormCIDLOGHistory() = default;

int TFormCIDLOGHistory::rowCount() const { return m_grid->rowCount(); }

void TFormCIDLOGHistory::firstShow()
{
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    RunAction([this] { load(); });
}

void TFormCIDLOGHistory::load()
{
    m_grid->setUpdatesEnabled(false);
    m_query.setFolder(GetServerFolder());
    // A blank number or code would match every withheld or unmatched call:
    // each part of the condition applies only when it has a value.
    QStringList parts;
    QVariantList params;
    // Trimming serves only the blank test; the value itself is compared as stored, encoded as
    // CP949.
    if (!CallerNumber.trimmed().isEmpty()) {
        parts << QStringLiteral("TEL = ?");
        params << cp949::encode(CallerNumber);
    }
    if (!CustomerCode.trimmed().isEmpty()) {
        parts << QStringLiteral("CODE = ?");
        params << cp949::encode(CustomerCode);
    }
    // With neither a number nor a code no query is run and the grid stays empty.
    m_grid->setRowCount(0);
    if (!parts.isEmpty()) {
        const QString where = parts.join(QStringLiteral(" OR "));
        // The condition stands in both halves of the UNION, so the values are bound twice: with
        // number and code the order is TEL, CODE, TEL, CODE. UNION also drops identical rows, so a
        // row present in both log and archive shows once. The sort goes by position, on the first
        // two columns of the tables.
        RunQuery(m_query,
                 QStringLiteral("SELECT * FROM CIDLOG1 WHERE %1 UNION SELECT * FROM CIDLOG WHERE %1 "
                                "ORDER BY 1, 2")
                     .arg(where),
                 params + params);
        for (bool ok = m_query.first(); ok; ok = m_query.next()) {
            const QString date = m_query.text("DATE");
            const QStringList values = {
                date, datetext::GetWeekdayName(datetext::DateTextToDate(date).date()), m_query.text("TIME"),
                m_query.text("COM"), FormatPhoneNumber(m_query.text("TEL")).trimmed()};
            const int row = m_grid->rowCount();
            m_grid->insertRow(row);
            for (int c = 0; c < values.size(); ++c)
                m_grid->setItem(row, c, new QTableWidgetItem(values.at(c)));
        }
    }
    m_grid->setUpdatesEnabled(true);
    if (m_grid->rowCount() > 0) {
        // The rows come sorted in ascending order, so the last one is the latest.
        m_grid->selectRow(m_grid->rowCount() - 1);
        m_grid->scrollToBottom();
    }
    m_grid->setFocus();
}

void TFormCIDLOGHistory::done(int result)
{
    m_query.close();
    QDialog::done(result);
}

bool TFormCIDLOGHistory::previewKeyPress(QKeyEvent *event)
{
    // Both the main Enter key and the keypad one close the window, just as the button does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        reject();
        return true;
    }
    return false;
}

} // namespace gw
