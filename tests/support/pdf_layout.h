#pragma once
// Checks of a printed PDF against the paper: every word lies inside its
// page, no two words lie over each other (on one row or across rows), and
// no character is lost (the PDF holds
// the same characters as the text the report writes to a text file).
// pdftotext drops characters that start beyond the page edge, so a cut
// line shows as characters missing from the PDF.

#include "tests/support/pdf_words.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace testsupport {

struct PdfPage {
    double width = 0;
    double height = 0;
    QList<PdfWord> words;
};

// Every page of a PDF with its size and words (pdftotext -bbox-layout).
inline QList<PdfPage> pdfPages(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression pageRe(QStringLiteral(R"RE(<page width="([\d.]+)" height="([\d.]+)">)RE"));
    static const QRegularExpression wordRe(QStringLiteral(
        R"RE(<word xMin="(-?[\d.]+)" yMin="(-?[\d.]+)" xMax="(-?[\d.]+)" yMax="(-?[\d.]+)">([^<]*)</word>)RE"));
    QList<PdfPage> pages;
    qsizetype from = 0;
    for (auto it = pageRe.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!pages.isEmpty()) {
            for (auto w = wordRe.globalMatch(html.mid(from, m.capturedStart() - from)); w.hasNext();) {
                const auto wm = w.next();
                pages.last().words.append({wm.captured(1).toDouble(), wm.captured(2).toDouble(),
                                            wm.captured(3).toDouble(), wm.captured(4).toDouble(), wm.captured(5)});
            }
        }
        pages.append({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        from = m.capturedEnd();
    }
    if (!pages.isEmpty()) {
        for (auto w = wordRe.globalMatch(html.mid(from)); w.hasNext();) {
            const auto wm = w.next();
            pages.last().words.append({wm.captured(1).toDouble(), wm.captured(2).toDouble(),
                                        wm.captured(3).toDouble(), wm.captured(4).toDouble(), wm.captured(5)});
        }
    }
    return pages;
}

// The characters of a text without blanks, in order (pdftotext turns
// entities back: &amp; &lt; &gt; &quot;).
inline QString inkOf(QString text)
{
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    QString ink;
    for (const QChar c : text) {
        if (!c.isSpace())
            ink += c;
    }
    std::sort(ink.begin(), ink.end());
    return ink;
}

// What is wrong with the printed pages: words outside their page, words
// whose boxes cross, characters of expected (the report's text) missing
// from the PDF. Empty when the paper holds the text whole. (The printer may
// add to the text, as the waybills' large address words.)
inline QStringList pdfLayoutProblems(const QString &pdf, const QString &expected)
{
    QStringList problems;
    const QList<PdfPage> pages = pdfPages(pdf);
    if (pages.isEmpty())
        return {QStringLiteral("no pages in ") + pdf};
    QString printed;
    for (int n = 0; n < pages.size(); ++n) {
        const PdfPage &page = pages[n];
        const QString where = QStringLiteral("page %1: ").arg(n + 1);
        constexpr double kEdge = 0.01;
        for (const PdfWord &w : page.words) {
            printed += w.text;
            if (w.xMin < -kEdge || w.yMin < -kEdge || w.xMax > page.width + kEdge || w.yMax > page.height + kEdge)
                problems << where + QStringLiteral("\"%1\" at %2,%3-%4,%5 outside %6 x %7")
                                        .arg(w.text).arg(w.xMin).arg(w.yMin).arg(w.xMax).arg(w.yMax)
                                        .arg(page.width).arg(page.height);
        }
        // No two words lie over each other: neither words of different rows
        // nor two texts put on one row (pdftotext then reads their
        // characters as words of their own, interleaved, whose boxes
        // cross). Words touch at most. (A word may span rows where nothing
        // else stands, as the waybills' large address words.)
        QList<PdfWord> words = page.words;
        std::sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) { return a.yMin < b.yMin; });
        constexpr double kTouch = 0.05;
        for (qsizetype i = 0; i < words.size(); ++i) {
            const PdfWord &a = words[i];
            for (qsizetype j = i + 1; j < words.size() && words[j].yMin < a.yMax - kTouch; ++j) {
                const PdfWord &b = words[j];
                if (b.xMin < a.xMax - kTouch && a.xMin < b.xMax - kTouch)
                    problems << where + QStringLiteral("\"%1\" (%2,%3-%4,%5) lies over \"%6\" (%7,%8-%9,%10)")
                                            .arg(a.text).arg(a.xMin).arg(a.yMin).arg(a.xMax).arg(a.yMax)
                                            .arg(b.text).arg(b.xMin).arg(b.yMin).arg(b.xMax).arg(b.yMax);
            }
        }
    }
    const QString want = inkOf(expected);
    const QString got = inkOf(printed);
    if (want != got) {
        QMap<QChar, int> count;
        for (const QChar c : want)
            ++count[c];
        for (const QChar c : got)
            --count[c];
        QString missing;
        for (auto it = count.cbegin(); it != count.cend(); ++it) {
            if (it.value() > 0)
                missing += QString(it.value(), it.key());
        }
        if (!missing.isEmpty())
            problems << QStringLiteral("characters missing from the paper: \"%1\"").arg(missing);
    }
    return problems;
}

// Words of the printed pages that hold two or more amounts run together
// (digits and commas not grouped as one amount: "99,99999,999,999"), as
// pdftotext reads amounts printed without a blank between them.
inline QStringList amountsRunTogether(const QString &pdf)
{
    static const QRegularExpression number(QStringLiteral("^[0-9,]*[0-9],[0-9,]*$"));
    static const QRegularExpression oneAmount(QStringLiteral("^[0-9]{1,3}(,[0-9]{3})*$"));
    QStringList words;
    for (const PdfPage &page : pdfPages(pdf)) {
        for (const PdfWord &w : page.words) {
            if (number.match(w.text).hasMatch() && !oneAmount.match(w.text).hasMatch())
                words << w.text;
        }
    }
    return words;
}

} // namespace testsupport
