/*
 * Measures windows in global pixels and returns lines of text instead of asserting, so a test
 * compares the list with an empty one. ScreenFitProblems shows the window first, then holds the
 * rectangle from OuterFrame and those of the buttons against one area. ClippedFields shows nothing
 * itself: it uses the sizes the fields have when it is called, so the layout must be settled by
 * then.
 */
#include "tests/support/screen_fit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QStyleOptionFrame>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace gw::test {

namespace {

QString describe(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

QRect WorkArea()
{
    // Rows 100 to 767, a height of 668. A frameless window 650 high with a 24 pixel title bar
    // counts as 674 and does not fit.
    return QRect(0, kMainStripHeight, 1024, 768 - kMainStripHeight);
}

QRect OuterFrame(QWidget *window)
{
    QRect outer = window->frameGeometry();
    if (outer == window->geometry())
        outer.setHeight(outer.height() + window->style()->pixelMetric(QStyle::PM_TitleBarHeight));
    return outer;
}

QStringList ScreenFitProblems(QWidget *window)
{
    QStringList problems;
    const QRect screen = QApplication::primaryScreen()->geometry();
    if (screen.size() != QSize(1024, 768))
        problems << QStringLiteral("the test screen is %1, not 1024 x 768").arg(describe(screen));
    window->show();
    QApplication::processEvents();
    // A maximised window (the print preview) takes what the window system
    // gives it: the screen's available area.
    const QRect area = window->isMaximized() ? window->screen()->availableGeometry() : WorkArea();
    const QString name = window->objectName();
    const QRect outer = OuterFrame(window);
    if (!area.contains(outer))
        problems << QStringLiteral("%1: window %2 outside %3").arg(name, describe(outer), describe(area));
    for (QAbstractButton *b : window->findChildren<QAbstractButton *>()) {
        // findChildren also descends into child dialogs; their buttons belong to another window
        // and are left out.
        if (!b->isVisible() || !b->isEnabled() || b->window() != window)
            continue;
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        // The second test catches a button cut off by the window's own edge while still inside the
        // area.
        if (!area.contains(r) || !window->geometry().contains(r))
            problems << QStringLiteral("%1: button %2 \"%3\" %4 outside %5")
                            .arg(name, b->objectName(), b->text(), describe(r), describe(area));
    }
    return problems;
}

QStringList ClippedFields(QWidget *window)
{
    QStringList clipped;
    for (QLineEdit *e : window->findChildren<QLineEdit *>()) {
        // isVisibleTo lets this work before the window is shown, and still skips fields on a
        // hidden page.
        if (!e->isVisibleTo(window) || e->text().isEmpty())
            continue;
        QStyleOptionFrame option;
        option.initFrom(e);
        option.rect = e->rect();
        option.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e) : 0;
        QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
        room = room.marginsRemoved(e->textMargins());
        // The line edit keeps two pixels on either side of its text.
        const int width = room.width() - 4;
        // displayText is what is painted, so a password field is measured by its mask characters.
        // With a room of 100 the limit is 96, and a text of 97 is reported.
        const int needed = e->fontMetrics().horizontalAdvance(e->displayText());
        if (needed > width)
            clipped << QStringLiteral("%1 \"%2\" needs %3 of %4")
                           .arg(e->objectName(), e->displayText()).arg(needed).arg(width);
    }
    return clipped;
}

} // namespace gw::test
