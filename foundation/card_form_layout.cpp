// The card forms' layout from tables: the top row, the blocks of fields
// (each as wide as the bytes it holds, capped so that three blocks share a
// 1024-pixel screen) and the command rows. Every widget carries its
// control name as objectName.

#include "foundation/card_form.h"

#include "core/action.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace gw {

TxEdit *CardForm::edit(const char *name) const
{
    // Null comes back both for a name that was never kept and for a control of another class, so
    // callers with optional fields must test it.
    return qobject_cast<TxEdit *>(m_controls.value(QLatin1String(name)));
}

TxEdit *CardForm::edit(const QString &name) const
{
    return qobject_cast<TxEdit *>(m_controls.value(name));
}

QCheckBox *CardForm::check(const char *name) const
{
    return qobject_cast<QCheckBox *>(m_controls.value(QLatin1String(name)));
}

// The objectName is the key, so it must be set before this call, and a second widget of the same
// name would take the first one's place. The widget is returned so that the call can stand inside
// addWidget().
QWidget *CardForm::keep(QWidget *w)
{
    m_controls.insert(w->objectName(), w);
    return w;
}

// Serves push buttons that are already kept, so it has to run after the rows holding them are
// built.
void CardForm::connectClick(const char *name, std::function<void()> f)
{
    auto *b = qobject_cast<QPushButton *>(control(name));
    connect(b, &QPushButton::clicked, this, guarded(std::move(f)));
}

// A byte counts as the width of one '0' in a TxEdit's font, measured once. The minimum stops
// growing at 14 bytes and the maximum never falls below 6: at 8 pixels a byte, a 40-byte field may
// range from 124 to 332 pixels, a 2-byte field from 28 to 60.
void CardForm::fitWidth(QWidget *w, int bytes) const
{
    static const int byteWidth = QFontMetrics(TxEdit().font()).horizontalAdvance(QLatin1Char('0'));
    w->setMinimumWidth(std::min(bytes, 14) * byteWidth + 12);
    w->setMaximumWidth(std::max(bytes, 6) * byteWidth + 12);
}

QHBoxLayout *CardForm::buildTopRow(QComboBox *sort)
{
    auto *top = new QHBoxLayout;
    top->addWidget(modeLabel());
    if (sort) {
        sort->setObjectName(QStringLiteral("ComboBoxSortOrder"));
        sort->setFocusPolicy(Qt::NoFocus);
        top->addWidget(sort);
        m_browseButtons << sort;
    }
    auto *nav = new QWidget(this);
    nav->setObjectName(QStringLiteral("DBNavigator1"));
    auto *navLayout = new QHBoxLayout(nav);
    navLayout->setContentsMargins(0, 0, 0, 0);
    const char *navNames[] = {"First", "Prior", "Next", "Last"};
    const char *navGlyphs[] = {"|<", "<", ">", ">|"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QToolButton(nav);
        b->setObjectName(QStringLiteral("DBNavigator1") + QLatin1String(navNames[i]));
        b->setText(QLatin1String(navGlyphs[i]));
        navLayout->addWidget(b);
        keep(b);
        // The index is captured by value and is what navigate() receives: 0 for First up to 3 for
        // Last.
        connect(b, &QToolButton::clicked, this, guarded([this, i] { navigate(i); }));
    }
    top->addWidget(nav);
    // The container is listed instead of its four buttons, since Qt carries a parent's enabled
    // state down to its children.
    m_browseButtons << nav;
    auto *counter = new QLabel(QStringLiteral("0 / 0"), this);
    counter->setObjectName(QStringLiteral("StaticTextRec"));
    top->addWidget(keep(counter));
    top->addStretch();
    auto *warn = new QLabel(QStringLiteral("[항목내용을 입력했을 경우 필히 Enter를 치십시오]"), this);
    warn->setObjectName(m_rules.warnLabel);
    top->addWidget(keep(warn));
    return top;
}

// The key field is reached by click only and starts read-only. It is not added to m_entryControls,
// so it stays apart from the fields made by makeEdit().
TxEdit *CardForm::makeKeyField(QWidget *parent)
{
    auto *key = new TxEdit(parent);
    key->setObjectName(QStringLiteral("xEdit05"));
    key->setMaxLength(10);
    key->setReadOnly(true);
    key->setFocusPolicy(Qt::ClickFocus);
    key->setStyleSheet(QStringLiteral("background: yellow"));
    key->installEventFilter(this);
    fitWidth(key, 10);
    keep(key);
    onFieldLeft(key, [this](bool forSave) { keyFieldLeft(forSave); }, true);
    return key;
}

// The mask must be a string, empty for none. A max of 0 leaves the edit's own length limit in
// force.
TxEdit *CardForm::makeEdit(const FieldDef &d, QWidget *parent)
{
    auto *e = new TxEdit(parent);
    e->setObjectName(QLatin1String(d.name));
    if (*d.mask)
        e->setTextFormat(QLatin1String(d.mask));
    if (d.max > 0)
        e->setMaxLength(d.max);
    e->setAttribute(Qt::WA_InputMethodEnabled, true);
    e->setProperty("koreanInput", d.korean);
    e->installEventFilter(this);
    // The mask's length decides the width when there is one, then max, then 8 bytes.
    fitWidth(e, *d.mask ? int(qstrlen(d.mask)) : (d.max > 0 ? d.max : 8));
    keep(e);
    m_entryControls << e;
    return e;
}

QPushButton *CardForm::makeAid(const char *name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Without focus of its own, a click on the aid leaves the focus in the field being filled.
    b->setFocusPolicy(Qt::NoFocus);
    // Otherwise Enter in a dialog could press this button.
    b->setAutoDefault(false);
    b->setFixedWidth(QFontMetrics(b->font()).horizontalAdvance(caption) + 14);
    keep(b);
    m_editButtons << b;
    return b;
}

QLabel *CardForm::fieldLabel(const QString &name, const QString &caption, QWidget *parent)
{
    Q_UNUSED(name);
    return new QLabel(caption, parent);
}

// Takes the next free row of the block, which must be a valid index into m_grids. The label goes
// into column 0 and the field into column 1; an aid shares column 1 through a nested row, so the
// grid keeps two columns.
void CardForm::placeRow(int block, QWidget *label, QWidget *w, QWidget *aid)
{
    QGridLayout *g = m_grids[block];
    const int row = m_rows[block]++;
    if (label)
        g->addWidget(label, row, 0);
    if (!aid) {
        g->addWidget(w, row, 1);
        return;
    }
    auto *pair = new QHBoxLayout;
    pair->setSpacing(2);
    pair->addWidget(w, 1);
    pair->addWidget(aid);
    pair->addStretch();
    g->addLayout(pair, row, 1);
}

// Builds the three blocks in a fixed order: the key field, the fields in table order, then the
// memo at the foot of the third block. The order of the field table is therefore both the order of
// rows within a block and the tab order.
void CardForm::buildBlocks(QVBoxLayout *main, std::span<const FieldDef> fields, std::span<const AidDef> aids)
{
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("PanelMain"));
    keep(m_panel);
    auto *blocks = new QHBoxLayout(m_panel);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(6);
    for (QGridLayout *&g : m_grids) {
        g = new QGridLayout;
        g->setVerticalSpacing(2);
        g->setHorizontalSpacing(4);
        blocks->addLayout(g);
    }
    blocks->setStretch(0, 3);
    blocks->setStretch(1, 4);
    blocks->setStretch(2, 4);
    main->addWidget(m_panel, 1);

    auto aidFor = [&](const QString &field) -> QWidget * {
        // The DM boxes stand beside the zip of the address they choose.
        if (!field.isEmpty() && (field == m_rules.homeAddress.zip || field == m_rules.officeAddress.zip)) {
            auto *box = new QCheckBox(QStringLiteral("D.M"), m_panel);
            // Drops the five characters of "xEdit": a zip field xEdit20 would get CheckBoxDM20.
            box->setObjectName(QStringLiteral("CheckBoxDM") + field.mid(5));
            box->setFocusPolicy(Qt::NoFocus);
            keep(box);
            m_editButtons << box;
            return box;
        }
        for (const AidDef &a : aids) {
            if (field != QLatin1String(a.field))
                continue;
            // An aid without a name is plain text beside the field, not a button.
            if (!*a.name)
                return new QLabel(QString::fromUtf8(a.caption), m_panel);
            return makeAid(a.name, QString::fromUtf8(a.caption), m_panel);
        }
        return nullptr;
    };

    placeRow(0, new QLabel(QStringLiteral(" 관리번호"), m_panel), makeKeyField(m_panel));

    QWidget *previous = nullptr;
    // Links each widget behind the one before it; the first has nothing to follow.
    auto chain = [&](QWidget *w) {
        if (previous)
            setTabOrder(previous, w);
        previous = w;
    };
    QHBoxLayout *mailRow = nullptr;
    for (const FieldDef &d : fields) {
        TxEdit *e = makeEdit(d, m_panel);
        const QString name = QLatin1String(d.name);
        QLabel *label = fieldLabel(name, QString::fromUtf8(d.label), m_panel);
        // Both e-mail fields go to block 0 whatever their table entry says, and xEdit18 must come
        // before xEdit18MailSite, or the site gets an ordinary row. An aid for the pair is looked
        // up under the site's name.
        if (name == QLatin1String("xEdit18")) {
            // The e-mail's name and site share one row: name @ site [선택].
            mailRow = new QHBoxLayout;
            mailRow->setSpacing(2);
            mailRow->addWidget(e, 1);
            m_grids[0]->addWidget(label, m_rows[0], 0);
            // The row number advances only here, after the label has used it, so both land on the
            // same row.
            m_grids[0]->addLayout(mailRow, m_rows[0]++, 1);
        } else if (name == QLatin1String("xEdit18MailSite") && mailRow) {
            mailRow->addWidget(label);
            mailRow->addWidget(e, 1);
            if (QWidget *aid = aidFor(name))
                mailRow->addWidget(aid);
            mailRow->addStretch();
        } else {
            placeRow(d.block, label, e, aidFor(name));
        }
        chain(e);
        // The sex box has no table entry: it follows xEdit01 in the tab order and takes the next
        // row of block 0.
        if (name == QLatin1String("xEdit01")) {
            m_sex = new QComboBox(m_panel);
            m_sex->setObjectName(QStringLiteral("ComboBox03"));
            m_sex->addItems({QStringLiteral("    "), QStringLiteral("남자"), QStringLiteral("여자")});
            m_sex->installEventFilter(this);
            keep(m_sex);
            m_entryControls << m_sex;
            placeRow(0, new QLabel(QStringLiteral(" 성    별"), m_panel), m_sex);
            chain(m_sex);
        }
        fieldPlaced(name);
        // fieldPlaced() may have appended an entry control of its own; the next field is then
        // tabbed to from that control instead of from e.
        if (QWidget *last = m_entryControls.last(); last != e && last != m_sex)
            previous = last;
    }

    m_memo = new QPlainTextEdit(m_panel);
    m_memo->setObjectName(QStringLiteral("Memo88"));
    m_memo->setFocusPolicy(Qt::ClickFocus);
    m_memo->setReadOnly(true);
    m_memo->setMinimumHeight(60);
    keep(m_memo);
    m_grids[2]->addWidget(m_memo, m_rows[2]++, 0, 1, 2);
    for (QGridLayout *g : m_grids)
        g->setColumnStretch(1, 1);
    // The stretch goes to the empty row under the last one and pushes the fields up: with rows 0
    // to 8 used, row 9 takes it. In the third block the memo's own row grows instead.
    m_grids[0]->setRowStretch(m_rows[0], 1);
    m_grids[1]->setRowStretch(m_rows[1], 1);
    m_grids[2]->setRowStretch(m_rows[2] - 1, 1);
}

void CardForm::buildCommandRows(QVBoxLayout *main, std::span<const CommandDef> commands, int perRow)
{
    QHBoxLayout *row = nullptr;
    int index = 0;
    for (const CommandDef &c : commands) {
        // Starts a new row at every multiple of perRow, which must not be zero: with 8 per row,
        // the ninth command (index 8) opens the second row.
        if (index++ % perRow == 0) {
            row = new QHBoxLayout;
            main->addLayout(row);
        }
        auto *b = new QPushButton(QString::fromUtf8(c.caption), this);
        b->setObjectName(QLatin1String(c.name));
        if (c.hint && *c.hint)
            b->setToolTip(QString::fromUtf8(c.hint));
        b->setFocusPolicy(c.browse ? Qt::NoFocus : Qt::StrongFocus);
        b->setAutoDefault(false);
        b->setMinimumWidth(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 14);
        keep(b);
        (c.browse ? m_browseButtons : m_editButtons) << b;
        row->addWidget(b);
    }
}

} // namespace gw
