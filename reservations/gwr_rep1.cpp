/*
 * Lets the user pick a day, a month or a period and prints or exports the matching reservations.
 * The radio buttons decide which date edits are visible and which date field is searched. Both
 * print() and exportToExcel() call buildSelection() first, which turns the current widgets into a
 * title, a filter and an order on the form's own table. The printer or the export form then walks
 * that table, which stays open from the constructor to the destructor.
 */
#include "reservations/gwr_rep1.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/prompts.h"
#include "core/wait_cursor.h"
#include "data/tables_service.h"
#include "engine/condition.h"
#include "foundation/form_dbf_to_xls.h"
#include "foundation/txedit.h"
#include "reservations/gwr_prt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gw {

using gwdb::CompareOp;
using gwdb::Condition;

TFormGWRRep1::TFormGWRRep1(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGWRRep1"));
    setWindowTitle(QStringLiteral("고객 예약/접수 현황"));
    enableKeyPreview(this);

    auto *range = new QGroupBox(QStringLiteral("기간 범위지정"), this);
    auto *rangeLayout = new QVBoxLayout(range);
    // Captions are Korean literals and need fromUtf8; the object names are plain ASCII.
    auto radio = [](QWidget *parent, const char *name, const char *caption) {
        auto *r = new QRadioButton(QString::fromUtf8(caption), parent);
        r->setObjectName(QString::fromLatin1(name));
        return r;
    };
    auto dateEdit = [](QWidget *parent, const char *name, const char *format) {
        auto *e = new TxEdit(parent);
        e->setObjectName(QString::fromLatin1(name));
        e->setTextFormat(QString::fromLatin1(format));
        return e;
    };
    m_day = radio(range, "RadioButtonDay", "일  별");
    m_month = radio(range, "RadioButtonMonth", "월  별");
    m_period = radio(range, "RadioButtonPeriod", "기간별");
    m_dayEdit = dateEdit(range, "xEditDay", "9999.99.99");
    m_monthEdit = dateEdit(range, "xEditMonth", "9999.99");
    m_from = dateEdit(range, "xEditFrom", "9999.99.99");
    m_to = dateEdit(range, "xEditTo", "9999.99.99");
    auto *kinds = new QHBoxLayout;
    for (QRadioButton *r : {m_day, m_month, m_period}) {
        kinds->addWidget(r);
        // clicked is not emitted by setChecked(), so the constructor has to call showKind() itself
        // once the default choice is made.
        connect(r, &QRadioButton::clicked, this, guarded([this] { showKind(); }));
    }
    rangeLayout->addLayout(kinds);
    auto *fields = new QHBoxLayout;
    fields->addWidget(m_dayEdit);
    fields->addWidget(m_monthEdit);
    fields->addWidget(m_from);
    fields->addWidget(m_to);
    fields->addStretch();
    rangeLayout->addLayout(fields);

    auto *data = new QGroupBox(QStringLiteral("자료 선택"), this);
    auto *dataLayout = new QHBoxLayout(data);
    m_reservations = radio(data, "RadioButtonR01", "예약자료");
    m_receptions = radio(data, "RadioButtonR03", "접수자료");
    dataLayout->addWidget(m_reservations);
    dataLayout->addWidget(m_receptions);

    auto button = [this](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *ok = button("BitBtnOK", "인쇄[F12]");
    QPushButton *xls = button("BitBtnXls", "엑셀저장[F11]");
    QPushButton *cancel = button("BitBtnCancel", "취소[Esc]");
    connect(ok, &QPushButton::clicked, this, guarded([this] { print(); }));
    connect(xls, &QPushButton::clicked, this, guarded([this] { exportToExcel(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(xls);
    buttons->addWidget(cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(range);
    layout->addWidget(data);
    layout->addLayout(buttons);

    const QDate today = currentDateTime().date();
    // The defaults cover today, this month, and the first of the month up to today: on 17 May 2024
    // the period reads 2024.05.01 to 2024.05.17.
    m_dayEdit->SetText(today.toString(QStringLiteral("yyyy.MM.dd")));
    m_monthEdit->SetText(today.toString(QStringLiteral("yyyy.MM")));
    m_from->SetText(today.toString(QStringLiteral("yyyy.MM.01")));
    m_to->SetText(today.toString(QStringLiteral("yyyy.MM.dd")));
    m_day->setChecked(true);
    m_reservations->setChecked(true);
    OpenReservationTable(m_table);
    showKind();
}

TFormGWRRep1::~TFormGWRRep1()
{
    m_table.close();
}

void TFormGWRRep1::showKind()
{
    m_dayEdit->setVisible(m_day->isChecked());
    m_monthEdit->setVisible(m_month->isChecked());
    m_from->setVisible(m_period->isChecked());
    m_to->setVisible(m_period->isChecked());
    // The period is the fallback, so focus goes to its first date when neither day nor month is
    // checked. The text is selected so that typing replaces it.
    TxEdit *first = m_day->isChecked() ? m_dayEdit : m_month->isChecked() ? m_monthEdit : m_from;
    first->setFocus();
    first->selectAll();
}

void TFormGWRRep1::buildSelection()
{
    WaitCursor wait;
    const bool reservations = m_reservations->isChecked();
    // The same name serves as the field to compare and, further down, as the order to sort by.
    const char *field = reservations ? "GWR01" : "GWR03";
    const QString head = reservations ? QStringLiteral("기간별 예약 현황 ( ") : QStringLiteral("기간별 접수 현황 ( ");
    Condition c;
    if (m_day->isChecked()) {
        Title = head + QStringLiteral("일별: ") + m_dayEdit->Text() + QStringLiteral(" )");
        c = Condition::compare(field, CompareOp::Equal, m_dayEdit->Text().toLatin1());
    } else if (m_month->isChecked()) {
        Title = head + QStringLiteral("월별: ") + m_monthEdit->Text() + QStringLiteral(" )");
        // The month edit holds only yyyy.MM, for example 2024.05, so this depends on Equal
        // matching a shorter value against the start of a date such as 2024.05.17.
        c = Condition::compare(field, CompareOp::Equal, m_monthEdit->Text().toLatin1());
    } else {
        Title = head + QStringLiteral("기간별: ") + m_from->Text() + QStringLiteral(" ~ ") + m_to->Text()
                + QStringLiteral(" )");
        // Both end dates are included, and yyyy.MM.dd text sorts in date order.
        c = Condition::compare(field, CompareOp::GreaterEqual, m_from->Text().toLatin1())
            && Condition::compare(field, CompareOp::LessEqual, m_to->Text().toLatin1());
    }
    gwdb::Cursor &cursor = m_table.cursor();
    // The previous selection's filter is removed before the new one is set, since the table is
    // reused between runs. The move to the first record comes last, so that it follows the new
    // filter and order.
    cursor.setOrder(0);
    cursor.clearFilter();
    cursor.setFilter(c && Condition::notDeleted());
    cursor.setOrder(QByteArray(field));
    cursor.first();
}

void TFormGWRRep1::print()
{
    buildSelection();
    std::unique_ptr<GwrPrint> prt;
    // A layout other than "1" or "2" prints nothing, although the selection and the title have
    // been updated by then.
    if (ReportLayout == QLatin1String("1"))
        prt = std::make_unique<TGWRPrt1>();
    else if (ReportLayout == QLatin1String("2"))
        prt = std::make_unique<TGWRPrtA>();
    else
        return;
    // The printer only borrows the cursor, which belongs to m_table. ReservationData must be set
    // before Print(), because it decides the template.
    prt->Table = &m_table.cursor();
    prt->ReservationData = m_reservations->isChecked();
    prt->Print(Title);
}

void TFormGWRRep1::exportToExcel()
{
    gwdb::Cursor &cursor = m_table.cursor();
    if (cursor.eof() || cursor.recno() == 0 || cp949::decode(cursor.text("GWR01")).trimmed().isEmpty()) {
        ShowInfoMessage(QStringLiteral("현재 접수/예약 자료 확인요망."));
        return;
    }
    buildSelection();
    // Pairs of field name and caption. The loop below appends both halves together, so equal
    // positions in FieldNames and Captions belong to the same column, and the order here is the
    // order handed to the export form.
    static const char *const kColumns[][2] = {
        {"GWR01", "예약일자"}, {"GWR02", "예약시간"}, {"GWR03", "접수일자"}, {"GWR04", "접수시간"},
        {"GWR12", "종료일자"}, {"GWR13", "종료시간"}, {"GWR10", "예약내용"}, {"GWR11", "예약인원"},
        {"GWR21", "고객성명"}, {"GWM14", "차량번호"}, {"GWM12", "휴 대 폰"}, {"GWM34", "자택전화"},
        {"GWM27", "회사전화"}};
    TFormDBFtoXLS form(this);
    form.Table = &m_table;
    // The object name set in the constructor, FormGWRRep1.
    form.IniName = objectName();
    for (const auto &column : kColumns) {
        form.FieldNames.append(QString::fromLatin1(column[0]));
        form.Captions.append(QString::fromUtf8(column[1]));
    }
    // The result is ignored: this dialog is accepted however the export form ends, whereas print()
    // leaves it open.
    prompts().execDialog(&form);
    accept();
}

bool TFormGWRRep1::previewKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    // Takes the press away from QDialog, which would reject at once; previewKeyRelease() does the
    // closing.
    if (key == Qt::Key_Escape)
        return true;
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    // Enter walks through the visible edits: from the start date to the end date, and from the end
    // date, day or month to the print button. On other widgets it is left unhandled.
    QWidget *target = keyTarget();
    if (target == m_from)
        m_to->setFocus();
    else if (target == m_dayEdit || target == m_monthEdit || target == m_to)
        findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->setFocus();
    else
        return false;
    return true;
}

bool TFormGWRRep1::previewKeyRelease(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F12:
        // The function keys call the action directly through RunAction, not through the buttons'
        // guarded slots.
        RunAction([this] { print(); });
        return true;
    case Qt::Key_F11:
        RunAction([this] { exportToExcel(); });
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

} // namespace gw
