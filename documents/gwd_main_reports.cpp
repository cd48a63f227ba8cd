// The trading-party window's period commands: the issue history report and
// the period export of the document lines.
#include "documents/gwd_main.h"

#include "documents/doc_lines.h"
#include "documents/gwd_prt01.h"
#include "documents/gwscope03.h"
#include "foundation/gwscope01.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "data/tables_accounts.h"
#include "foundation/xlsx_sheet.h"

#include <QApplication>
#include <QFileInfo>

namespace gw {

namespace {

// The issue history's period dialog; false when cancelled.
bool askPeriod(bool nameAllowed, TFormGWScope03 &scope)
{
    // NameAllowed has to be set before the dialog runs. On true, the caller's scope holds what the
    // user entered, and printIssueHistory reads the dates, party name and caption from it.
    scope.NameAllowed = nameAllowed;
    return prompts().execDialog(&scope) == QDialog::Accepted;
}

// A second party table in GWD01 order and a second line table filtered to
// the period (from .. to as the period dialogs give them), in LST01 order on
// its first line.
void openPeriodTables(DataTable &parties, DataTable &lines, const QString &from, const QString &to)
{
    // Both tables belong to the calling command, so the order and filter set here leave the
    // window's own m_gwd and m_gwdl cursors as they are.
    OpenDocumentTable(parties);
    // The callers' party seeks pass a line's LST01 value, so the party cursor has to stand in
    // GWD01 order.
    parties.cursor().setOrder(QByteArrayLiteral("GWD01"));
    OpenDocumentLineTable(lines);
    lines.cursor().setOrder(0);
    lines.cursor().setFilter(DateKeyBetween(from, to));
    // LST01 order keeps the lines of one party together; the report relies on this, as it prints a
    // subtotal whenever the key changes.
    lines.cursor().setOrder(QByteArrayLiteral("LST01"));
    lines.cursor().first();
}

} // namespace

void TFormDocMain::printIssueHistory()
{
    if (!isBrowsing() || !checkRight(QStringLiteral("PRT")))
        return;
    TFormGWScope03 scope(this);
    if (!askPeriod(true, scope))
        return;
    DataTable parties;
    DataTable lines;
    // Declared after the tables and before the report, so on any exit, a throw included, the
    // report goes first, then the tables are closed while they still exist, and the window comes
    // back to the front.
    struct Restore {
        DataTable &a, &b;
        QWidget *form;
        ~Restore()
        {
            a.close();
            b.close();
            form->activateWindow();
        }
    } restore{parties, lines, this};
    // Qt stacks override cursors, so this one must be taken off exactly once on both paths; the
    // catch does that and rethrows.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        openPeriodTables(parties, lines, scope.DateFrom, scope.DateTo);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    TGWDPrt01 report;
    report.LineTable = &lines;
    report.PartyTable = &parties;
    // An empty name means all parties. FinalSubtotal governs only the closing subtotal in foot(),
    // so with a name given the report ends on the grand total alone.
    report.NameFilter = !scope.PartyName.isEmpty();
    report.PartyName = scope.PartyName;
    report.FinalSubtotal = scope.PartyName.isEmpty();
    report.Print(scope.ScopeCaption);
}

// Walks the period's lines in party order and writes one row for each line whose party is found.
// The file is asked for only once there is something to write, and the folder is remembered only
// after a successful commit.
void TFormDocMain::exportPeriod()
{
    if (!isBrowsing() || !checkRight(QStringLiteral("PRT")))
        return;
    // A day, a month, a range or every period ("전  체").
    TFormGWScope01 scope(this);
    if (prompts().execDialog(&scope) != QDialog::Accepted)
        return;
    DataTable parties;
    DataTable lines;
    struct Close {
        DataTable &a, &b;
        ~Close()
        {
            a.close();
            b.close();
        }
    } close{parties, lines};
    openPeriodTables(parties, lines, scope.DateFrom, scope.DateTo);
    gwdb::Cursor &line = lines.cursor();
    // openPeriodTables left the cursor on the first line within the period, so eof() here means
    // the period is empty.
    if (line.eof()) {
        ShowInfoMessage(QStringLiteral("해당자료가 없습니다. 확인요망"));
        return;
    }
    const QString today = currentDateTime().date().toString(QStringLiteral("yyyy.MM.dd"));
    const QString folder = ReadFolderSetting(QStringLiteral("PUTDIR"), ProgramFolder());
    QString path = prompts().saveFileName(QStringLiteral("엑셀파일 저장"), folder, QStringLiteral("발행내역 ") + today,
                                          QStringLiteral("Excel Files (*.xlsx)"));
    if (path.isEmpty())
        return;
    path = WithExtension(path, QStringLiteral("xlsx"));
    XlsxSheet sheet(path);
    if (!sheet.isOpen()) {
        ShowInfoMessage(QStringLiteral("엑셀파일을 만들 수 없습니다: ") + path);
        return;
    }
    const QStringList captions = {QStringLiteral("상호(사업자번호)"), QStringLiteral("발행일자"), QStringLiteral("품목"),
                                  QStringLiteral("규격"), QStringLiteral("단가"), QStringLiteral("수량"),
                                  QStringLiteral("공급가액"), QStringLiteral("부가세액"), QStringLiteral("합계금액")};
    for (int c = 0; c < captions.size(); ++c)
        sheet.writeText(0, c, captions.at(c));
    // Row 0 holds the captions. The row number advances only after a line is written, so skipped
    // lines leave no gaps.
    int row = 1;
    gwdb::Cursor &party = parties.cursor();
    for (bool ok = line.first(); ok; ok = line.next()) {
        if (!party.seek(line.paddedText("LST01")))
            continue;   // the line of a deleted party
        // The limit of 50 applies to the joined text, so a very long name costs part of the number
        // in brackets.
        const QString name = cp949::cutText(cp949::decode(party.text("GWD03")).trimmed() + QStringLiteral("(") +
                                                 cp949::decode(party.text("GWD12")).trimmed() + QStringLiteral(")"),
                                             50);
        sheet.writeText(row, 0, name);
        sheet.writeText(row, 1, QStringLiteral("%1.%2.%3").arg(cp949::decode(line.paddedText("LST10")),
                                                               cp949::decode(line.paddedText("LST11")),
                                                               cp949::decode(line.paddedText("LST12"))));
        sheet.writeText(row, 2, cp949::decode(line.text("LST13")));
        sheet.writeText(row, 3, cp949::decode(line.text("LST14")));
        int column = 4;
        // These four fill columns 4 to 7 and leave column at 8 for the total. LST17 of 100000 and
        // LST19 of 10000 give 110000 there.
        for (const char *f : {"LST15", "LST16", "LST17", "LST19"})
            sheet.writeNumber(row, column++, double(line.integer(f)));
        sheet.writeNumber(row, column, double(line.integer("LST17") + line.integer("LST19")));
        ++row;
    }
    if (!sheet.commit()) {
        ShowInfoMessage(QStringLiteral("엑셀파일을 저장할 수 없습니다: ") + path);
        return;
    }
    // The next export reads this folder back as the starting point of its save dialog.
    WriteFolderSetting(QStringLiteral("PUTDIR"), QFileInfo(path).absolutePath());
}

} // namespace gw
