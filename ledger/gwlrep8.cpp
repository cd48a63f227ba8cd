/*
 * Prints the customers' cash book entries of a chosen day, month or range. firstShow() opens the
 * book and customer tables; accept() has BuildSelection() turn the choice into a title and a
 * condition, narrows the book's cursor to it and hands both cursors to the print. The tables stay
 * open between prints and are closed in done().
 */
#include "ledger/gwlrep8.h"

#include "ledger/gwl_cash_book.h"
#include "ledger/gwl_prints.h"
#include "core/action.h"
#include "core/cp949.h"
#include "data/tables_accounts.h"
#include "data/tables_customer.h"
#include "engine/cursor.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QShowEvent>

namespace gw {

using gwdb::CompareOp;
using gwdb::Condition;

TFormGWLRep8::TFormGWLRep8(QWidget *parent) : TFormGWScope01(QStringLiteral("FormGWLRep8"), false, parent)
{
    setWindowTitle(QStringLiteral("기간별 고객 입출금 현황"));
    auto *note = new QLabel(QStringLiteral("* 지정 기간의 전체 고객 입출금 내역(예:회비)을 출력합니다."), this);
    layout()->addWidget(note);
}

void TFormGWLRep8::firstShow()
{
    TFormGWScope01::firstShow();
    RunAction([this] {
        if (!m_book.isOpen())
            OpenCashBookTable(m_book);
        if (!m_customers.isOpen()) {
            OpenCustomerTable(m_customers);
            m_customers.cursor().setOrder(QByteArrayLiteral("GWM05"));
        }
    });
    // Always in the screen's centre, wherever it was left before: it keeps
    // no place of its own (a minimised dialog restored stays where it was).
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFormGWLRep8::BuildSelection(QString &title, Condition &selection)
{
    // Runs first, because the caption, mode and dates used below come from the choice it reads.
    readChoice();
    title = QStringLiteral("거래 내역 현황 ( ") + ScopeCaption + QStringLiteral(" )");
    const QByteArray from = cp949::encode(DateFrom);
    const QByteArray to = cp949::encode(DateTo);
    Condition period = Condition::compare("GWLST02", CompareOp::Equal, from);   // day, or every date of the month
    // Only mode 3 looks at DateTo. Both bounds are inclusive, so a range that starts and ends on
    // the same day still takes that day's entries.
    if (ScopeMode == 3)
        period = Condition::compare("GWLST02", CompareOp::GreaterEqual, from)
                 && Condition::compare("GWLST02", CompareOp::LessEqual, to);
    selection = Condition::compare("GWLST01", CompareOp::NotEqual, cp949::encode(kGeneralBookKey)) && period;
}

void TFormGWLRep8::accept()
{
    RunAction([this] {
        QString title;
        Condition selection;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        BuildSelection(title, selection);
        gwdb::Cursor &entries = m_book.cursor();
        // The cursor keeps its state from one print to the next, so the last scope and date order
        // are dropped before the new filter is set.
        entries.clearScope();
        entries.setOrder(0);
        entries.setFilter(selection);
        entries.setOrder(QByteArrayLiteral("GWLST02"));
        entries.first();
        QApplication::restoreOverrideCursor();
        TGWLPrt8 print;
        print.Table = &entries;
        print.CustomerTable = &m_customers.cursor();
        print.Print(title);
    });
}

void TFormGWLRep8::done(int result)
{
    m_book.close();
    m_customers.close();
    // Past the period dialog's own close, which would store a place.
    QDialog::done(result);
}

} // namespace gw
