/*
 * Gives the printing tests a controlled setting: records from a list, folders made for the test,
 * dialogs answered by script and words read back from a PDF. A test queues its dialog answers
 * before it runs a report, because they are used up as the dialogs open. CustomerList hooks its
 * callbacks into a TxDBReport; these read the current record from the shared ListSource, fill
 * template lines and print them through the report's TxPrtOn. They also log what they print, so
 * rows and records can be compared without reading the output.
 */
#pragma once
// Shared pieces of the printing tests: temporary folders and scripted
// prompts, a record source over a list, a printer directory whose one
// printer writes a PDF, and a small customer list print class.

#include "core/cp949.h"
#include "printing/db_report.h"
#include "printing/page_setup.h"
#include "printing/print_host.h"
#include "printing/print_template.h"
#include "printing/prt_on.h"
#include "tests/support/pdf_printer.h"
#include "tests/support/pdf_words.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"
#include "tests/support/file_bytes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <gtest/gtest.h>

namespace printing::test {

struct Row {
    QString name;
    QString address;
};

// Record numbers count from 1 and m_pos from 0; m_pos equal to the list size means the end. With
// three rows the end is position 3, record number 4. current() needs a position before the end.
class ListSource : public RowSource {
public:
    explicit ListSource(QList<Row> rows) : m_rows(std::move(rows)) {}
    void first() override { m_pos = 0; }
    void next() override { if (m_pos < m_rows.size()) ++m_pos; }
    bool eof() const override { return m_pos >= m_rows.size(); }
    qint64 recordNumber() const override { return m_pos + 1; }
    // Clamps instead of failing: with three rows, goTo(2) gives position 1, goTo(0) position 0 and
    // goTo(9) position 3, which is eof. Going back to a saved recordNumber() restores the place,
    // even at the end.
    void goTo(qint64 n) override { m_pos = qBound<qint64>(0, n - 1, m_rows.size()); }
    void beginReport() override { ++begun; }
    void endReport() override { ++ended; }
    const Row &current() const { return m_rows.at(m_pos); }
    qsizetype position() const { return m_pos; }

    int begun = 0;
    int ended = 0;

private:
    QList<Row> m_rows;
    qsizetype m_pos = 0;
};

using gw::test::NoPrinters;
using gw::test::PdfPrinterDirectory;

using testsupport::PdfWord;
using testsupport::pdfWords;

// The words whose top lies within tolerance of top (points), left to right.
inline QList<PdfWord> wordsAt(const QList<PdfWord> &words, double top, double tolerance = 3.0)
{
    QList<PdfWord> line;
    for (const PdfWord &w : words) {
        // The comparison is strict: for top 100 and the default tolerance, a word at 102.9 is kept
        // and one at 103 is not.
        if (std::abs(w.yMin - top) < tolerance)
            line.append(w);
    }
    std::sort(line.begin(), line.end(), [](const PdfWord &a, const PdfWord &b) { return a.xMin < b.xMin; });
    return line;
}

// Puts no blank between words, so Korean text that comes back from the PDF as single syllables
// still compares equal to the whole string.
inline QString joined(const QList<PdfWord> &words)
{
    QString text;
    for (const PdfWord &w : words)
        text += w.text;
    return text;
}

using testsupport::readAll;

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A failed ASSERT_TRUE leaves only this function; the calling test carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folders.isValid());
        folders.useDataFolder();
        setPrinterDirectory(std::make_shared<NoPrinters>());
    }
    // The directory is held outside the fixture, so it does not go away with the test object and
    // has to be reset here.
    void TearDown() override { setPrinterDirectory(nullptr); }

    // Nothing is put between the folder and sys/, so dataFolder() has to end with a slash.
    QString sysFile(const QString &name) const { return folders.dataFolder() + QStringLiteral("sys/") + name; }

    // Answers the next print dialog: tweak may set its controls, then the
    // named button is clicked.
    void answerSetup(const QString &button, std::function<void(QDialog *)> tweak = {})
    {
        // Both values are captured by copy, because the lambda runs when the dialog opens, after
        // answerSetup has returned.
        prompts.answerDialog([button, tweak](QDialog *d) {
            if (tweak)
                tweak(d);
            d->findChild<QPushButton *>(button)->click();
            return d->result();
        });
    }
    // Answers the next preview window, keeping what it showed.
    void answerPreview()
    {
        prompts.answerDialog([this](QDialog *d) {
            previewIndicator = d->findChild<QWidget *>(QStringLiteral("StaticText1"))->property("text").toString();
            previewText = d->findChild<QWidget *>(QStringLiteral("Memo1"))->property("plainText").toString();
            return int(QDialog::Accepted);
        });
    }
    // Tries a line edit first, then a combo box. A combo box that is not editable accepts only a
    // text from its list; any other text, or a name that fits neither kind, changes nothing and
    // reports no failure.
    static void setBox(QDialog *d, const char *name, const QString &text)
    {
        if (auto *e = d->findChild<QLineEdit *>(QLatin1String(name)))
            e->setText(text);
        else if (auto *c = d->findChild<QComboBox *>(QLatin1String(name)))
            c->setCurrentText(text);
    }

    gw::test::TestFolders folders;
    gw::test::ScriptedPrompts prompts;
    QString previewIndicator;
    QString previewText;
};

// The customer list: head (title, date and page, captions), one body line
// per record, foot (rule, count, a mark-up line).
class CustomerList {
public:
    static constexpr const char *kName = "TESTPRT#1";

    // The callbacks pick lines by index: 0 to 2 are the head, 3 the body and 4 to 6 the foot.
    // Adding or moving a line means changing those indexes too.
    static QByteArray templateBytes()
    {
        const QStringList lines = {
            QStringLiteral("   .TITLE"),
            QStringLiteral("일자: .DATE       쪽: .PG"),
            QStringLiteral("번호 성명       주소"),
            QStringLiteral(".SEQ .NAME      .ADDR"),
            QStringLiteral("-------------------------"),
            QStringLiteral("합계: .CNT 명"),
            QStringLiteral("AB#F14CD#L10EF"),
        };
        return cp949::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    }

    // The callbacks capture this and the source is kept by reference, so the object must not be
    // copied or moved and the source must outlive it. The default of 3 foot lines matches the
    // three put() calls in foot().
    CustomerList(ListSource &source, int footLines = 3) : m_source(source)
    {
        report.Title = QStringLiteral("고객목록");
        report.ReportName = QLatin1String(kName);
        report.FootLines = footLines;
        report.Table = &source;
        report.FreeTarget = false;
        // Only the sequence restarts here; starts, printed and bodyRecords go on growing if the
        // same object is run again.
        report.OnStart = [this] { ++starts; m_seq = 0; };
        report.OnHead = [this] { head(); };
        report.OnBody = [this] { body(); };
        report.OnFoot = [this] { foot(); };
    }

    bool run()
    {
        // m_lines has to be filled before Run, since the callbacks index into it unchecked. If
        // loading fails, no callback is run.
        if (!LoadPrintTemplate(templatePath(QLatin1String(kName)), m_lines, 6))
            return false;
        report.Run();
        return true;
    }

    TxDBReport report;
    int starts = 0;
    QList<QPair<int, QByteArray>> printed; // row and line, in order
    QList<int> bodyRecords;                 // record number of each body
    std::function<void(int)> afterBody;

private:
    void put(const QByteArray &line)
    {
        TxPrtOn &prt = *report.Prt;
        prt.PrintAt(prt.CurrentRow + 1, 1, line);
        // The row is read after printing because PrintAt may break the page: with a last line of
        // 3, a line meant for row 4 lands on row 1, and 1 is what gets logged.
        printed.append({prt.CurrentRow, line});
    }
    void head()
    {
        TxPrtOn &prt = *report.Prt;
        const QList<QByteArray> head = {
            fillTemplateLine(m_lines[0], {templateField(".TITLE", QStringLiteral("고객목록"))}),
            fillTemplateLine(m_lines[1], {templateField(".DATE", QStringLiteral("2026.12.17")),
                                          templateField(".PG", QString::asprintf("%3d", prt.PageNo))}),
            m_lines[2]};
        // The head uses fixed rows 1 to 3 instead of put(), so it does not depend on where the
        // previous page stopped.
        for (int i = 0; i < head.size(); ++i) {
            prt.PrintAt(i + 1, 1, head[i]);
            printed.append({i + 1, head[i]});
        }
    }
    void body()
    {
        ++m_seq;
        const Row &row = m_source.current();
        put(fillTemplateLine(m_lines[3], {templateField(".SEQ", QString::asprintf("%3d", m_seq)),
                                          templateField(".NAME", row.name),
                                          templateField(".ADDR", row.address)}));
        bodyRecords.append(int(m_source.recordNumber()));
        // Called last, when the line is printed and logged, so a test can step in after a chosen
        // record.
        if (afterBody)
            afterBody(m_seq);
    }
    void foot()
    {
        put(m_lines[4]);
        // m_seq has been raised once for each body line since the start, across pages, so it
        // doubles as the count; without records it is 0.
        put(fillTemplateLine(m_lines[5], {templateField(".CNT", QString::number(m_seq))}));
        put(m_lines[6]);
    }

    ListSource &m_source;
    QList<QByteArray> m_lines;
    int m_seq = 0;
};

inline QList<Row> threeCustomers()
{
    return {{QStringLiteral("김철수"), QStringLiteral("서울시 강남구")},
            {QStringLiteral("이영희"), QStringLiteral("부산")},
            {QStringLiteral("Park"), QStringLiteral("대구 중구")}};
}

} // namespace printing::test
