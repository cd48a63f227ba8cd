#include "printing/demo_form_draw.h"

#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QBarCategoryAxis>
#include <QValueAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QtMath>

#include <cmath>

namespace gw {

void PlaceOverChart(QChart *chart, QGraphicsItem *item, QList<QGraphicsItem *> &items)
{
    if (QGraphicsScene *scene = chart->scene()) {
        item->setPos(chart->mapToScene(item->pos()));
        item->setZValue(chart->zValue() + 10);
        scene->addItem(item);
    } else {
        item->setParentItem(chart);
        item->setZValue(10);
    }
    items << item;
}

QString ThousandsText(qint64 value)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(value);
}

// --- depth ---------------------------------------------------------------

void ChartDepthEffect::setDepth(int depth)
{
    m_depth = qBound(0, depth, 100);
    updateBoundingRect();
    update();
}

void ChartDepthEffect::setAngle(int angle)
{
    m_angle = angle;
    update();
}

QPointF ChartDepthEffect::step() const
{
    const qreal a = qDegreesToRadians(qreal(m_angle));
    return QPointF(qCos(a), -qSin(a));
}

QRectF ChartDepthEffect::boundingRectFor(const QRectF &rect) const
{
    const qreal reach = layers() + 1;
    return rect.adjusted(-reach, -reach, reach, reach);
}

void ChartDepthEffect::draw(QPainter *painter)
{
    auto *chart = qobject_cast<QChart *>(parent());
    const QTransform world = painter->worldTransform();
    // Only what is drawn in the plot area (the series) gets depth: titles,
    // axis labels and the legend outside it stay flat, and the walls stay
    // inside it. On a screen the walls are made at its own pixels; a
    // printer has many device pixels to a chart pixel, and there they are
    // made at twice the chart's own size and scaled: a page-sized picture
    // at printer resolution takes seconds to make and to store, and walls
    // of one shade need no more.
    const qreal scale = std::hypot(world.m11(), world.m12());
    const bool device = scale <= 2;
    const QRectF area = chart ? (device ? world.mapRect(chart->plotArea()) : chart->plotArea()) : QRectF();
    const qreal pixels = device ? painter->device()->devicePixelRatioF() : 2;   // picture pixels to a unit of area
    const QSize size = (area.size() * pixels).toSize();
    if (!chart || layers() == 0 || size.isEmpty()) {
        drawSource(painter);
        return;
    }
    // The side walls: the plot area's drawing as one dark shade, laid back
    // one picture pixel at a time along the direction of the rotation,
    // composed into one picture. The chart draws itself into it, never
    // through a cached picture, so that its face below is drawn afresh.
    QImage shade(size, QImage::Format_ARGB32_Premultiplied);
    shade.fill(Qt::transparent);
    {
        QPainter p(&shade);
        p.setRenderHints(painter->renderHints());
        p.setWorldTransform((device ? world : QTransform()) * QTransform::fromTranslate(-area.left(), -area.top())
                            * QTransform::fromScale(pixels, pixels));
        drawSource(&p);
        p.resetTransform();
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(shade.rect(), QColor(40, 40, 70, 150));
    }
    QImage walls(size, shade.format());
    walls.fill(Qt::transparent);
    {
        QPainter p(&walls);
        const QPointF dir = step();
        for (int i = qCeil(layers() * pixels * (device ? scale : 1.0)); i >= 1; --i)
            p.drawImage(dir * i, shade);
    }
    painter->save();
    if (device)
        painter->resetTransform();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(area, walls);
    painter->restore();
    // The face itself as the chart draws it: sharp at any resolution.
    drawSource(painter);
}

// --- marks ---------------------------------------------------------------

ChartMarks::ChartMarks(QChart *chart, QAbstractSeries *series, QList<Mark> marks)
    : m_chart(chart), m_series(series), m_marks(std::move(marks))
{
    connect(chart, &QChart::plotAreaChanged, this, &ChartMarks::place);
    for (QAbstractAxis *axis : chart->axes()) {
        if (auto *values = qobject_cast<QValueAxis *>(axis))
            connect(values, &QValueAxis::rangeChanged, this, &ChartMarks::place);
        else if (auto *labels = qobject_cast<QBarCategoryAxis *>(axis))
            connect(labels, &QBarCategoryAxis::rangeChanged, this, &ChartMarks::place);
    }
    place();
}

ChartMarks::~ChartMarks()
{
    qDeleteAll(m_items);
}

QStringList ChartMarks::texts() const
{
    QStringList list;
    for (const Mark &m : m_marks)
        if (!m.text.isEmpty())
            list << m.text;
    return list;
}

void ChartMarks::place()
{
    qDeleteAll(m_items);
    m_items.clear();
    const QRectF area = m_chart->plotArea();
    const auto adopt = [this](QGraphicsItem *item) { PlaceOverChart(m_chart, item, m_items); };
    for (const Mark &m : std::as_const(m_marks)) {
        const QPointF at = m_chart->mapToPosition(m.at, m_series);
        if (m.arrow) {
            const QPointF from = m_chart->mapToPosition(m.from, m_series);
            QPen pen(m.colour, 3);
            auto *line = new QGraphicsLineItem(QLineF(from - at, QPointF()));
            line->setPos(at);
            line->setPen(pen);
            const QLineF back(at, from);
            QLineF side1 = back, side2 = back;
            side1.setLength(12);
            side2.setLength(12);
            side1.setAngle(back.angle() + 25);
            side2.setAngle(back.angle() - 25);
            auto *head = new QGraphicsPolygonItem(QPolygonF{QPointF(), side1.p2() - at, side2.p2() - at});
            head->setPos(at);
            head->setBrush(m.colour);
            head->setPen(pen);
            adopt(line);
            adopt(head);
        }
        if (m.text.isEmpty() || !area.adjusted(-1, -1, 1, 1).contains(at))
            continue;
        auto *label = new QGraphicsSimpleTextItem(m.text);
        QFont font = label->font();
        font.setPointSize(8);
        label->setFont(font);
        const QRectF box = label->boundingRect();
        // Centred over its point, but never cut by the chart's edge.
        const QRectF bounds = m_chart->rect();
        label->setPos(qBound(bounds.left(), at.x() - box.width() / 2, qMax(bounds.left(), bounds.right() - box.width())),
                      at.y() - box.height() - 4);
        adopt(label);
    }
}

} // namespace gw
