#pragma once
// The labels of the chart window's pie ("label\nvalue" per slice): drawn
// over the chart in its scene, outside the chart's own drawing, so that its
// depth leaves them sharp. Each stands beside its slice, beyond the reach of
// the depth's walls, joined to it by a line; the labels of each side are
// stacked so that no two overlap.

#include <QList>
#include <QObject>
#include <QRectF>
#include <QStringList>

class QChart;
class QGraphicsItem;
class QPieSeries;

namespace gw {

class PieLabels : public QObject {
    Q_OBJECT
public:
    // texts: one per slice, in the series' order.
    PieLabels(QChart *chart, QPieSeries *series, QStringList texts);
    ~PieLabels() override;
    QStringList texts() const { return m_texts; }

private:
    void place();

    QChart *m_chart;
    QPieSeries *m_series;
    QStringList m_texts;
    QList<QGraphicsItem *> m_items;   // the labels and their lines
};

} // namespace gw
