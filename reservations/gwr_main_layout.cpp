// The reservation desk's controls: header, list grid, entry group, past
// reservations and the command bar. Names are the ones tests and the
// commands find them by.

#include "reservations/gwr_main.h"

#include "foundation/date_edit.h"
#include "foundation/txedit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace gw {

namespace {

// Builds the desk's widgets once, by code, and keeps a name-to-widget table that the rest of the
// form works through. Controls made in buildLayout are entered in m_controls under their object
// name, and edit() and button() later look them up there, so neither finds anything until
// buildLayout has run. The grids made here get an object name but are reached through their
// members instead. The people field narrows a plain spin box so that zero can be shown but not
// entered.
QTableView *makeGrid(QWidget *parent, const char *name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    return grid;
}

// The number of people: 1 to 999 as typed or stepped. A stored 0 (an
// older row) still shows as it is; typing 0 or stepping below 1 is refused.
class PeopleSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

    QValidator::State validate(QString &text, int &pos) const override
    {
        const QValidator::State state = QSpinBox::validate(text, pos);
        // The range set in buildLayout starts at 0, so the base class accepts "0". Intermediate,
        // unlike Invalid, still lets the 0 be typed on the way to a number such as "05", but keeps
        // it from being taken as a finished value.
        if (state == QValidator::Acceptable && valueFromText(text) < 1)
            return QValidator::Intermediate;
        return state;
    }
    void stepBy(int steps) override
    {
        // A step that would land below 1 is dropped whole, not cut to 1: at 5, a Page Down of ten
        // steps gives -5 and the value stays 5. From a stored 0, one step up gives 1 and passes.
        if (value() + steps * singleStep() < 1)
            return;
        QSpinBox::stepBy(steps);
    }

protected:
    StepEnabled stepEnabled() const override
    {
        StepEnabled enabled = QSpinBox::stepEnabled();
        // The base class would leave the down arrow active at 1, because the minimum is 0.
        if (value() <= 1)
            enabled &= ~StepDownEnabled;
        return enabled;
    }
};

} // namespace

// Returns null for an unknown name and also for a control of another type, such as "DateR01" or
// "MemoR10".
TxEdit *TFormGWRMain::edit(const char *name) const
{
    return qobject_cast<TxEdit *>(m_controls.value(QLatin1String(name)));
}

// Finds only buttons already created through makeButton, and returns null otherwise.
QPushButton *TFormGWRMain::button(const char *name) const
{
    return qobject_cast<QPushButton *>(m_controls.value(QLatin1String(name)));
}

void TFormGWRMain::buildLayout()
{
    // The object name and the key in m_controls must stay the same and be unique; a second widget
    // under a used name would replace the first in the table.
    auto remember = [this](QWidget *w, const char *name) {
        w->setObjectName(QString::fromLatin1(name));
        m_controls.insert(QString::fromLatin1(name), w);
        return w;
    };
    auto makeButton = [&](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromUtf8(caption), this);
        b->setAutoDefault(false);
        // Without focus of their own, the buttons leave the keyboard focus in the field being
        // edited when clicked, and Tab skips them.
        b->setFocusPolicy(Qt::NoFocus);
        remember(b, name);
        return b;
    };

    // Header.
    m_dayLabel = new QLabel(this);
    remember(m_dayLabel, "LabelShownDay");
    m_clockLabel = new QLabel(this);
    remember(m_clockLabel, "LabelClock");
    m_countLabel = new QLabel(this);
    remember(m_countLabel, "StaticTextRec");
    m_viewLabel = new QLabel(this);
    remember(m_viewLabel, "LabelView");
    auto *header = new QHBoxLayout;
    header->addWidget(m_dayLabel);
    header->addWidget(m_clockLabel);
    header->addStretch();
    header->addWidget(m_viewLabel);
    header->addWidget(m_countLabel);
    header->addWidget(makeButton("SpeedButtonDay", "일자변경"));
    QPushButton *set = makeButton("SpeedButtonSet", "환경설정");
    set->setToolTip(QStringLiteral("사용자 환경을 설정합니다"));
    header->addWidget(set);

    m_grid = makeGrid(this, "DBGrid1");
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    // Entry group.
    m_entry = new QGroupBox(this);
    remember(m_entry, "GroupBoxEntry");
    auto *form = new QGridLayout(m_entry);
    form->setVerticalSpacing(2);
    int row = 0;
    int column = 0;
    // Fills the grid downwards, five fields to a column pair (caption, then control). The sixth
    // field, xEditM34, therefore lands in row 0, columns 2 and 3, and the twelfth, TimeR13, in row
    // 1, columns 4 and 5.
    auto place = [&](const char *caption, QWidget *w) {
        form->addWidget(new QLabel(QString::fromUtf8(caption), m_entry), row, column);
        form->addWidget(w, row, column + 1);
        if (++row == 5) {
            row = 0;
            column += 2;
        }
    };
    auto text = [&](const char *name, const char *caption, const QString &format, int bytes) {
        auto *e = new TxEdit(m_entry);
        remember(e, name);
        if (!format.isEmpty())
            e->setTextFormat(format);
        // A length of 0 means that no limit is set here; the fields with a format pass it.
        if (bytes > 0)
            e->setMaxLength(bytes);
        place(caption, e);
        return e;
    };
    text("xEditR03", "*접수일자", QStringLiteral("9999.99.99"), 0);
    text("xEditR04", " 접수시간", QStringLiteral("99:99"), 0);
    text("xEditR21", " 고객성명", {}, 10);
    text("xEditM14", " 차량번호", {}, 14);
    text("xEditM12", " 휴 대 폰", QStringLiteral("###-##########"), 0);
    text("xEditM34", " 자택전화", QStringLiteral("###-##########"), 0);
    text("xEditM27", " 회사전화", QStringLiteral("###-##########"), 0);
    m_date01 = new DateEdit(m_entry);
    m_date01->setCalendarPopup(true);
    remember(m_date01, "DateR01");
    place(" 예약일자", m_date01);
    m_time02 = new QTimeEdit(m_entry);
    m_time02->setDisplayFormat(QStringLiteral("HH:mm"));
    remember(m_time02, "TimeR02");
    place(" 예약시간", m_time02);
    m_people = new PeopleSpinBox(m_entry);
    m_people->setRange(0, 999);   // a stored 0 shows and stays 0 unless changed
    m_people->setSuffix(QStringLiteral("(명)"));
    remember(m_people, "SpinR11");
    place(" 예약인원", m_people);
    m_date12 = new DateEdit(m_entry);
    m_date12->setCalendarPopup(true);
    remember(m_date12, "DateR12");
    place(" 종료일자", m_date12);
    m_time13 = new QTimeEdit(m_entry);
    m_time13->setDisplayFormat(QStringLiteral("HH:mm"));
    remember(m_time13, "TimeR13");
    place(" 종료시간", m_time13);
    m_notes = new QPlainTextEdit(m_entry);
    remember(m_notes, "MemoR10");
    m_notes->setTabChangesFocus(true);
    // Column 6 is the first one free after three column pairs. A sixteenth field placed above
    // would run into the notes.
    form->addWidget(m_notes, 0, 6, 5, 1);
    form->setColumnStretch(6, 1);
    auto *modeRow = new QHBoxLayout;
    modeRow->addWidget(modeLabel());
    modeRow->addStretch();

    // Past reservations of the customer being entered.
    m_past = new QGroupBox(QStringLiteral("과거 예약내역"), this);
    remember(m_past, "GroupBoxPast");
    m_pastGrid = makeGrid(m_past, "DBGridPast");
    m_pastGrid->setFocusPolicy(Qt::NoFocus);
    (new QVBoxLayout(m_past))->addWidget(m_pastGrid);
    m_past->setFixedHeight(120);
    // While hidden, the group takes no room in the layout, so the list grid gets its height.
    m_past->hide();

    // Command bar: the record commands, then the views and the entry's
    // own buttons.
    auto *bar = new QHBoxLayout;
    auto *bar2 = new QHBoxLayout;
    const std::pair<const char *, const char *> browse[] = {
        {"SpeedButtonAdd", "접수입력[F2]"}, {"SpeedButtonRep", "수정[F3]"}, {"SpeedButtonDel", "삭제[F4]"},
        {"SpeedButtonSeek", "검색[F5]"},    {"SpeedButtonSort", "정렬[F6]"}, {"SpeedButtonSMS", "문자[F7]"},
        {"SpeedButtonMemo", "메모[F8]"},    {"SpeedButtonCheck", "처리확인[F9]"},
        {"SpeedButtonDayR03", "일별접수자료"}, {"SpeedButtonDayR01", "일별예약자료"},
        {"SpeedButtonAll", "전체자료"},      {"SpeedButtonPrt", "보 고 서"}};
    int index = 0;
    for (const auto &[name, caption] : browse) {
        QPushButton *b = makeButton(name, caption);
        (index++ < 8 ? bar : bar2)->addWidget(b);
        m_browseButtons << b;
    }
    // SpeedButtonDay can be looked up here only because the header was built earlier. Save and
    // cancel are left out of m_browseButtons, so what is done to that list does not reach them.
    m_browseButtons << button("SpeedButtonDay") << set;
    bar->addStretch();
    bar2->addStretch();
    bar2->addWidget(makeButton("BitBtnSaveOK", "저장[F12]"));
    bar2->addWidget(makeButton("BitBtnSaveCancel", "취소[Esc]"));
    QPushButton *exit = makeButton("BitBtnExit", "닫기");
    bar2->addWidget(exit);
    m_browseButtons << exit;

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addLayout(header);
    // The only stretch factor in this column, so extra window height goes to the list.
    layout->addWidget(m_grid, 1);
    layout->addLayout(modeRow);
    layout->addWidget(m_entry);
    layout->addWidget(m_past);
    layout->addLayout(bar);
    layout->addLayout(bar2);
    resize(1000, 600);
}

} // namespace gw
