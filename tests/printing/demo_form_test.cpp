// The chart window offscreen: sorting and the 15-point cut as a table of
// cases, every kind chosen from the kind list by keys, marks with thousands
// separators, zoom and axis moves with "기본값", the depth effect, and the
// F12 print preview printed to PDF and read back with pdftotext.
#include "core/action.h"
#include "printing/demo_form.h"
#include "tests/support/focused.h"
#include "tests/support/screen_fit.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QPieSeries>
#include <QPieSlice>
#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QLegend>
#include <QLegendMarker>
#include <QListWidget>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QValueAxis>
#include <gtest/gtest.h>

#include <cmath>

using namespace gw;

namespace {

// Holds one chart form and the prompts that answer its dialogs. Members are destroyed in reverse
// order, so the prompts outlive the form.
class ChartWindow : public ::testing::Test {
protected:
    // Fills and shows the form. Points without a label get P1, P2 and so on: three values with no
    // labels give P1, P2, P3. Labels are appended while values are replaced, so call it once per
    // form. Captions have to be set before it, since the chart is shown here.
    void open(const QList<qint64> &values, const QStringList &labels = {})
    {
        for (int i = 0; i < values.size(); ++i)
            form.Labels << (i < labels.size() ? labels[i] : QStringLiteral("P%1").arg(i + 1));
        form.Values = values;
        form.ChartTitle = QStringLiteral("발신자 콜수 현황");
        form.SortByValue = true;
        form.show();
        // Key presses go to the focused widget, so the window is made active and pending events
        // are run before a test goes on.
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
    }
    QPushButton *button(const char *name) { return form.findChild<QPushButton *>(QString::fromLatin1(name)); }
    // Finds the visible axis whose type is exactly the value type. A QCategoryAxis derives from
    // QValueAxis but reports its own type, so it is passed over. Returns null if there is none.
    // The tests ask again after each change instead of keeping the pointer.
    QValueAxis *valueAxis()
    {
        for (QAbstractAxis *a : form.currentChart()->axes())
            if (a->isVisible() && a->type() == QAbstractAxis::AxisTypeValue)
                return static_cast<QValueAxis *>(a);
        return nullptr;
    }
    // Takes the first axis that is not a plain value axis, and gives an empty string when the
    // chart has none.
    QString labelAxisTitle()
    {
        for (QAbstractAxis *a : form.currentChart()->axes())
            if (a->type() != QAbstractAxis::AxisTypeValue || qobject_cast<QCategoryAxis *>(a))
                return a->titleText();
        return {};
    }
    // Grabs the view as pixels, so two calls compare unequal as soon as anything visible differs.
    QImage picture() { return form.currentView()->grab().toImage(); }
    void press(Qt::Key key) { QTest::keyClick(test::FocusedIn(&form), key); }

    test::ScriptedPrompts prompts;
    TDemoForm form;
};

} // namespace

TEST(ChartPoints, ExchangeSortLargestFirst)
{
    QStringList labels{"A", "B", "C"};
    QList<qint64> values{5, 5, 7};
    // Exchanging the first and third points puts 7 in front and leaves B in the middle, which
    // gives C, B, A. A stable sort would give C, A, B, so replacing the algorithm with one fails
    // here.
    TDemoForm::SortPoints(labels, values);
    EXPECT_EQ(values, (QList<qint64>{7, 5, 5}));
    EXPECT_EQ(labels, (QStringList{"C", "B", "A"})); // equal values change places
}

TEST_F(ChartWindow, PointsShownAndCaptions)
{
    // The cut has an edge: 16 points are still shown whole, while 17 drop to 15. ShowAll lifts the
    // cut, and fewer points than the limit stay as they are.
    const struct {
        int points;
        bool showAll;
        int shown;
    } cases[] = {{20, false, 15}, {16, false, 16}, {17, false, 15}, {20, true, 20}, {3, false, 3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.points);
        TDemoForm f;
        for (int i = 0; i < c.points; ++i) {
            f.Labels << QStringLiteral("L%1").arg(i);
            // 7 and 23 share no factor, so up to 23 points get different values in mixed order: 0,
            // 7, 14, 21, 5 and so on. Without ties the expected order is unambiguous, and values
            // below 23 need no thousands separator.
            f.Values << (i * 7) % 23;
        }
        f.SortByValue = true;
        f.ShowAll = c.showAll;
        f.show();
        QApplication::processEvents();
        const QStringList marks = f.markTexts();
        ASSERT_EQ(marks.size(), c.shown);
        // The largest values, in order.
        QList<qint64> sorted;
        for (int i = 0; i < c.points; ++i)
            sorted << (i * 7) % 23;
        std::sort(sorted.begin(), sorted.end(), std::greater<>());
        for (int i = 0; i < c.shown; ++i)
            EXPECT_TRUE(marks[i].endsWith(QString::number(sorted[i]))) << marks[i].toStdString();
    }
    // The fixture's own form sets no captions, so this part checks the default axis titles as well
    // as the separator in the marks.
    open({1234567, 5}, {"A", "B"});
    EXPECT_EQ(form.markTexts(), (QStringList{"A\n1,234,567", "B\n5"}));
    EXPECT_EQ(labelAxisTitle(), QStringLiteral("담당자"));
    EXPECT_EQ(valueAxis()->titleText(), QStringLiteral("매출액"));
    EXPECT_EQ(form.currentKind(), TDemoForm::Bar);
}

TEST_F(ChartWindow, EveryKindIsChosenByKeysAndDrawsItsPoints)
{
    open({30, 20, 10}, {"가", "나", "다"});
    form.findChild<QListWidget *>(QStringLiteral("ListBox1"))->setFocus();
    press(Qt::Key_Home);
    // Home selects row 0 and each Down moves one row, so the list rows must stand in the order of
    // the Kind values. A kind inserted in only one of the two breaks the match.
    for (int k = 0; k < TDemoForm::KindCount; ++k) {
        SCOPED_TRACE(k);
        if (k > 0)
            press(Qt::Key_Down);
        ASSERT_EQ(form.currentKind(), TDemoForm::Kind(k));
        EXPECT_FALSE(form.currentChart()->series().isEmpty());
        EXPECT_EQ(form.currentChart()->title(), QStringLiteral("발신자 콜수 현황"));
        const int marks = form.markTexts().size();
        // Three points are below the cut, so each kind shows three marks, except FastLine, which
        // shows none.
        EXPECT_EQ(marks, k == TDemoForm::FastLine ? 0 : 3);
        // Only the kind's own options show.
        EXPECT_EQ(form.findChild<QCheckBox *>(QStringLiteral("CheckBox4"))->isVisible(), k == TDemoForm::Area);
        EXPECT_EQ(form.findChild<QCheckBox *>(QStringLiteral("CheckBox3"))->isVisible(), k == TDemoForm::Pie);
        EXPECT_EQ(form.findChild<QComboBox *>(QStringLiteral("RadioGroupMultiBar2"))->isVisible(),
                  k == TDemoForm::HorizontalBar);
    }
    EXPECT_EQ(form.markTexts().first(), QStringLiteral("가\n30"));
    // The horizontal bars: labels on the right, values at the bottom, one
    // line per mark; the four multi-bar modes change the series.
    form.findChild<QListWidget *>(QStringLiteral("ListBox1"))->setCurrentRow(TDemoForm::HorizontalBar);
    EXPECT_EQ(form.markTexts().first(), QStringLiteral("가 30"));
    EXPECT_EQ(valueAxis()->alignment(), Qt::AlignBottom);
    auto *modes = form.findChild<QComboBox *>(QStringLiteral("RadioGroupMultiBar2"));
    // Collects the series type of each mode. A set keeps equal types once, so four modes leave
    // three entries.
    QSet<int> types;
    for (int m = 0; m < 4; ++m) {
        modes->setCurrentIndex(m);
        types << form.currentChart()->series().first()->type();
    }
    EXPECT_EQ(types.size(), 3); // none and stacked share a series kind
    // Stairs and the round pie redraw.
    form.findChild<QListWidget *>(QStringLiteral("ListBox1"))->setCurrentRow(TDemoForm::Area);
    // Taken before the click as the picture to compare with; the option has to change visible
    // pixels, not just the state of the box.
    const QImage plain = picture();
    form.findChild<QCheckBox *>(QStringLiteral("CheckBox4"))->click();
    EXPECT_NE(picture(), plain);
    form.findChild<QListWidget *>(QStringLiteral("ListBox1"))->setCurrentRow(TDemoForm::Pie);
    const QImage round = picture();
    form.findChild<QCheckBox *>(QStringLiteral("CheckBox3"))->click();
    EXPECT_NE(picture(), round);
}

TEST_F(ChartWindow, ZoomAndAxisMovesEnableTheResetButton)
{
    open({100, 50, 20});
    QPushButton *reset = button("Button3");
    EXPECT_FALSE(reset->isEnabled());
    QValueAxis *axis = valueAxis();
    // The limits are copied as numbers, because the axis itself changes with every zoom and move.
    const qreal min = axis->min(), max = axis->max();
    // BitBtn1 zooms in, so the visible range gets narrower; BitBtn2 below makes it wider. The
    // reset between them lets both be measured against the same starting range.
    button("BitBtn1")->click();
    EXPECT_TRUE(reset->isEnabled());
    EXPECT_LT(valueAxis()->max() - valueAxis()->min(), max - min);
    reset->click();
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_DOUBLE_EQ(valueAxis()->max(), max);
    button("BitBtn2")->click();
    EXPECT_GT(valueAxis()->max() - valueAxis()->min(), max - min);
    reset->click();
    // The up arrow moves the vertical axis by 10 percent of its range.
    button("SpeedButton3")->click();
    EXPECT_TRUE(reset->isEnabled());
    // The tolerance is one percent of the range, a tenth of the expected move. On a range of 0 to
    // 100 the new minimum must lie between 9 and 11.
    EXPECT_NEAR(valueAxis()->min(), min + (max - min) / 10, (max - min) / 100);
    reset->click();
    button("SpeedButton2")->click();
    EXPECT_NEAR(valueAxis()->min(), min - (max - min) / 10, (max - min) / 100);
    // On the horizontal bar page the value axis is horizontal.
    form.findChild<QListWidget *>(QStringLiteral("ListBox1"))->setCurrentRow(TDemoForm::HorizontalBar);
    const qreal hmin = valueAxis()->min(), hmax = valueAxis()->max();
    // No reset follows here, so the moves add up. On a range of 0 to 100 the minimum goes to 10,
    // then back to 0 with the first opposite click and to -10 with the second.
    button("SpeedButton1")->click();
    EXPECT_NEAR(valueAxis()->min(), hmin + (hmax - hmin) / 10, (hmax - hmin) / 100);
    button("SpeedButton4")->click();
    button("SpeedButton4")->click();
    EXPECT_NEAR(valueAxis()->min(), hmin - (hmax - hmin) / 10, (hmax - hmin) / 100);
}

TEST_F(ChartWindow, DepthChangesTheDrawingAndItsBarsChangeItAgain)
{
    open({100, 50, 20});
    auto *box = form.findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    auto *depth = form.findChild<QScrollBar *>(QStringLiteral("ScrollBar2"));
    auto *rotation = form.findChild<QScrollBar *>(QStringLiteral("ScrollBar3"));
    // The two scroll bars work only while the box is checked, so they start disabled along with
    // it.
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(depth->isEnabled());
    EXPECT_FALSE(rotation->isEnabled());
    const QImage flat = picture();
    box->click();
    EXPECT_TRUE(depth->isEnabled());
    EXPECT_TRUE(rotation->isEnabled());
    const QImage deep = picture();
    EXPECT_NE(deep, flat);
    // Setting the value in code emits the same change signal as dragging the bar, so the chart
    // redraws before the next picture.
    depth->setValue(100);
    const QImage deeper = picture();
    EXPECT_NE(deeper, deep);
    rotation->setValue(200);
    EXPECT_NE(picture(), deeper);
    // Each chart keeps its own 3D switch; the box follows the page.
    form.findChild<QListWidget *>(QStringLiteral("ListBox1"))->setCurrentRow(TDemoForm::Line);
    EXPECT_FALSE(box->isChecked());
    form.findChild<QListWidget *>(QStringLiteral("ListBox1"))->setCurrentRow(TDemoForm::Bar);
    EXPECT_TRUE(box->isChecked());
    // After the trip to the Line page and back the bar reads 60, not the 100 asked for above.
    EXPECT_EQ(depth->value(), 60);
}

TEST_F(ChartWindow, F12PrintsThroughThePreviewToPdf)
{
    test::TestFolders folders;
    const QString pdf = folders.programFolder() + QStringLiteral("chart.pdf");
    // Both captions go in before open shows the chart, and they must reach the PDF in place of the
    // defaults.
    form.LabelAxisCaption = QStringLiteral("전화번호");
    form.ValueAxisCaption = QStringLiteral("콜수");
    open({12, 7}, {"홍길동", "김철수"});
    QString title;
    // The answer is registered before F12 is pressed, because the preview opens inside that key
    // press. It renders straight to the file, so no real printer is needed.
    prompts.answerDialog([&](QDialog *d) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(d);
        // An ASSERT cannot be used in a lambda that returns a value, so a failed check is recorded
        // here and the null case leaves by hand.
        EXPECT_NE(preview, nullptr);
        if (!preview)
            return int(QDialog::Rejected);
        title = preview->windowTitle();
        // Format and file name have to be set before paintRequested is emitted, since that signal
        // makes the form draw on this printer.
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(pdf);
        emit preview->paintRequested(preview->printer());
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F12);
    EXPECT_EQ(title, QStringLiteral("인쇄 미리보기"));
    QProcess text;
    // The dash sends the text to standard output. The program must be on the search path: if it
    // cannot start or takes longer than 30 seconds, waitForFinished returns false and the test
    // stops.
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    // Compared on letters and digits: the PDF's blanks come out as the font maps them.
    QString words = QString::fromUtf8(text.readAllStandardOutput());
    words.remove(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]")));
    for (const char *want : {"발신자콜수현황", "홍길동", "김철수", "전화번호", "콜수"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(want))) << want << "\n" << words.toStdString();
}

TEST_F(ChartWindow, ExitClosesAndTheWindowFitsTheScreen)
{
    open({1, 2});
    EXPECT_TRUE(test::ScreenFitProblems(&form).isEmpty());
    button("Exit")->click();
    EXPECT_FALSE(form.isVisible());
}

namespace {

// The picture of the view outside the plot area (titles, axes, legend).
QImage aroundPlot(TDemoForm &form)
{
    // A fixed pixel format without alpha lets two grabs be compared directly.
    QImage image = form.currentView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    const QRectF plot = form.currentChart()->plotArea();
    // The plot rectangle is mapped to view pixels and widened by one on each side, so that
    // smoothed edges fall under the black as well. What differs inside the plot therefore cannot
    // make two results unequal.
    painter.fillRect(form.currentView()->mapFromScene(plot).boundingRect().adjusted(-1, -1, 1, 1), Qt::black);
    return image;
}

} // namespace

TEST_F(ChartWindow, OneAxisEachWithTheCallersCaptionsAndOneLegendEntry)
{
    form.LabelAxisCaption = QStringLiteral("전화번호");
    form.ValueAxisCaption = QStringLiteral("콜수");
    open({12, 7, 3}, {"010-1111-2222", "02-333-4444", "031-555-6666"});
    for (const TDemoForm::Kind kind : {TDemoForm::Bar, TDemoForm::HorizontalBar, TDemoForm::Line}) {
        SCOPED_TRACE(int(kind));
        form.findChild<QListWidget *>(QStringLiteral("ListBox1"))->setCurrentRow(kind);
        QApplication::processEvents();
        QChart *chart = form.currentChart();
        QStringList titles;
        // Hidden axes are listed here too, so a leftover or duplicate axis makes the count more
        // than two even if it is not seen.
        for (QAbstractAxis *a : chart->axes())
            titles << a->titleText();
        EXPECT_EQ(titles.size(), 2);
        EXPECT_TRUE(titles.contains(QStringLiteral("콜수")));
        EXPECT_TRUE(titles.contains(QStringLiteral("전화번호")));
        EXPECT_FALSE(titles.contains(QStringLiteral("매출액")));
        EXPECT_FALSE(titles.contains(QStringLiteral("담당자")));
        QStringList legend;
        // Only visible markers count, so a series may keep a hidden marker without adding a legend
        // entry.
        for (QLegendMarker *m : chart->legend()->markers()) {
            if (m->isVisible())
                legend << m->label();
        }
        // Named by the chart's own title, not the placeholder "타이틀".
        EXPECT_EQ(legend, QStringList{QStringLiteral("발신자 콜수 현황")});
    }
}

TEST_F(ChartWindow, DepthLeavesTitlesAxesAndLegendSharp)
{
    open({100, 50, 20}, {"가", "나", "다"});
    auto *box = form.findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    for (const TDemoForm::Kind kind : {TDemoForm::Bar, TDemoForm::HorizontalBar, TDemoForm::Line, TDemoForm::Arrow}) {
        SCOPED_TRACE(int(kind));
        form.findChild<QListWidget *>(QStringLiteral("ListBox1"))->setCurrentRow(kind);
        // Two pictures are needed: the whole view, which must change with depth, and the view with
        // the plot blacked out, which must not.
        const QImage flatPlot = form.currentView()->grab().toImage();
        const QImage flat = aroundPlot(form);
        box->click();
        ASSERT_TRUE(box->isChecked());
        EXPECT_NE(form.currentView()->grab().toImage(), flatPlot);   // the plot has depth
        EXPECT_EQ(aroundPlot(form), flat);                           // nothing else moved
        // Turns depth off again before the next kind.
        box->click();
    }
}

TEST_F(ChartWindow, ResetRestoresTheZoomOnly)
{
    open({100, 50, 20});
    auto *box = form.findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    auto *depth = form.findChild<QScrollBar *>(QStringLiteral("ScrollBar2"));
    auto *rotation = form.findChild<QScrollBar *>(QStringLiteral("ScrollBar3"));
    box->click();
    depth->setValue(30);
    rotation->setValue(90);
    // The range is read after depth and rotation are set but before zooming, so it is the state
    // that the reset must bring back. The values 30 and 90 then show that the reset leaves the
    // depth settings alone.
    const qreal min = valueAxis()->min(), max = valueAxis()->max();
    button("BitBtn1")->click();
    button("SpeedButton1")->click();
    button("Button3")->click();
    EXPECT_DOUBLE_EQ(valueAxis()->min(), min);
    EXPECT_DOUBLE_EQ(valueAxis()->max(), max);
    EXPECT_FALSE(button("Button3")->isEnabled());
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(depth->value(), 30);
    EXPECT_EQ(rotation->value(), 90);
}

namespace {

// The contrast of two colours (1 to 21), from their relative luminance.
double contrast(const QColor &a, const QColor &b)
{
    // Each channel is made linear before weighting. The weights add up to 1, so white has
    // luminance 1 and black 0, and their contrast is 1.05 / 0.05 = 21.
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter and equal
    // colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The texts of a kind of item drawn in the current chart's scene.
template <class Item>
QList<Item *> drawn(TDemoForm &form)
{
    // Graphics items need not be QObjects, so dynamic_cast picks them out, subclasses included.
    // The scene still owns the items, and the pointers hold only until the chart is rebuilt.
    QList<Item *> items;
    for (QGraphicsItem *i : form.currentView()->scene()->items())
        if (auto *item = dynamic_cast<Item *>(i); item && item->isVisible())
            items << item;
    return items;
}

} // namespace

TEST_F(ChartWindow, EveryPointsColourStandsOutAgainstTheChart)
{
    QList<qint64> values;
    // Sixteen is the largest number of points shown without the cut, so this asks for the most
    // colours possible without ShowAll. The values fall from 100 to 85 and are all different.
    for (int i = 0; i < 16; ++i)
        values << 100 - i;
    open(values);
    auto *kinds = form.findChild<QListWidget *>(QStringLiteral("ListBox1"));
    for (const TDemoForm::Kind kind : {TDemoForm::Bar, TDemoForm::Pie}) {
        kinds->setCurrentRow(kind);
        // The background as drawn: the plot area's top left corner.
        const QPoint corner =
            form.currentView()->mapFromScene(form.currentChart()->mapToScene(form.currentChart()->plotArea().topLeft()));
        // Three pixels inward steps past the axis lines at the edge. A pie leaves the corners of
        // its area free, so the same spot works for both kinds.
        const QColor background = picture().pixelColor(corner + QPoint(3, 3));
        EXPECT_EQ(background, QColor(Qt::white));
        QList<QColor> colours;
        // Bars carry their colour on the bar set and pies on the slice. Either way there must be
        // one colour for each of the 16 points.
        for (QAbstractSeries *s : form.currentChart()->series()) {
            if (auto *bars = qobject_cast<QAbstractBarSeries *>(s))
                for (QBarSet *set : bars->barSets())
                    colours << set->color();
            if (auto *pie = qobject_cast<QPieSeries *>(s))
                for (QPieSlice *slice : pie->slices())
                    colours << slice->color();
        }
        ASSERT_EQ(colours.size(), 16);
        // Against white, a ratio of 3 means 1.05 / (L + 0.05) >= 3, so a point's luminance L may
        // be at most 0.30. Pale colours fail.
        for (int i = 0; i < colours.size(); ++i)
            EXPECT_GE(contrast(colours[i], background), 3.0)
                << "kind " << kind << ", point " << i + 1 << ": " << colours[i].name().toStdString();
    }
}

// A count axis is read at whole numbers: the labels drawn on it are
// distinct whole numbers at equal steps from 0 past the largest value.
TEST_F(ChartWindow, CountAxisTicksAreWholeNumbers)
{
    // Small maxima are where an evenly divided axis easily lands on fractions: 0 to 1 in four
    // steps would give 0.25. The value 12345 covers labels with separators.
    for (const qint64 top : {1, 2, 3, 7, 12345}) {
        for (const TDemoForm::Kind kind : {TDemoForm::Bar, TDemoForm::HorizontalBar, TDemoForm::Line}) {
            SCOPED_TRACE(QStringLiteral("largest %1, kind %2").arg(top).arg(kind).toStdString());
            TDemoForm f;
            f.Labels = QStringList{QStringLiteral("가"), QStringLiteral("나")};
            f.Values = {top, 1};
            f.show();
            f.findChild<QListWidget *>(QStringLiteral("ListBox1"))->setCurrentRow(kind);
            QApplication::processEvents();
            f.currentView()->grab();
            QList<qint64> ticks;
            for (QGraphicsTextItem *label : drawn<QGraphicsTextItem>(f)) {
                bool whole = false;
                // Separators are removed before parsing, so "12,345" counts as 12345. Texts that
                // are not whole numbers, such as titles or the label 가, fail to parse and are left
                // out.
                const qint64 value = label->toPlainText().remove(QLatin1Char(',')).toLongLong(&whole);
                if (whole)
                    ticks << value;
            }
            // The scene does not list its items by value, so they are sorted first. The size check
            // that follows protects the access to the first two ticks.
            std::sort(ticks.begin(), ticks.end());
            ASSERT_GE(ticks.size(), 2);
            EXPECT_EQ(ticks.first(), 0);
            EXPECT_GE(ticks.last(), top);
            for (int i = 1; i < ticks.size(); ++i)
                EXPECT_EQ(ticks[i] - ticks[i - 1], ticks[1] - ticks[0]) << ticks[i];
            // Equal steps alone would also accept a row of identical labels with step 0; this
            // rules that out.
            EXPECT_GE(ticks[1] - ticks[0], 1);
        }
    }
}

// In depth the pie's labels stand apart, beside their slices, and are
// drawn as sharp as without depth.
TEST_F(ChartWindow, PieLabelsInDepthStayApartAndSharp)
{
    // The values add up to 651, so a point of 1 gets a slice of about 0.55 degrees, and the last
    // twelve points share only about 28 degrees. Labels set plainly beside such slices would
    // overlap.
    open({300, 200, 100, 9, 8, 7, 6, 5, 4, 3, 3, 2, 2, 1, 1});
    form.findChild<QListWidget *>(QStringLiteral("ListBox1"))->setCurrentRow(TDemoForm::Pie);
    auto *box = form.findChild<QCheckBox *>(QStringLiteral("CheckBox1"));
    // Lets the layout finish, then keeps the text items whose text is one of the marks, which
    // leaves out other texts in the scene. Rectangles are in scene coordinates and follow the
    // scene's item order, so the two lists can be compared entry by entry.
    const auto labels = [&] {
        QApplication::processEvents();
        QList<QRectF> rects;
        const QStringList texts = form.markTexts();
        for (QGraphicsSimpleTextItem *item : drawn<QGraphicsSimpleTextItem>(form))
            if (texts.contains(item->text()))
                rects << item->sceneBoundingRect();
        return rects;
    };
    const QList<QRectF> flat = labels();
    const QImage flatPicture = picture();
    box->click();
    ASSERT_TRUE(box->isChecked());
    const QList<QRectF> deep = labels();
    const QImage deepPicture = picture();
    EXPECT_NE(deepPicture, flatPicture);   // the pie has depth
    // Fifteen points are within the cut, so each must have its label. Stopping here keeps the
    // loops below from passing on an empty list.
    ASSERT_EQ(deep.size(), 15);
    EXPECT_EQ(deep, flat);
    const QRectF scene = form.currentView()->sceneRect();
    for (int i = 0; i < deep.size(); ++i) {
        EXPECT_TRUE(scene.contains(deep[i])) << i;
        // Starting at i + 1 tests each pair once, 105 pairs for 15 labels.
        for (int j = i + 1; j < deep.size(); ++j)
            EXPECT_FALSE(deep[i].intersects(deep[j])) << i << " and " << j;
        // Cuts the same rectangle out of both pictures. Equal pixels mean that the label was drawn
        // in depth exactly as without it.
        const QRect inView = form.currentView()->mapFromScene(deep[i]).boundingRect();
        EXPECT_EQ(deepPicture.copy(inView), flatPicture.copy(inView)) << i;
    }
}

namespace {

// Notes the cursor shown while it is drawn on a printer.
class CursorProbe : public QGraphicsItem {
public:
    // The area is small but not empty, so the scene has something to paint when it draws the page.
    QRectF boundingRect() const override { return {0, 0, 1, 1}; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // Screen repaints are ignored. Each printer pass adds one entry: the shape of the override
        // cursor, or -1 when none is set.
        if (painter->device()->devType() == QInternal::Printer)
            shapes << (QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1);
    }
    QList<int> shapes;
};

} // namespace

// A pie in depth printed through the preview: the wait cursor shows while
// the page is drawn, and the titles and labels reach the PDF as text.
TEST_F(ChartWindow, DepthPrintShowsTheWaitCursorAndKeepsItsTexts)
{
    test::TestFolders folders;
    const QString pdf = folders.programFolder() + QStringLiteral("chart.pdf");
    open({12, 7, 3}, {"홍길동", "김철수", "이영희"});
    form.findChild<QListWidget *>(QStringLiteral("ListBox1"))->setCurrentRow(TDemoForm::Pie);
    form.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->click();
    auto *probe = new CursorProbe;
    // The scene takes ownership of the probe, so the test does not delete it and may read it only
    // while that scene exists.
    form.currentView()->scene()->addItem(probe);
    QApplication::processEvents();   // laid out as the user sees it
    prompts.answerDialog([&](QDialog *d) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(d);
        if (!preview)
            return int(QDialog::Rejected);
        preview->printer()->setOutputFormat(QPrinter::PdfFormat);
        preview->printer()->setOutputFileName(pdf);
        emit preview->paintRequested(preview->printer());
        return int(QDialog::Accepted);
    });
    press(Qt::Key_F12);
    // A single entry is expected: the page is drawn once, with the wait cursor set. The next check
    // makes sure the cursor was taken back afterwards.
    EXPECT_EQ(probe->shapes, QList<int>{int(Qt::WaitCursor)});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    QString words = QString::fromUtf8(text.readAllStandardOutput());
    words.remove(QRegularExpression(QStringLiteral("[^\\p{L}\\p{N}]")));
    // A mark is the label and its value, so with blanks and line breaks removed 홍길동 and 12 become
    // 홍길동12. pdftotext reads text and not pixels, so labels turned into a picture by the depth
    // effect would be missing here.
    for (const char *want : {"발신자콜수현황", "홍길동12", "김철수7", "이영희3"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(want))) << want << "\n" << words.toStdString();
}
