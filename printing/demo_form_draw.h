#pragma once
// Drawing aids of the chart window: the depth effect that extrudes the
// drawn chart (3D on, depth and rotation bars) and the point marks and
// arrows laid over a chart at its points' positions.

#include <QGraphicsEffect>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QStringList>

class QAbstractSeries;
class QChart;
class QGraphicsItem;

namespace gw {

// Lays a mark over the chart: in the chart's scene above the chart (outside
// the chart's own drawing, so that the depth effect leaves its text sharp),
// or as the chart's child while it has no scene; items keeps it for the
// next redraw's clean-up. The item's position is given in chart
// coordinates.
void PlaceOverChart(QChart *chart, QGraphicsItem *item, QList<QGraphicsItem *> &items);

// Set on a chart, as the chart's child: extrudes what is drawn in the
// chart's plot area only (texts around it stay flat).
class ChartDepthEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit ChartDepthEffect(QObject *parent = nullptr) : QGraphicsEffect(parent) {}
    // depth: percent (0..100); angle: degrees of the extrusion's direction.
    void setDepth(int depth);
    void setAngle(int angle);
    int depth() const { return m_depth; }

    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    QPointF step() const;
    int layers() const { return m_depth * 25 / 100; }
    int m_depth = 60;
    int m_angle = 345;
};

// Texts and arrows drawn over a chart (in its scene, above it), kept at
// their points when the plot area, the zoom or the axes change. Owned by
// the window and deleted before its chart's view.
class ChartMarks : public QObject {
    Q_OBJECT
public:
    struct Mark {
        QPointF at;       // in the series' values
        QString text;
        QColor colour;
        bool arrow = false; // an arrow from the label axis to the point
        QPointF from;       // the arrow's start, in values
    };
    ChartMarks(QChart *chart, QAbstractSeries *series, QList<Mark> marks);
    ~ChartMarks() override;
    QStringList texts() const;

private:
    void place();

    QChart *m_chart;
    QAbstractSeries *m_series;
    QList<Mark> m_marks;
    QList<QGraphicsItem *> m_items;
};

// Thousands separators, as every amount of the system shows them.
QString ThousandsText(qint64 value);

} // namespace gw
