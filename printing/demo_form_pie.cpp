#include "printing/demo_form_pie.h"

#include "printing/demo_form_draw.h"

#include <QChart>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLineF>
#include <QPainterPath>
#include <QPen>
#include <QPieSeries>
#include <QPieSlice>
#include <QtMath>

#include <algorithm>

namespace gw {

namespace {

// Labels stand this far beyond the rim: past the deepest walls (25 chart
// pixels) the depth draws.
constexpr qreal kBeyondRim = 30;
constexpr qreal kSpacing = 2;

struct Placed {
    int slice;
    qreal angle;     // the slice's middle, degrees clockwise from the top
    QSizeF size;
    QPointF rim;     // where the line leaves the slice
    QPointF elbow;   // where it turns towards the label
    qreal wantedY;   // the label's middle, level with the elbow
    qreal top = 0;
};

// Whether the line from a to b comes nearer the centre than the radius.
bool crosses(const QPointF &a, const QPointF &b, const QPointF &centre, qreal radius)
{
    const QPointF d = b - a;
    const qreal length2 = QPointF::dotProduct(d, d);
    const qreal t = length2 > 0 ? qBound(0.0, QPointF::dotProduct(centre - a, d) / length2, 1.0) : 0.0;
    const QPointF nearest = a + d * t;
    return QLineF(nearest, centre).length() < radius;
}

// Stacks one side's labels in their order from top to bottom: each as near
// its wish as the ones above and below it leave room for, none overlapping.
void stack(QList<Placed> &side, qreal top, qreal bottom)
{
    std::sort(side.begin(), side.end(), [](const Placed &a, const Placed &b) { return a.wantedY < b.wantedY; });
    qreal below = top;
    for (Placed &p : side) {
        p.top = qMax(p.wantedY - p.size.height() / 2, below);
        below = p.top + p.size.height() + kSpacing;
    }
    // Back up from the bottom where the stack runs past it, then down again
    // from the top where that pushed labels past it.
    qreal above = bottom;
    for (auto it = side.rbegin(); it != side.rend(); ++it) {
        it->top = qMin(it->top, above - it->size.height());
        above = it->top - kSpacing;
    }
    below = top;
    for (Placed &p : side) {
        p.top = qMax(p.top, below);
        below = p.top + p.size.height() + kSpacing;
    }
}

} // namespace

PieLabels::PieLabels(QChart *chart, QPieSeries *series, QStringList texts)
    : m_chart(chart), m_series(series), m_texts(std::move(texts))
{
    connect(chart, &QChart::plotAreaChanged, this, &PieLabels::place);
    place();
}

PieLabels::~PieLabels()
{
    qDeleteAll(m_items);
}

void PieLabels::place()
{
    qDeleteAll(m_items);
    m_items.clear();
    const QRectF area = m_chart->plotArea();
    const QRectF bounds = m_chart->rect();
    // As the chart lays out its pie: in the middle of the plot area, the
    // series' share of the shorter side.
    const QPointF centre = area.center();
    const qreal radius = qMin(area.width(), area.height()) / 2 * m_series->pieSize();
    QFont font;
    font.setPointSize(8);
    QList<Placed> left, right;
    const QList<QPieSlice *> slices = m_series->slices();
    for (int i = 0; i < slices.size() && i < m_texts.size(); ++i) {
        Placed p;
        p.slice = i;
        p.angle = slices[i]->startAngle() + slices[i]->angleSpan() / 2;
        const qreal angle = qDegreesToRadians(p.angle);
        const QPointF way(qSin(angle), -qCos(angle));
        QGraphicsSimpleTextItem probe(m_texts[i]);
        probe.setFont(font);
        p.size = probe.boundingRect().size();
        p.rim = centre + way * radius;
        p.elbow = centre + way * (radius + kBeyondRim / 2);
        p.wantedY = (centre + way * (radius + kBeyondRim)).y();
        (way.x() >= 0 ? right : left).append(p);
    }
    // The slices near the top (or the bottom) may be labelled on either
    // side: they go to the side with fewer labels while it has fewer. The
    // points come largest first, so the small slices crowd just left of the
    // top.
    const auto balance = [](QList<Placed> &from, QList<Placed> &to, auto near) {
        std::sort(from.begin(), from.end(), [&](const Placed &a, const Placed &b) { return near(a) < near(b); });
        while (from.size() > to.size() + 1 && near(from.first()) <= 30)
            to.append(from.takeFirst());
    };
    const auto fromTop = [](const Placed &p) { return qMin(p.angle, 360 - p.angle); };
    const auto fromBottom = [](const Placed &p) { return qAbs(p.angle - 180); };
    balance(left, right, fromTop);
    balance(right, left, fromTop);
    balance(left, right, fromBottom);
    balance(right, left, fromBottom);
    stack(left, area.top(), area.bottom());
    stack(right, area.top(), area.bottom());

    const auto adopt = [this](QGraphicsItem *item) { PlaceOverChart(m_chart, item, m_items); };
    for (const bool onRight : {false, true}) {
        for (const Placed &p : std::as_const(onRight ? right : left)) {
            qreal x = onRight ? centre.x() + radius + kBeyondRim : centre.x() - radius - kBeyondRim - p.size.width();
            x = qBound(bounds.left(), x, qMax(bounds.left(), bounds.right() - p.size.width()));
            const QPointF middle(onRight ? x - kSpacing : x + p.size.width() + kSpacing, p.top + p.size.height() / 2);
            QPainterPath path(p.rim);
            path.lineTo(p.elbow);
            // A label pushed far from its slice is reached round the pie:
            // out level with the elbow, then along the side.
            if (crosses(p.elbow, middle, centre, radius + 1)) {
                const qreal side = centre.x() + (onRight ? 1 : -1) * (radius + kBeyondRim / 2);
                path.lineTo(side, p.elbow.y());
                path.lineTo(side, middle.y());
            }
            path.lineTo(middle);
            auto *line = new QGraphicsPathItem;
            line->setPath(path.translated(-p.rim));
            line->setPos(p.rim);
            line->setPen(QPen(QColor(80, 80, 80), 1));
            adopt(line);
            auto *label = new QGraphicsSimpleTextItem(m_texts[p.slice]);
            label->setFont(font);
            label->setPos(x, p.top);
            adopt(label);
        }
    }
}

} // namespace gw
