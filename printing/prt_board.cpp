/*
 * Shows the stored preview one page at a time as read-only text in a maximized dialog. The first
 * show event loads the records through openPreview, and ShowPage then picks one page's lines,
 * decodes them from CP949 and puts them in the memo. The scroll bar and the arrow buttons lead to
 * ShowPage too, while the size buttons only change the memo's font. Since line height is stored in
 * the text blocks and not in the font, both a new page and a new font size must end with
 * spaceLines.
 */
#include "printing/prt_board.h"

#include "core/cp949.h"
#include "core/prompts.h"
#include "printing/cell_font.h"
#include "printing/preview_file.h"
#include "printing/print_host.h"
#include "printing/prt_on.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace printing {

namespace {

// The distance between two preview lines: the font's line spacing, or more
// where the glyphs' ink is taller (the Korean monospace font draws Hangul a
// pixel or two past its ascent and descent), with a pixel row left clear.
qreal linePitch(const QFont &font)
{
    const QFontMetricsF metrics(font);
    // The syllables reaching highest and lowest, and the Latin descenders.
    const QRectF ink = metrics.tightBoundingRect(QStringLiteral("걜갃가뷁gjpqy|"))
                           .united(QRectF(0, -metrics.ascent(), 1, metrics.height()));
    // Whole pixels plus one clear row: with a line spacing of 12 and ink 12.4 high, ceil gives 13
    // and the pitch is 14. A font whose line spacing is already larger keeps it.
    return qMax(metrics.lineSpacing(), std::ceil(ink.height()) + 1);
}

} // namespace

TFormPrtBoard::TFormPrtBoard(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormPrtBoard"));
    setWindowTitle(QStringLiteral("미리보기"));
    setWindowState(Qt::WindowMaximized);

    m_memo = new QTextEdit;
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setAcceptRichText(false);
    m_memo->setLineWrapMode(QTextEdit::NoWrap);
    m_memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo->setStyleSheet(QStringLiteral("background-color: white;"));
    // The face the printer draws with, so the columns line up as on paper.
    m_memo->setFont(printerFont(QStringLiteral("굴림체"), 9));

    auto *close = new QPushButton(QStringLiteral("닫기"));
    close->setObjectName(QStringLiteral("BitBtnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    m_scroll = new QScrollBar(Qt::Horizontal);
    m_scroll->setObjectName(QStringLiteral("ScrollBar1"));
    // Set before the connect below, so moving the bar's value from 0 into the range does not call
    // ShowPage while the other widgets are still missing.
    m_scroll->setRange(1, 1);
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int v) {
        // ShowPage sets m_page but does not move the bar, so this test stops a second load when
        // the bar arrives at the page already shown.
        if (v != m_page)
            ShowPage(v);
    });
    m_indicator = new QLabel;
    m_indicator->setObjectName(QStringLiteral("StaticText1"));
    m_indicator->setAlignment(Qt::AlignCenter);
    auto *little = new QPushButton(QStringLiteral("더작게"));
    little->setObjectName(QStringLiteral("BitBtnLittle"));
    auto *small = new QPushButton(QStringLiteral("작 게"));
    small->setObjectName(QStringLiteral("BitBtnSmall"));
    auto *normal = new QPushButton(QStringLiteral("보 통"));
    normal->setObjectName(QStringLiteral("BitBtnNormal"));
    connect(little, &QPushButton::clicked, this, [this] { setMemoFontSize(4); });
    connect(small, &QPushButton::clicked, this, [this] { setMemoFontSize(6); });
    connect(normal, &QPushButton::clicked, this, [this] { setMemoFontSize(9); });

    auto *spin = new QWidget;
    spin->setObjectName(QStringLiteral("SpinButton1"));
    auto *up = new QToolButton;
    up->setObjectName(QStringLiteral("SpinButton1Up"));
    up->setArrowType(Qt::UpArrow);
    auto *down = new QToolButton;
    down->setObjectName(QStringLiteral("SpinButton1Down"));
    down->setArrowType(Qt::DownArrow);
    // setValue sends no signal when the bar already stands at 1, so ShowPage is called directly as
    // well.
    connect(up, &QToolButton::clicked, this, [this] { m_scroll->setValue(1); ShowPage(1); });
    connect(down, &QToolButton::clicked, this, [this] {
        m_scroll->setValue(PageCount);
        ShowPage(PageCount);
    });
    auto *spinLayout = new QVBoxLayout(spin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    spinLayout->addWidget(up);
    spinLayout->addWidget(down);

    auto *panel = new QHBoxLayout;
    panel->addWidget(close);
    panel->addWidget(m_scroll, 1);
    panel->addWidget(m_indicator, 1);
    panel->addWidget(little);
    panel->addWidget(small);
    panel->addWidget(normal);
    panel->addWidget(spin);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addLayout(panel);
}

void TFormPrtBoard::openPreview(const QString &path)
{
    // Read before m_opened is set: if reading throws, the flag stays false and the caller decides
    // whether the file counts as opened.
    m_records = readPreviewRecords(path);
    m_opened = true;
    m_scroll->setRange(1, qMax(1, PageCount));
    ShowPage(1);
}

void TFormPrtBoard::showEvent(QShowEvent *event)
{
    // A window can be shown more than once, so the file is read only while m_opened is false. A
    // failure sets the flag as well, which keeps the same message from coming back at the next
    // show.
    if (!m_opened) {
        // Never let the error reach the event loop: tell the user instead.
        try {
            openPreview(previewFilePath());
        } catch (const gw::UserError &e) {
            m_opened = true;
            gw::ShowInfoMessage(e.message());
        }
    }
    QDialog::showEvent(event);
}

void TFormPrtBoard::ShowPage(int page)
{
    m_page = page;
    m_indicator->setText(QStringLiteral("Page: %1 / %2").arg(page).arg(PageCount));
    // Painting is held back until the spacing is applied, otherwise the page could appear for a
    // moment at the font's own line height.
    m_memo->setUpdatesEnabled(false);
    QStringList lines;
    for (const QByteArray &line : previewPageLines(m_records, page))
        lines << cp949::decode(line);
    m_memo->setPlainText(lines.join(QLatin1Char('\n')));
    spaceLines();
    m_memo->setUpdatesEnabled(true);
}

void TFormPrtBoard::setMemoFontSize(int points)
{
    QFont font = m_memo->font();
    font.setPointSize(points);
    m_memo->setFont(font);
    // The blocks keep the fixed height worked out for the old font, so it has to be computed again
    // from the new one.
    spaceLines();
}

void TFormPrtBoard::spaceLines()
{
    QTextBlockFormat format;
    // FixedHeight does not follow the font or the glyphs; the value is in pixels and holds until
    // the next call. Merging it leaves the blocks' other properties as they are.
    format.setLineHeight(linePitch(m_memo->font()), QTextBlockFormat::FixedHeight);
    QTextCursor all(m_memo->document());
    all.select(QTextCursor::Document);
    all.mergeBlockFormat(format);
}

bool TFormPrtBoard::previewKeyRelease(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the same way as the mouse, through the button's click. The button is looked
        // up by its object name, so that name must stay equal to the one set in the constructor.
        findChild<QPushButton *>(QStringLiteral("BitBtnClose"))->click();
        return true;
    }
    return false;
}

} // namespace printing
