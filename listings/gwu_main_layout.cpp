// The controls of the listing form, their masks and focus order, and the
// banded list. Every widget carries its control name as objectName.

#include "listings/gwu_main.h"

#include "core/cp949.h"
#include "listings/gwu_rules.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/grid_look.h"
#include "foundation/grid_view.h"
#include "foundation/txedit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

namespace {

const QString kPhoneMask = QStringLiteral("###-##########");
const QString kDateMask = QStringLiteral("9999.99.99");

// Field bytes are held in CP949 and decoded here. Padding is not trimmed, so a caller that joins
// the value with other text trims it itself, as the GWU20 column does.
QString text(const gwdb::Cursor &c, const char *field)
{
    return cp949::decode(c.text(field));
}

// Memo fields are read through memo() rather than text(). The trim drops blank lines at either
// end, which would otherwise use up the little height a row has.
QString memoText(const gwdb::Cursor &c, const char *field)
{
    return cp949::decode(c.memo(field)).trimmed();
}

} // namespace

// Looks the control up in m_controls, which buildLayout fills. The result is null before
// buildLayout has run, for an unknown name, or when the name belongs to a control of another
// class; combo and memo work the same way.
TxEdit *TFormGWUMain::edit(const char *name) const
{
    return qobject_cast<TxEdit *>(m_controls.value(QLatin1String(name)));
}

QComboBox *TFormGWUMain::combo(const char *name) const
{
    return qobject_cast<QComboBox *>(m_controls.value(QLatin1String(name)));
}

QPlainTextEdit *TFormGWUMain::memo(const char *name) const
{
    return qobject_cast<QPlainTextEdit *>(m_controls.value(QLatin1String(name)));
}

// Binds the list to the open table, so it relies on the grid and view that buildLayout creates.
void TFormGWUMain::buildGrid()
{
    using Column = CursorGridModel::Column;
    // The position in this list is the column number that the bands below count with. A column
    // added, removed or moved here means changing the band ranges too.
    const QList<Column> columns = {
        {"GWU10", QStringLiteral("등록일자"),
         [](const gwdb::Cursor &c) { return ListingDateCell(text(c, "GWU10"), text(c, "GWU90")); }},
        {"GWU11", QStringLiteral("부동산표시")},
        {"GWU80", QStringLiteral("물건구분")},
        {"GWU81", QStringLiteral("구분")},
        {"GWU12", QStringLiteral("동/호수\r\n면적/평형"), [](const gwdb::Cursor &c) { return memoText(c, "GWU12"); }},
        {"GWU13", QStringLiteral("금액"), [](const gwdb::Cursor &c) { return memoText(c, "GWU13"); }},
        {"GWM12", QStringLiteral("핸드폰"), [](const gwdb::Cursor &c) { return ShownMobile(text(c, "GWM12")); }},
        {"GWM34", QStringLiteral("전화번호"),
         [](const gwdb::Cursor &c) {
             // Two phones share one cell, each with its own tag: GWU30 belongs to GWM34 and GWU31
             // to GWM34B. The line break is put in even if one of them is empty, so the second
             // phone stays on the second line.
             return TaggedPhone(text(c, "GWU30"), text(c, "GWM34")) + QLatin1Char('\n')
                    + TaggedPhone(text(c, "GWU31"), text(c, "GWM34B"));
         }},
        {"GWU20", QStringLiteral("거래처\n계약상태"),
         [](const gwdb::Cursor &c) {
             // The second line is not a stored text: ListingStatusWord derives it from the status
             // code in GWU90.
             return text(c, "GWU20").trimmed() + QLatin1Char('\n') + ListingStatusWord(text(c, "GWU90"));
         }},
        {"GWU40", QStringLiteral("입주일자\n퇴거일자"),
         [](const gwdb::Cursor &c) { return text(c, "GWU40") + QLatin1Char('\n') + text(c, "GWU41"); }},
    };
    m_model = new CursorGridModel(m_gwu.table(), m_gwu.index(), columns, this);
    m_view->setDataModel(m_model);
    SetGridLook(*m_grid, false, false);
    m_view->setColumnFiltering(false);
    for (int c = 0; c < columns.size(); ++c)
        m_view->setColumnSortable(c, false);
    // One height serves all rows and has to leave room for the cells that join two values with a
    // line break.
    m_view->setDataRowHeight(34);
    // Each band gives its caption, first column and number of columns. The untitled band covers
    // columns 0 to 6, then 7, 8 and 9 have one each, which adds up to the ten columns above.
    m_view->setBands({{QString(), 0, 7},
                      {QStringLiteral("전화번호"), 7, 1},
                      {QStringLiteral("거래처계약상태"), 8, 1},
                      {QStringLiteral("입주일퇴거일"), 9, 1}});
}

// Creates the widgets and enters the named ones in m_controls, the map that edit(), combo() and
// memo() search. Names must therefore match the strings used there and in the save code.
void TFormGWUMain::buildLayout()
{
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->setSpacing(3);

    // Header: date, weekday, clock, mode.
    auto *head = new QHBoxLayout;
    for (const char *name : {"LabelYY", "LabelMM", "LabelDD", "LabelDAY", "LabelTimer"}) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        m_controls.insert(QLatin1String(name), l);
        head->addWidget(l);
    }
    head->addStretch(1);
    head->addWidget(modeLabel());
    main->addLayout(head);

    // Toolbar.
    auto *bar = new QHBoxLayout;
    // The group argument decides whether a button joins the browsing or the editing set. Without a
    // focus policy a click leaves the focus in the field being typed in, and autoDefault off keeps
    // Enter from pressing the button in a dialog. Buttons appear in the order of the calls.
    auto button = [&](const char *name, const QString &caption, QList<QWidget *> &group) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        m_controls.insert(QLatin1String(name), b);
        group << b;
        bar->addWidget(b);
        return b;
    };
    button("SpeedButtonAdd", QStringLiteral("접수입력[F2]"), m_browseButtons);
    button("SpeedButtonRep", QStringLiteral("자료수정[F3]"), m_browseButtons);
    button("SpeedButtonDel", QStringLiteral("자료삭제[F4]"), m_browseButtons);
    button("SpeedButtonSeek", QStringLiteral("빠른검색[F5]"), m_browseButtons);
    button("SpeedButtonSMS", QStringLiteral("문자전송[F7]"), m_browseButtons);
    button("SpeedButtonDay", QStringLiteral("매물자료"), m_browseButtons)
        ->setToolTip(QStringLiteral("매물자료(계약대기)를 보여줍니다"));
    button("SpeedButtonALL", QStringLiteral("전체자료"), m_browseButtons);
    button("DateChange", QStringLiteral("일자변경"), m_browseButtons);
    bar->addStretch(1);
    // Both Cancel and Close carry Esc in their captions; they sit in different groups, Cancel with
    // the editing buttons and Close with the browsing ones.
    button("BitBtnSaveOK", QStringLiteral("저장[F12]"), m_editButtons);
    button("BitBtnSaveCancel", QStringLiteral("취소[Esc]"), m_editButtons);
    button("BitBtnExit", QStringLiteral("닫기[Esc]"), m_browseButtons);
    main->addLayout(bar);

    // The list.
    m_listBox = new QGroupBox(QStringLiteral("매물자료"), this);
    m_listBox->setObjectName(QStringLiteral("cxGroupBox_GWU"));
    auto *listLayout = new QVBoxLayout(m_listBox);
    listLayout->setContentsMargins(2, 2, 2, 2);
    m_grid = new GridControl(m_listBox);
    m_grid->setObjectName(QStringLiteral("DBGridGWU"));
    m_view = new GridTableView(GridViewKind::BandedTable);
    m_view->setObjectName(QStringLiteral("DBGridGWUTV"));
    m_grid->addView(m_view);
    listLayout->addWidget(m_grid);
    // The stretch factor gives spare height to the list, while the field box below keeps the
    // height it needs.
    main->addWidget(m_listBox, 1);

    // The fields.
    m_fieldBox = new QGroupBox(modeCaption(Mode::Browse), this);
    m_fieldBox->setObjectName(QStringLiteral("GroupBoxMain"));
    auto *grid = new QGridLayout(m_fieldBox);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(2);
    auto label = [&](const QString &caption, int row, int column) {
        grid->addWidget(new QLabel(caption, m_fieldBox), row, column);
    };
    // An empty mask or a maxBytes of 0 leaves that setting untouched. Joining m_entryControls
    // makes the control one of the form's entry fields. The span widens it: xEdit11 starts at
    // column 1 with span 4, fills columns 1 to 4 and leaves column 5 to its button.
    auto txedit = [&](const char *name, const QString &mask, int maxBytes, int row, int column, int span = 1) {
        auto *e = new TxEdit(m_fieldBox);
        e->setObjectName(QLatin1String(name));
        if (!mask.isEmpty())
            e->setTextFormat(mask);
        if (maxBytes)
            e->setMaxLength(maxBytes);
        m_controls.insert(QLatin1String(name), e);
        m_entryControls << e;
        grid->addWidget(e, row, column, 1, span);
        return e;
    };
    // Pick buttons go to m_entryButtons, apart from the entry controls, and take no focus, so they
    // stay out of the Tab sequence.
    auto pick = [&](const char *name, const QString &caption, int row, int column) {
        auto *b = new QPushButton(caption, m_fieldBox);
        b->setObjectName(QLatin1String(name));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        m_controls.insert(QLatin1String(name), b);
        m_entryButtons << b;
        grid->addWidget(b, row, column);
    };
    auto comboBox = [&](const char *name, const QStringList &items, int row, int column) {
        auto *c = new QComboBox(m_fieldBox);
        c->setObjectName(QLatin1String(name));
        // Editable, so the items are suggestions only: a text outside the list can be typed, and
        // saving takes the current text rather than an index.
        c->setEditable(true);
        c->addItems(items);
        m_controls.insert(QLatin1String(name), c);
        m_entryControls << c;
        grid->addWidget(c, row, column);
    };
    auto memoEdit = [&](const char *name, int row, int column, int rows) {
        auto *m = new QPlainTextEdit(m_fieldBox);
        m->setObjectName(QLatin1String(name));
        // Without this, Tab would insert a tab character and the focus order set at the end would
        // stop at the memo.
        m->setTabChangesFocus(true);
        m->setFixedHeight(56);
        m_controls.insert(QLatin1String(name), m);
        m_entryControls << m;
        // A memo spans two columns and the given rows: Memo12 at row 2 with 2 rows takes rows 2
        // and 3, so the next caption starts at row 4.
        grid->addWidget(m, row, column, rows, 2);
    };
    // Shared by both phone tags. OpenListingForCaller sets the last of these texts when the caller
    // is a known client, so a change of wording has to be made in both places.
    const QStringList tags = {QStringLiteral("(주)"), QStringLiteral("(세)"), QStringLiteral("(거래처)")};

    label(QStringLiteral("*접수일자"), 0, 0);
    txedit("xEdit10", kDateMask, 0, 0, 1);
    pick("Button10", QStringLiteral("선택"), 0, 2);
    label(QStringLiteral("*물건구분"), 0, 3);
    txedit("xEdit80", {}, 15, 0, 4);
    pick("Button80", QStringLiteral("선택"), 0, 5);
    comboBox("ComboBox81", {QStringLiteral("매매"), QStringLiteral("전세"), QStringLiteral("월세"),
                            QStringLiteral("렌트"), QStringLiteral("기타")}, 0, 6);
    label(QStringLiteral("부동산표시"), 1, 0);
    txedit("xEdit11", {}, 20, 1, 1, 4);
    pick("Button11", QStringLiteral("선택"), 1, 5);
    label(QStringLiteral("동/호수\n면적/평형\n은행융자\n입주예정일"), 2, 0);
    memoEdit("Memo12", 2, 1, 2);
    label(QStringLiteral(" 금액"), 2, 3);
    memoEdit("Memo13", 2, 4, 2);
    label(QStringLiteral(" 휴 대 폰 (SMS)"), 4, 0);
    txedit("xEdit12", kPhoneMask, 0, 4, 1);
    label(QStringLiteral(" 전화번호"), 4, 3);
    txedit("xEdit34", kPhoneMask, 0, 4, 4);
    comboBox("ComboBox30", tags, 4, 5);
    label(QStringLiteral(" 전화번호"), 5, 3);
    txedit("xEdit34B", kPhoneMask, 0, 5, 4);
    comboBox("ComboBox31", tags, 5, 5);
    label(QStringLiteral("거래처"), 5, 0);
    txedit("xEdit20", {}, 20, 5, 1);
    label(QStringLiteral("*입주일자"), 6, 0);
    txedit("xEdit40", kDateMask, 0, 6, 1);
    pick("Button40", QStringLiteral("선택"), 6, 2);
    pick("Button40C", QStringLiteral("C"), 6, 3);
    label(QStringLiteral("*퇴거일자"), 6, 4);
    txedit("xEdit41", kDateMask, 0, 6, 5);
    pick("Button41", QStringLiteral("선택"), 6, 6);
    pick("Button41C", QStringLiteral("C"), 6, 7);
    main->addWidget(m_fieldBox);

    // Focus order: the fields as they are listed.
    QWidget *previous = nullptr;
    // The order differs from the order of creation: xEdit20 comes right after the mobile and
    // before the two phones. setTabOrder links neighbouring pairs, so each control must already
    // exist, and a new field needs its name in this list to get its place.
    for (const char *name : {"xEdit10", "xEdit80", "ComboBox81", "xEdit11", "Memo12", "Memo13", "xEdit12",
                             "xEdit20", "xEdit34", "ComboBox30", "xEdit34B", "ComboBox31", "xEdit40", "xEdit41"}) {
        QWidget *w = m_controls.value(QLatin1String(name));
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    }
    // The form sees the events of these two phones before the controls do, through its
    // eventFilter.
    for (const char *name : {"xEdit34", "xEdit34B"})
        m_controls.value(QLatin1String(name))->installEventFilter(this);
    // The mobile's preset "010" is typed over from its third character; a
    // whole number typed there keeps the preset once.
    SelectAfterPhoneLeadOnEntry(edit("xEdit12"), true);
    // The lambda drops the two indexes the signal carries, so currentRowChanged() has to find the
    // current row itself. With the form as context, the connection ends when the form is
    // destroyed.
    connect(m_view->tree()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { currentRowChanged(); });
}

} // namespace gw
