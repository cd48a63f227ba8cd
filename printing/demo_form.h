#pragma once
// "챠트" window: draws a list of counts (calls per number, calls per line,
// consultations per member of staff) as one of eight chart kinds, with a
// depth effect, zoom, axis moves and a print preview (F12).
//
// The caller creates the window, fills the inputs and shows it modally
// (prompts().execDialog); nothing is returned. Labels and Values are
// parallel lists, one entry per point.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;
class QScrollBar;
class QStackedWidget;

class QChart;
class QChartView;
class QAbstractSeries;
class QAbstractAxis;

namespace gw {

class ChartDepthEffect;
class ChartMarks;
class PieLabels;

class TDemoForm : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    // The eight kinds of the kind list, in its order.
    enum Kind { Line, Bar, HorizontalBar, Area, Point, Pie, FastLine, Arrow, KindCount };
    // Points beyond this many are cut to kShownPoints unless ShowAll is set.
    static constexpr int kAllPointsUpTo = 16;
    static constexpr int kShownPoints = 15;

    explicit TDemoForm(QWidget *parent = nullptr);
    ~TDemoForm() override;

    // Inputs, set before showing.
    QStringList Labels;
    QList<qint64> Values;
    QString ChartTitle;
    QString LabelAxisCaption;                       // empty: "담당자"
    QString ValueAxisCaption = QStringLiteral("매출액");
    bool SortByValue = false;                      // largest first
    bool ShowAll = false;                          // false: 15 of more than 16 points

    // Values sorted largest first by exchanging entries (labels follow);
    // equal values do not keep their first order.
    static void SortPoints(QStringList &labels, QList<qint64> &values);

    // The chart of the kind shown now, and its view.
    QChart *currentChart() const;
    QChartView *currentView() const;
    Kind currentKind() const;
    // The point marks drawn on the current chart ("label\nvalue"; the pie's
    // labels on the pie).
    QStringList markTexts() const;

protected:
    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void drawKind();
    void fillSeries(QChart *chart, const QStringList &labels, const QList<qint64> &values);
    void applyDepth();
    void zoomBy(qreal factor);
    void moveAxes(Qt::Orientation orientation, int percent);
    void resetView();
    void rememberRanges();
    void printChart();

    QListWidget *m_kinds;
    QStackedWidget *m_pages;
    QList<QChartView *> m_views;
    QList<bool> m_3d;
    QList<ChartDepthEffect *> m_effects;
    ChartMarks *m_marks = nullptr;
    PieLabels *m_pieLabels = nullptr;
    QCheckBox *m_box3d;
    QScrollBar *m_depth;
    QScrollBar *m_rotation;
    QComboBox *m_multiBar;        // vertical bar page (hidden)
    QComboBox *m_multiBarH;       // horizontal bar page
    QCheckBox *m_stairs;
    QCheckBox *m_circled;
    QPushButton *m_reset;
    bool m_sorted = false;
    // The axes' ranges as drawn, for "기본값".
    QHash<const QAbstractAxis *, std::pair<QVariant, QVariant>> m_drawnRanges;
};

} // namespace gw
