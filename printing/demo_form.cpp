/*
 * Shows one set of labelled values as a chart of the kind picked from a list, with zooming,
 * moving, a depth effect and printing. Picking a kind runs drawKind: fillSeries rebuilds series,
 * axes and marks, rememberRanges notes the fresh axis ranges, and applyDepth sets the effect.
 * Zooming and moving change only what part is visible, and resetView goes back to the noted
 * ranges. The caller fills in points and captions before the dialog is shown, since firstShow
 * sorts them if asked and makes the first drawing.
 */
#include "printing/demo_form.h"

#include "core/action.h"
#include "core/prompts.h"
#include "core/wait_cursor.h"
#include "printing/demo_form_draw.h"
#include "printing/demo_form_pie.h"
#include "printing/cell_font.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsScene>
#include <QComboBox>
#include <QGridLayout>
#include <QHorizontalBarSeries>
#include <QHorizontalPercentBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QListWidget>
#include <QPainter>
#include <QPercentBarSeries>
#include <QPieSeries>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollBar>
#include <QStackedBarSeries>
#include <QStackedWidget>
#include <QBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>
#include <QtMath>

#include <cmath>

namespace gw {

namespace {

// The points' colours: every one stands out against the chart's white (a
// contrast of at least 3 to 1), and each differs from its neighbours.
const QColor kColours[] = {QColor(204, 0, 0),   QColor(0, 128, 0),   QColor(0, 0, 255),    QColor(204, 102, 0),
                           QColor(128, 0, 128), QColor(0, 128, 128), QColor(204, 0, 204),  QColor(128, 0, 0),
                           QColor(0, 0, 128),   QColor(128, 128, 0), QColor(96, 96, 96),   QColor(0, 102, 204),
                           QColor(153, 102, 51), QColor(51, 153, 102), QColor(204, 0, 102), QColor(102, 51, 204)};

QColor colourOf(int i)
{
    // The colours repeat after the sixteenth, so point 16 looks like point 0.
    return kColours[i % int(std::size(kColours))];
}

QFont axisFont(bool korean)
{
    if (korean)
        return printing::printerFont(QStringLiteral("굴림체"), 12);
    QFont font;
    font.setPointSize(12);
    return font;
}

const char *const kKindNames[] = {"1.Line / Strip", "2.Bar / Stacked", "3.Horizontal Bar/Stacked",
                                  "4.Area / Step", "5.Point XY / Scatter", "6.Pie", "7.Fast Line", "8.Arrow"};

// A step of 1, 2 or 5 times a power of ten, at least 1, that divides a span
// into at most eight parts: counts are read off whole numbers.
qreal wholeStep(qreal span)
{
    // A span of 115 gives a rough step of 14.375 and a power of 10; 10 is too small, so the step
    // is 20 and the span has under six parts. The lower bound of 1 also keeps the logarithm from
    // going below 0.
    const qreal rough = qMax<qreal>(1, span / 8);
    const qreal power = qPow(10, qFloor(std::log10(rough)));
    for (const qreal m : {1.0, 2.0, 5.0})
        if (m * power >= rough)
            return m * power;
    // Reached when even five times the power is too small: a rough step of 60 passes 10, 20 and 50
    // and gives 100.
    return 10 * power;
}

// The value axis of counts: ticks on multiples of a whole step from 0 (a
// step that follows the range when it is zoomed or moved), each read as a
// whole number with thousands separators; the range from 0 to the step
// above the largest value with room for its mark.
void setWholeTicks(QValueAxis *axis, qint64 top)
{
    // A largest value of 100 reaches 115, gets a step of 20 and an axis from 0 to 120. With a
    // largest value of 0 the axis still runs from 0 to 1, so its range is never empty.
    const qreal reach = qMax<qreal>(1, top * 1.15);
    const qreal step = wholeStep(reach);
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(step);
    // Whole ticks read as whole numbers without rounding. (This Qt Charts
    // draws "%d" blank when numbers are localised.)
    axis->setLabelFormat(QStringLiteral("%.0f"));
    axis->setRange(0, qCeil(reach / step) * step);
    // The axis is also the connection's context, so the connection ends with it. The handler
    // changes only the tick interval, not the range, and so does not call itself again.
    QObject::connect(axis, &QValueAxis::rangeChanged, axis,
                     [axis](qreal min, qreal max) { axis->setTickInterval(wholeStep(max - min)); });
}

} // namespace

void TDemoForm::SortPoints(QStringList &labels, QList<qint64> &values)
{
    // Sorts by exchange, largest value first, and swaps both lists together so a label stays with
    // its value: 3, 9, 5 becomes 9, 3, 5 and then 9, 5, 3. Entries beyond the shorter list are not
    // touched. The time grows with the square of the count.
    const int n = int(qMin(labels.size(), values.size()));
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (values[j] > values[i]) {
                std::swap(values[i], values[j]);
                labels.swapItemsAt(i, j);
            }
}

TDemoForm::TDemoForm(QWidget *parent) : Dialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("DemoForm"));
    setWindowTitle(QStringLiteral("챠트"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setAutoFillBackground(true);
    QPalette navy = palette();
    navy.setColor(QPalette::Window, QColor(0, 0, 128));
    navy.setColor(QPalette::WindowText, Qt::white);
    setPalette(navy);

    auto *kindLabel = new QLabel(QStringLiteral("챠트 종류(&S):"), this);
    m_kinds = new QListWidget(this);
    m_kinds->setObjectName(QStringLiteral("ListBox1"));
    for (const char *name : kKindNames)
        m_kinds->addItem(QString::fromLatin1(name));
    m_kinds->setFixedHeight(8 * (m_kinds->fontMetrics().height() + 4) + 6);
    kindLabel->setBuddy(m_kinds);

    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Notebook1"));
    // Each kind gets its own chart, view, effect and depth flag. They are appended in the same
    // order as the rows of the list, because a kind's number is the index into all of these lists
    // and into the pages.
    for (int k = 0; k < KindCount; ++k) {
        auto *chart = new QChart;
        chart->setLocalizeNumbers(true);
        chart->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        auto *effect = new ChartDepthEffect(chart);
        effect->setEnabled(false);
        // The chart takes ownership of the effect; m_effects only keeps a pointer for applyDepth.
        chart->setGraphicsEffect(effect);
        auto *view = new QChartView(chart, m_pages);
        view->setObjectName(QStringLiteral("Chart%1").arg(k + 1));
        view->setRenderHint(QPainter::Antialiasing);
        view->setBackgroundBrush(Qt::white);
        m_pages->addWidget(view);
        m_views << view;
        m_effects << effect;
        m_3d << false;
    }

    m_box3d = new QCheckBox(QStringLiteral("3&D:"), this);
    m_box3d->setObjectName(QStringLiteral("CheckBox1"));
    m_depth = new QScrollBar(Qt::Horizontal, this);
    m_depth->setObjectName(QStringLiteral("ScrollBar2"));
    m_depth->setRange(0, 100);
    m_depth->setValue(60);
    auto *rotationLabel = new QLabel(QStringLiteral("회전(&R):"), this);
    m_rotation = new QScrollBar(Qt::Horizontal, this);
    m_rotation->setObjectName(QStringLiteral("ScrollBar3"));
    m_rotation->setRange(0, 360);
    m_rotation->setValue(345);
    rotationLabel->setBuddy(m_rotation);

    const QStringList modes{QStringLiteral("기본"), QStringLiteral("가로 정렬"), QStringLiteral("세로 정렬"),
                            QStringLiteral("세로 정렬 100%")};
    m_multiBar = new QComboBox(this);
    m_multiBar->setObjectName(QStringLiteral("RadioGroupMultiBar1"));
    m_multiBarH = new QComboBox(this);
    m_multiBarH->setObjectName(QStringLiteral("RadioGroupMultiBar2"));
    for (QComboBox *box : {m_multiBar, m_multiBarH}) {
        box->addItems(modes);
        box->setCurrentIndex(0);
    }
    m_stairs = new QCheckBox(QStringLiteral("계단식"), this);
    m_stairs->setObjectName(QStringLiteral("CheckBox4"));
    m_circled = new QCheckBox(QStringLiteral("Circled"), this);
    m_circled->setObjectName(QStringLiteral("CheckBox3"));
    m_circled->setChecked(true);

    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default otherwise, and Enter could then press one of
        // them.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *zoomIn = button("BitBtn1", QStringLiteral("확대"));
    QPushButton *zoomOut = button("BitBtn2", QStringLiteral("축소"));
    m_reset = button("Button3", QStringLiteral("기본값"));
    m_reset->setEnabled(false);
    QPushButton *right = button("SpeedButton1", QStringLiteral("▶"));
    QPushButton *down = button("SpeedButton2", QStringLiteral("▼"));
    QPushButton *up = button("SpeedButton3", QStringLiteral("▲"));
    QPushButton *left = button("SpeedButton4", QStringLiteral("◀"));
    QPushButton *print = button("F12", QStringLiteral("인쇄[F12]"));
    print->setToolTip(QStringLiteral("챠트를 인쇄합니다."));
    QPushButton *exit = button("Exit", QStringLiteral("닫기"));

    // The signals are connected after the controls have their starting values, so setting those
    // values draws nothing.
    connect(m_kinds, &QListWidget::currentRowChanged, this, guarded([this] { drawKind(); }));
    connect(m_box3d, &QCheckBox::toggled, this, guarded([this] {
                // The tick is kept per kind, and drawKind puts it back into the box when the user
                // returns to that kind. No redraw of the series is needed, only the effect
                // changes.
                m_3d[currentKind()] = m_box3d->isChecked();
                applyDepth();
            }));
    connect(m_depth, &QScrollBar::valueChanged, this, guarded([this] { applyDepth(); }));
    connect(m_rotation, &QScrollBar::valueChanged, this, guarded([this] {
                // The bar is disabled while the current kind is flat, and a change of its value
                // then has nothing to show.
                if (m_rotation->isEnabled())
                    applyDepth();
            }));
    for (QComboBox *box : {m_multiBar, m_multiBarH})
        connect(box, &QComboBox::currentIndexChanged, this, guarded([this] { drawKind(); }));
    connect(m_stairs, &QCheckBox::toggled, this, guarded([this] { drawKind(); }));
    connect(m_circled, &QCheckBox::toggled, this, guarded([this] { drawKind(); }));
    connect(zoomIn, &QPushButton::clicked, this, guarded([this] { zoomBy(1.2); }));
    connect(zoomOut, &QPushButton::clicked, this, guarded([this] { zoomBy(0.8); }));
    connect(m_reset, &QPushButton::clicked, this, guarded([this] { resetView(); }));
    connect(right, &QPushButton::clicked, this, guarded([this] { moveAxes(Qt::Horizontal, 10); }));
    connect(left, &QPushButton::clicked, this, guarded([this] { moveAxes(Qt::Horizontal, -10); }));
    connect(down, &QPushButton::clicked, this, guarded([this] { moveAxes(Qt::Vertical, -10); }));
    connect(up, &QPushButton::clicked, this, guarded([this] { moveAxes(Qt::Vertical, 10); }));
    connect(print, &QPushButton::clicked, this, guarded([this] { printChart(); }));
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    auto *side = new QVBoxLayout;
    side->addWidget(kindLabel);
    side->addWidget(m_kinds);
    side->addWidget(m_box3d);
    side->addWidget(m_depth);
    side->addWidget(rotationLabel);
    side->addWidget(m_rotation);
    side->addWidget(m_multiBar);
    side->addWidget(m_multiBarH);
    side->addWidget(m_stairs);
    side->addWidget(m_circled);
    auto *zoom = new QHBoxLayout;
    zoom->addWidget(zoomIn);
    zoom->addWidget(zoomOut);
    side->addLayout(zoom);
    side->addWidget(m_reset);
    auto *arrows = new QGridLayout;
    arrows->addWidget(up, 0, 1);
    arrows->addWidget(left, 1, 0);
    arrows->addWidget(right, 1, 2);
    arrows->addWidget(down, 2, 1);
    side->addLayout(arrows);
    side->addStretch();
    side->addWidget(print);
    side->addWidget(exit);
    auto *sidePanel = new QWidget(this);
    sidePanel->setLayout(side);
    sidePanel->setFixedWidth(190);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(sidePanel);
    layout->addWidget(m_pages, 1);

    resize(1000, 680);
    setWindowState(Qt::WindowMaximized);
    // Drawn when shown, with the caller's points and captions: a drawing
    // made now would carry the default captions.
    const QSignalBlocker quiet(m_kinds);
    m_kinds->setCurrentRow(Bar);
    // With the list's signals blocked the row change does not reach drawKind, so the page has to
    // be switched here as well.
    m_pages->setCurrentIndex(Bar);
}

TDemoForm::~TDemoForm()
{
    // These go while the charts they were built on still exist; the views are child widgets and
    // are destroyed later, by the base class. Deleting a null pointer does nothing.
    delete m_marks;
    delete m_pieLabels;
}

QChartView *TDemoForm::currentView() const
{
    return m_views.value(currentKind());
}

QChart *TDemoForm::currentChart() const
{
    return currentView()->chart();
}

TDemoForm::Kind TDemoForm::currentKind() const
{
    // A list without a current row reports -1; Bar then stands in, so the result can index the
    // per-kind lists.
    const int row = m_kinds->currentRow();
    return row >= 0 && row < KindCount ? Kind(row) : Bar;
}

QStringList TDemoForm::markTexts() const
{
    // fillSeries makes either pie labels or marks, never both, and a fast line gets neither. The
    // list is then empty, as it is before the first drawing.
    if (currentKind() == Pie)
        return m_pieLabels ? m_pieLabels->texts() : QStringList();
    return m_marks ? m_marks->texts() : QStringList();
}

void TDemoForm::firstShow()
{
    // Sorting comes before the first drawing because drawKind may cut the points to the leading
    // ones: sorted, those are the largest. The flag keeps a later call from sorting again.
    if (SortByValue && !m_sorted) {
        SortPoints(Labels, Values);
        m_sorted = true;
    }
    drawKind();
    m_kinds->setFocus();
}

void TDemoForm::drawKind()
{
    const Kind kind = currentKind();
    m_pages->setCurrentIndex(kind);
    QChart *chart = currentChart();
    chart->setTitle(ChartTitle);
    QFont title = chart->titleFont();
    title.setPointSize(16);
    chart->setTitleFont(title);
    chart->setTitleBrush(Qt::blue);

    // The points shown: all, or the first 15 of more than 16.
    const int count = int(qMin(Labels.size(), Values.size()));
    const int shown = ShowAll || count <= kAllPointsUpTo ? count : kShownPoints;
    // Both lists are cut to the same length, which fillSeries relies on when it reads a value for
    // each label.
    fillSeries(chart, Labels.mid(0, shown), Values.mid(0, shown));

    m_multiBar->setVisible(false);
    m_multiBarH->setVisible(kind == HorizontalBar);
    m_stairs->setVisible(kind == Area);
    m_circled->setVisible(kind == Pie);
    // The order matters: the zoom is undone first, so that the ranges noted next are those of the
    // whole drawing, and then there is nothing to reset.
    chart->zoomReset();
    rememberRanges();
    m_reset->setEnabled(false);
    // Setting the two controls would otherwise run applyDepth through their signals, before both
    // have their new values. It runs once at the end instead. The depth returns to 60 with each
    // drawing, while the rotation keeps what the user set.
    const QSignalBlocker block1(m_box3d), block2(m_depth);
    m_box3d->setChecked(m_3d[kind]);
    m_depth->setValue(60);
    applyDepth();
}

void TDemoForm::fillSeries(QChart *chart, const QStringList &labels, const QList<qint64> &values)
{
    // Marks and pie labels were built on the series removed below, so they are deleted before it.
    // The pointers are cleared at once because a pie makes no new marks and the other kinds make
    // no pie labels.
    delete m_marks;
    m_marks = nullptr;
    delete m_pieLabels;
    m_pieLabels = nullptr;
    chart->removeAllSeries();
    // Removing an axis hands its ownership back to the caller, hence the delete. The loop runs
    // over the list that axes() returned, so removing from the chart does not disturb it.
    for (QAbstractAxis *axis : chart->axes())
        chart->removeAxis(axis), delete axis;

    const Kind kind = currentKind();
    const QString labelCaption = LabelAxisCaption.isEmpty() ? QStringLiteral("담당자") : LabelAxisCaption;
    const int n = int(labels.size());
    const bool oneLine = kind == HorizontalBar;
    QList<ChartMarks::Mark> marks;
    // Each mark starts at its point's index and value in axis units. Horizontal bars take label
    // and value on one line, the other kinds on two.
    for (int i = 0; i < n; ++i)
        marks.append({QPointF(i, qreal(values[i])),
                      labels[i] + (oneLine ? QStringLiteral(" ") : QStringLiteral("\n")) + ThousandsText(values[i]),
                      colourOf(i), false, QPointF()});

    // The series' legend entry: the chart's own title, or the placeholder
    // "타이틀" when it has none.
    const QString seriesName = ChartTitle.trimmed().isEmpty() ? QStringLiteral("타이틀") : ChartTitle.trimmed();
    if (kind == Pie) {
        auto *pie = new QPieSeries(chart);
        pie->setName(seriesName);
        QStringList texts;
        for (int i = 0; i < n; ++i) {
            // The slices get the same text and colour as a mark would, and texts keeps their order
            // for the labels beside the pie.
            QPieSlice *slice = pie->append(marks[i].text, qreal(values[i]));
            slice->setColor(colourOf(i));
            texts << marks[i].text;
        }
        // Circled: a round pie of its own size; otherwise it fills the area.
        pie->setPieSize(m_circled->isChecked() ? 0.6 : 0.95);
        chart->addSeries(pie);
        chart->legend()->setVisible(true);
        // The slices' labels stand beside the pie, over the chart's drawing.
        m_pieLabels = new PieLabels(chart, pie, texts);
        // A pie has no axes, so rememberRanges finds none for it and resetView can only undo its
        // zoom.
        return;
    }

    QAbstractSeries *series = nullptr;
    if (kind == Bar || kind == HorizontalBar) {
        // Mode 1 sets bars side by side and mode 3 scales them to percent; 0 and 2 both give the
        // stacked series.
        const int mode = (kind == Bar ? m_multiBar : m_multiBarH)->currentIndex();
        QAbstractBarSeries *bars = nullptr;
        if (kind == Bar)
            bars = mode == 1 ? static_cast<QAbstractBarSeries *>(new QBarSeries)
                   : mode == 3 ? static_cast<QAbstractBarSeries *>(new QPercentBarSeries)
                               : new QStackedBarSeries;
        else
            bars = mode == 1 ? static_cast<QAbstractBarSeries *>(new QHorizontalBarSeries)
                   : mode == 3 ? static_cast<QAbstractBarSeries *>(new QHorizontalPercentBarSeries)
                               : new QHorizontalStackedBarSeries;
        // One set per point, holding its value at its own label: each bar
        // gets a colour of its own and a legend entry.
        for (int i = 0; i < n; ++i) {
            // Values 5, 7 and 2 make the sets 5 0 0, 0 7 0 and 0 0 2. Stacked, the zeros take no
            // room, so each label shows one bar of full width. Side by side, each label keeps a
            // place for all the sets, and the bars are narrower.
            auto *set = new QBarSet(labels[i]);
            for (int j = 0; j < n; ++j)
                set->append(j == i ? qreal(values[i]) : 0.0);
            set->setColor(colourOf(i));
            bars->append(set);
        }
        bars->setBarWidth(0.6);
        series = bars;
        // Here values run along x and labels along y, so the marks' coordinates change places.
        if (kind == HorizontalBar)
            for (ChartMarks::Mark &m : marks)
                m.at = QPointF(m.at.y(), m.at.x());
    } else if (kind == Area) {
        auto *upper = new QLineSeries;
        for (int i = 0; i < n; ++i) {
            // Each value becomes a level stretch one unit wide around its index. Values 5 and 7
            // give (-0.5, 5), (0.5, 5), (0.5, 7) and (1.5, 7): two points at the same x make the
            // upright edge of the step.
            if (m_stairs->isChecked()) {
                upper->append(i - 0.5, qreal(values[i]));
                upper->append(i + 0.5, qreal(values[i]));
            } else {
                upper->append(i, qreal(values[i]));
            }
        }
        auto *area = new QAreaSeries(upper);
        // An area series does not own its boundary line. As its child, the line is deleted along
        // with the area when the chart drops its series.
        upper->setParent(area);
        area->setColor(colourOf(0));
        series = area;
    } else if (kind == Point || kind == Arrow) {
        auto *points = new QScatterSeries;
        for (int i = 0; i < n; ++i) {
            points->append(i, qreal(values[i]));
            points->setPointConfiguration(i, QXYSeries::PointConfiguration::Color, colourOf(i));
        }
        if (kind == Arrow) {
            // The points only set the range; the arrows are drawn over them.
            points->setMarkerSize(1);
            points->setColor(Qt::transparent);
            points->setBorderColor(Qt::transparent);
            for (ChartMarks::Mark &m : marks) {
                m.arrow = true;
                // Each arrow rises from the zero line to its own value, straight above its index.
                m.from = QPointF(m.at.x(), 0);
            }
        } else {
            points->setMarkerSize(12);
        }
        series = points;
    } else {
        // Line and fast line share this branch; only the first shows its points, each in its own
        // colour.
        auto *line = new QLineSeries;
        for (int i = 0; i < n; ++i)
            line->append(i, qreal(values[i]));
        line->setPointsVisible(kind == Line);
        if (kind == Line)
            for (int i = 0; i < n; ++i)
                line->setPointConfiguration(i, QXYSeries::PointConfiguration::Color, colourOf(i));
        series = line;
    }
    // Bars are named through their legend marker further down, since their legend entries come
    // from the sets and not from the series.
    if (kind != Bar && kind != HorizontalBar)
        series->setName(seriesName);
    chart->addSeries(series);
    chart->legend()->setVisible(true);

    const bool bars = kind == Bar || kind == HorizontalBar;
    QAbstractAxis *labelAxis = nullptr;
    if (bars) {
        auto *categories = new QBarCategoryAxis(chart);
        categories->append(labels);
        labelAxis = categories;
    } else {
        // Points stand at 0 .. n - 1, each label names the unit around it.
        auto *categories = new QCategoryAxis(chart);
        categories->setLabelsPosition(QCategoryAxis::AxisLabelsPositionCenter);
        // Category i reaches from i - 0.5 to i + 0.5, so its centred label stands right under
        // point i: the third label covers 1.5 to 2.5 around point 2.
        categories->setStartValue(-0.5);
        QStringList used;
        for (int i = 0; i < n; ++i) {
            QString label = labels[i];
            // A repeated label gets trailing blanks until it is new: of three labels "A" the
            // second ends in one blank and the third in two, which look alike on the axis.
            while (used.contains(label))   // the axis needs distinct labels
                label += QLatin1Char(' ');
            used << label;
            categories->append(label, i + 0.5);
        }
        // Three points give -0.5 to 2.5. Without points the upper end is held at 0.5, so the range
        // keeps a width.
        categories->setRange(-0.5, qMax(0.5, n - 0.5));
        labelAxis = categories;
    }
    // Labels of many points (phone numbers) stand upright rather than being
    // cut to "010-...".
    if (kind != HorizontalBar && n > 6)
        labelAxis->setLabelsAngle(-90);
    labelAxis->setTruncateLabels(false);
    labelAxis->setTitleText(labelCaption);
    labelAxis->setTitleFont(axisFont(true));
    labelAxis->setLabelsVisible(true);
    auto *valueAxis = new QValueAxis(chart);
    valueAxis->setTitleText(ValueAxisCaption);
    valueAxis->setTitleFont(axisFont(false));
    // Starting from 0, an empty list or one of negative values leaves 0, for which setWholeTicks
    // still makes a usable axis.
    qint64 top = 0;
    for (qint64 v : values)
        top = qMax(top, v);
    setWholeTicks(valueAxis, top);
    chart->addAxis(labelAxis, kind == HorizontalBar ? Qt::AlignRight : Qt::AlignBottom);
    chart->addAxis(valueAxis, kind == HorizontalBar ? Qt::AlignBottom : Qt::AlignLeft);
    // Both the series and the axes must belong to the chart before they can be attached to each
    // other, so this follows addSeries and addAxis.
    series->attachAxis(labelAxis);
    series->attachAxis(valueAxis);
    if (kind != FastLine)
        m_marks = new ChartMarks(chart, series, marks);
    if (bars) {
        // The bars are one series to the user: one legend entry, named as
        // the other kinds' series, although each bar is a set of its own
        // (for its own colour).
        const QList<QLegendMarker *> markers = chart->legend()->markers(series);
        // Each set has a legend marker of its own; the first is renamed to speak for all and the
        // others are hidden.
        for (int i = 0; i < markers.size(); ++i) {
            markers[i]->setVisible(i == 0);
            if (i == 0)
                markers[i]->setLabel(seriesName);
        }
    }
}

void TDemoForm::applyDepth()
{
    // The stored flag decides, not the check box, so this also serves drawKind, which changes the
    // box with its signals blocked. Effect, background and grid lines are set on every call in
    // both directions, so turning depth off restores the flat look.
    const Kind kind = currentKind();
    const bool on = m_3d[kind];
    m_depth->setEnabled(on);
    m_rotation->setEnabled(on);
    ChartDepthEffect *effect = m_effects[kind];
    effect->setDepth(m_depth->value());
    effect->setAngle(m_rotation->value());
    effect->setEnabled(on);
    // In depth the chart's own background would be extruded as one block:
    // the view's white shows through instead; grid lines would become
    // walls across the plot and are left out.
    currentChart()->setBackgroundVisible(!on);
    for (QAbstractAxis *axis : currentChart()->axes())
        axis->setGridLineVisible(!on);
}

void TDemoForm::zoomBy(qreal factor)
{
    // A factor above 1 enlarges. The two buttons do not cancel out exactly: 1.2 times 0.8 leaves
    // 0.96.
    currentChart()->zoom(factor);
    m_reset->setEnabled(true);
}

void TDemoForm::moveAxes(Qt::Orientation orientation, int percent)
{
    QChart *chart = currentChart();
    // On a plot area 600 wide, 10 percent scrolls by 60. Measured this way, a press moves the same
    // share of the view at any zoom.
    const QRectF area = chart->plotArea();
    // Moving an axis by p percent moves its range by p / 100 of it: the
    // same share of the plot area.
    if (orientation == Qt::Horizontal)
        chart->scroll(area.width() * percent / 100.0, 0);
    else
        chart->scroll(0, area.height() * percent / 100.0);
    m_reset->setEnabled(true);
}

void TDemoForm::resetView()
{
    // Back to the ranges the kind was drawn with; the depth, rotation and
    // options stay as the user set them.
    QChart *chart = currentChart();
    // This undoes zooming, but does nothing when the chart was only scrolled, so the noted ranges
    // are put back one by one as well.
    chart->zoomReset();
    for (QAbstractAxis *axis : chart->axes()) {
        const auto range = m_drawnRanges.constFind(axis);
        if (range == m_drawnRanges.cend())
            continue;
        // A bar category axis has labels as its ends, so its range is kept as text. The category
        // axis of the other kinds is a value axis underneath and takes the numeric branch.
        if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
            categories->setRange(range->first.toString(), range->second.toString());
        else if (auto *values = qobject_cast<QValueAxis *>(axis))
            values->setRange(range->first.toReal(), range->second.toReal());
    }
    m_reset->setEnabled(false);
}

void TDemoForm::rememberRanges()
{
    // The keys are pointers to axes that fillSeries has deleted by now. Old entries must go,
    // because a new axis could be given the same address.
    m_drawnRanges.clear();
    for (QAbstractAxis *axis : currentChart()->axes()) {
        if (auto *categories = qobject_cast<QBarCategoryAxis *>(axis))
            m_drawnRanges.insert(axis, {categories->min(), categories->max()});
        else if (auto *values = qobject_cast<QValueAxis *>(axis))
            m_drawnRanges.insert(axis, {values->min(), values->max()});
    }
}

void TDemoForm::printChart()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("ChartPreviewer1"));
    preview.setWindowTitle(QStringLiteral("인쇄 미리보기"));
    QChartView *view = currentView();
    // The preview asks for its pages whenever it needs them and again for the real print, so one
    // routine serves both. It runs while the dialog below is open.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [view](QPrinter *target) {
        // Drawing the pages (for the preview and for the print) takes a
        // moment in depth.
        WaitCursor busy;
        QPainter painter(target);
        // The painter's origin lies at the corner of the printable area, so the target starts at
        // 0, 0 and only the area's width and height are used.
        const QRect page = target->pageLayout().paintRectPixels(target->resolution());
        // What the view shows, drawn by its scene: the view's own drawing
        // would leave out parts of a chart in depth that lie outside what
        // it last painted on the screen.
        const QRectF shown = view->mapToScene(view->viewport()->rect()).boundingRect();
        // The scene keeps its proportions by default, so a view of another shape than the page
        // leaves part of the page blank rather than stretching the chart.
        view->scene()->render(&painter, QRectF(0, 0, page.width(), page.height()), shown);
    });
    prompts().execDialog(&preview);
}

bool TDemoForm::previewKeyPress(QKeyEvent *event)
{
    // Only F12 without modifiers prints. Returning true marks the key as handled, and other keys
    // are left to go their usual way.
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        RunAction([this] { printChart(); });
        return true;
    }
    return false;
}

} // namespace gw
