/*
 * Lets the user tick conditions on staff fields, joins the ticked ones with AND and stamps the
 * matching records when the dialog is accepted. A row is known by its number: for 19 the box is
 * CheckBox19, the edit xEdit19, the remembered tick CHECK19 and the table field GWM19. The
 * constructor creates the rows and registers how their values are saved and restored;
 * buildCondition later finds the controls again through m_checks, keyed by number, and m_edits,
 * keyed by control name. A row therefore has to be created before anything looks it up.
 */
#include "staff/gwn_main_all_scope.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "data/text_conditions.h"
#include "foundation/char_case.h"
#include "foundation/person_records.h"
#include "foundation/pick_list.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

namespace {

using gwdb::CompareOp;
using gwdb::Condition;

// The key-range edits: trimmed and blank-padded on the left to 10.
bool isKeyEdit(const QString &name)
{
    // addRange forms these two names from number 05; renaming that row would switch off the
    // padding in eventFilter.
    return name == QLatin1String("xEditF05") || name == QLatin1String("xEditT05");
}

// Row number to the key of its pick table. An entry here is what gives a row its button in
// addSingle and its Enter handling in previewKeyPress.
const QHash<QString, QString> &pickKeys()
{
    static const QHash<QString, QString> keys = {{QStringLiteral("04"), QStringLiteral("QNM04M")},
                                                 {QStringLiteral("09"), QStringLiteral("QNM09")},
                                                 {QStringLiteral("26"), QStringLiteral("QNM26")}};
    return keys;
}

} // namespace

TFormGWNMainAllScope::TFormGWNMainAllScope(QWidget *parent)
    : ScopeDialog(QStringLiteral("FormGWNMainAllScope"), QStringLiteral("다중조건 범위"), parent,
                  QStringLiteral("GWNTYPE.INI"))
{
    auto *group = new QGroupBox(QStringLiteral(" 체크한 모든 항목과 일치하는 자료를 선택합니다 "), this);
    auto *grid = new QGridLayout(group);
    grid->setVerticalSpacing(3);
    const QString date = QStringLiteral("9999.99.99");

    addRange(grid, 0, 0, QStringLiteral("05"), QStringLiteral("관리번호"), 10, {});
    // A length of 0 sets no limit in addEdit; the mask shapes the input instead.
    addRange(grid, 1, 0, QStringLiteral("07"), QStringLiteral("구분일자"), 0, QStringLiteral("####.##.##"));
    addSingle(grid, 2, 0, QStringLiteral("19"), QStringLiteral("회원번호"), 10);
    addSingle(grid, 3, 0, QStringLiteral("04"), QStringLiteral("근무구분*"), 10);
    addSingle(grid, 4, 0, QStringLiteral("06"), QStringLiteral("구분코드"), 24);
    addSingle(grid, 5, 0, QStringLiteral("01"), QStringLiteral("직원성명"), 10);
    // Put together by hand because the value sits in a combo box, so the tick and the value are
    // also registered for remembering here.
    QCheckBox *sexBox = addCheck(grid, 6, 0, QStringLiteral("03"), QStringLiteral("성    별"));
    m_sex = new QComboBox(this);
    m_sex->setObjectName(QStringLiteral("ComboBox03"));
    m_sex->addItems({QStringLiteral("    "), QStringLiteral("남자"), QStringLiteral("여자")});
    grid->addWidget(m_sex, 6, 1);
    rememberCheck(sexBox, QStringLiteral("CHECK03"));
    // Remembers the text, not the index, so the order of the entries may change without upsetting
    // saved values.
    rememberValue(QStringLiteral("CBBOX03"), QString(), [this] { return m_sex->currentText(); },
                  [this](const QString &v) {
                      // The blank entry is four blanks but is looked up trimmed, so it matches no
                      // item, gives -1 and falls back to index 0, which is that blank entry.
                      // Unknown text ends there too.
                      const int i = m_sex->findText(v.trimmed(), Qt::MatchExactly);
                      m_sex->setCurrentIndex(i >= 0 ? i : 0);
                  });
    addSingle(grid, 7, 0, QStringLiteral("65"), QStringLiteral("전화번호%"), 30);
    grid->addWidget(new QLabel(QStringLiteral("(휴대폰팩스포함)"), this), 7, 4);
    addSingle(grid, 8, 0, QStringLiteral("09"), QStringLiteral("직    업*"), 14);
    // Hidden rather than left out: buildCondition and previewKeyPress still look up this box and
    // edit, and ticked would follow a null pointer without the box.
    for (QWidget *w : {static_cast<QWidget *>(m_checks.value(QStringLiteral("09"))),
                       static_cast<QWidget *>(edit(QStringLiteral("xEdit09"))),
                       static_cast<QWidget *>(findChild<QPushButton *>(QStringLiteral("Button09")))})
        w->hide();
    addSingle(grid, 9, 0, QStringLiteral("18"), QStringLiteral("E - mail%"), 34);
    addSingle(grid, 10, 0, QStringLiteral("10"), QStringLiteral("기    타%"), 22);
    // The right-hand block starts at column 5: a range fills four columns (box, from, tilde, to),
    // and column 4 holds the remark beside the phone row.
    addRange(grid, 0, 5, QStringLiteral("50"), QStringLiteral("기념일-1"), 0, date);
    addRange(grid, 1, 5, QStringLiteral("51"), QStringLiteral("기념일-2"), 0, date);
    addRange(grid, 2, 5, QStringLiteral("52"), QStringLiteral("기념일-3"), 0, date);
    // Bounds of anniversaries: the year may be left out.
    for (const QString &n : {QStringLiteral("50"), QStringLiteral("51"), QStringLiteral("52")})
        for (const QString &side : {QStringLiteral("xEditF"), QStringLiteral("xEditT")})
            edit(side + n)->setAnniversary(true);
    addSingle(grid, 3, 5, QStringLiteral("24"), QStringLiteral("지사상호%"), 30);
    addSingle(grid, 4, 5, QStringLiteral("25"), QStringLiteral("직장부서%"), 34);
    addSingle(grid, 5, 5, QStringLiteral("26"), QStringLiteral("직장직책*"), 10);
    addSingle(grid, 6, 5, QStringLiteral("22"), QStringLiteral("지사주소%"), 34);
    addSingle(grid, 7, 5, QStringLiteral("32"), QStringLiteral("자택주소%"), 22);
    addSingle(grid, 8, 5, QStringLiteral("DM"), QStringLiteral("디엠주소%"), 22);
    addSingle(grid, 9, 5, QStringLiteral("88"), QStringLiteral("참고사항%"), 22);
    SetCharCase(edit(QStringLiteral("xEdit18")), CharCase::Lower);

    body()->addWidget(group);
    for (const QString &hint :
         {QStringLiteral("체크항목에 퍼센트(%)표시가 있는 항목은 검색 문자열의 일부분만 입력하여도 검색이 가능합니다."),
          QStringLiteral("별(*)표가 있는 검색항목은 공백상태에서 엔터(Enter)를 치거나 선택버튼을 클릭하면 테이블이 나타납니다."),
          QStringLiteral("디엠주소는 우편물수령지(D.M)가 해당 주소(시/구/동)인 경우에만 선택되도록 합니다.")})
        body()->addWidget(new QLabel(hint, this));
    RestoreFormPosition(this, objectName(), 150, 0, false);
}

QCheckBox *TFormGWNMainAllScope::addCheck(QGridLayout *grid, int row, int column, const QString &number,
                                          const QString &caption)
{
    auto *box = new QCheckBox(caption, this);
    box->setObjectName(QStringLiteral("CheckBox") + number);
    // A click on the box leaves the focus in the current edit, and Tab passes from edit to edit.
    box->setFocusPolicy(Qt::NoFocus);
    grid->addWidget(box, row, column);
    m_checks.insert(number, box);
    return box;
}

// The name serves three times: as object name, as key in m_edits and, through the callers, as key
// of the remembered value. It must be unique in the dialog.
TxEdit *TFormGWNMainAllScope::addEdit(const QString &name, int maxLength, const QString &format)
{
    auto *e = new TxEdit(this);
    e->setObjectName(name);
    if (!format.isEmpty())
        e->setTextFormat(format);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    // Needed for eventFilter to see the focus leave the key edits.
    e->installEventFilter(this);
    m_edits.insert(name, e);
    return e;
}

void TFormGWNMainAllScope::addRange(QGridLayout *grid, int row, int column, const QString &number,
                                    const QString &caption, int maxLength, const QString &format)
{
    QCheckBox *box = addCheck(grid, row, column, number, caption);
    TxEdit *from = addEdit(QStringLiteral("xEditF") + number, maxLength, format);
    TxEdit *to = addEdit(QStringLiteral("xEditT") + number, maxLength, format);
    grid->addWidget(from, row, column + 1);
    grid->addWidget(new QLabel(QStringLiteral("~"), this), row, column + 2);
    grid->addWidget(to, row, column + 3);
    rememberCheck(box, QStringLiteral("CHECK") + number);
    // Just the key range is trimmed when saved and padded again when restored: 12 is stored, and
    // comes back as eight blanks and 12.
    const bool key = number == QLatin1String("05");
    // The lambdas capture by value, since they are called long after this function and its locals
    // are gone.
    for (TxEdit *e : {from, to})
        rememberValue(
            e->objectName(), QString(), [e, key] { return key ? e->Text().trimmed() : e->Text(); },
            [e, key](const QString &v) { e->SetText(key ? PadLeftWith(v.trimmed(), 10, QLatin1Char(' ')) : v); });
}

void TFormGWNMainAllScope::addSingle(QGridLayout *grid, int row, int column, const QString &number,
                                     const QString &caption, int maxLength)
{
    QCheckBox *box = addCheck(grid, row, column, number, caption);
    TxEdit *e = addEdit(QStringLiteral("xEdit") + number, maxLength, {});
    const bool picker = pickKeys().contains(number);
    // A pick button needs the last column, so the edit spans two columns instead of three.
    grid->addWidget(e, row, column + 1, 1, picker ? 2 : 3);
    if (picker) {
        auto *b = new QPushButton(QStringLiteral("선택"), this);
        b->setObjectName(QStringLiteral("Button") + number);
        // Qt makes push buttons in a dialog auto-default; without this, Enter in an edit could
        // press the pick button.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        // The number is copied into the lambda, because the parameter is a reference that ends
        // with this call.
        connect(b, &QPushButton::clicked, this, [this, number] { RunAction([this, number] { pick(number); }); });
        grid->addWidget(b, row, column + 3);
    }
    rememberCheck(box, QStringLiteral("CHECK") + number);
    rememberValue(e->objectName(), QString(), [e] { return e->Text(); }, [e](const QString &v) { e->SetText(v); });
}

void TFormGWNMainAllScope::firstShow()
{
    ScopeDialog::firstShow();
    // After the base has done its part, so that the focus ends up here.
    edit(QStringLiteral("xEditF05"))->setFocus();
}

// Expects a number listed in pickKeys. If the table is left without a choice, the edit keeps its
// text.
void TFormGWNMainAllScope::pick(const QString &number)
{
    TxTable table;
    if (table.Execute(pickKeys().value(number)))
        edit(QStringLiteral("xEdit") + number)->SetText(table.Value1);
}

// Enter opens the pick table when the focused edit belongs to a pick row and is blank. True marks
// the key as used; a filled edit or any other key returns false and goes the usual way.
bool TFormGWNMainAllScope::previewKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    for (const QString &n : pickKeys().keys()) {
        TxEdit *e = edit(QStringLiteral("xEdit") + n);
        if (keyTarget() == e && e->Text().trimmed().isEmpty()) {
            RunAction([this, n] { pick(n); });
            return true;
        }
    }
    return false;
}

bool TFormGWNMainAllScope::eventFilter(QObject *watched, QEvent *event)
{
    // Key bounds compare like stored keys: right-aligned in 10.
    if (event->type() == QEvent::FocusOut && isKeyEdit(watched->objectName())) {
        // The cast holds because addEdit gives these two names to TxEdit objects. Typed 12 becomes
        // eight blanks and 12.
        auto *e = static_cast<TxEdit *>(watched);
        e->SetText(PadLeftWith(e->Text().trimmed(), 10, QLatin1Char(' ')));
    }
    // The event is passed on, not swallowed, so the edit still handles its own loss of focus.
    return ScopeDialog::eventFilter(watched, event);
}

// The number must have gone through addCheck: an unknown one yields a null pointer, which is
// followed here.
bool TFormGWNMainAllScope::ticked(const QString &number) const
{
    return m_checks.value(number)->isChecked();
}

// Starts from an empty condition and adds one part per ticked row; an unticked row adds nothing,
// whatever its edit holds.
Condition TFormGWNMainAllScope::buildCondition() const
{
    Condition c;
    auto x = [this](const char *name) { return edit(QLatin1String(name))->Text().trimmed(); };
    // Keeps the blanks of a masked date, where the position of a character matters; x trims them.
    auto raw = [this](const char *name) { return edit(QLatin1String(name))->Text(); };
    auto t = [this](const char *n) { return ticked(QLatin1String(n)); };

    // x has trimmed the bounds, so they are padded again. Keys compare as text: unpadded, 9 would
    // come after 10; right-aligned in 10 places, 9 has a blank where 10 has its 1 and comes first.
    if (t("05"))
        c &= TextBetween("GWM05", PadLeftWith(x("xEditF05"), 10, QLatin1Char(' ')),
                     PadLeftWith(x("xEditT05"), 10, QLatin1Char(' ')));
    if (t("07"))
        c &= TextBetween("GWM07", raw("xEditF07"), raw("xEditT07"));
    if (t("19"))
        c &= TextEquals("GWM19", x("xEdit19"));
    if (t("04"))
        c &= TextEquals("GWM04", x("xEdit04"));
    if (t("06"))
        c &= TextEquals("GWM06", x("xEdit06"));
    if (t("01"))
        c &= TextEquals("GWM01", x("xEdit01"));
    if (t("03")) {
        // The whole value: the blank entry selects a blank sex only.
        QByteArray v = cp949::encode(m_sex->currentText().trimmed());
        // Brings the value to four bytes for the exact comparison: either two-syllable word is
        // four bytes in CP949, and the blank entry becomes four blanks.
        v = v.leftJustified(4, ' ', true);
        c &= Condition::compare("GWM03", CompareOp::ExactEqual, v);
    }
    // The searched text comes first and the field second, the reverse of TextEquals.
    if (t("65"))
        c &= TextContainedIn(x("xEdit65"), "GWM65");
    if (t("09"))
        c &= TextEquals("GWM09", x("xEdit09"));
    if (t("18"))
        c &= TextContainedIn(x("xEdit18"), "GWM18");
    if (t("10")) {
        const QString v = x("xEdit10");
        // One hit in the four free-text fields is enough: the OR group is formed first and then
        // joined to the rest as a single condition.
        c &= TextContainedIn(v, "GWM10") || TextContainedIn(v, "GWM15") || TextContainedIn(v, "GWM41") || TextContainedIn(v, "GWM43");
    }
    for (const char *n : {"50", "51", "52"}) {
        // For 50 this reads xEditF50 and xEditT50 against GWM50. The joined names are temporaries
        // that live to the end of the statement, long enough for the calls.
        if (t(n))
            c &= TextBetween(("GWM" + QByteArray(n)).constData(), raw(("xEditF" + QByteArray(n)).constData()),
                         raw(("xEditT" + QByteArray(n)).constData()));
    }
    if (t("24"))
        c &= TextContainedIn(x("xEdit24"), "GWM24");
    if (t("25"))
        c &= TextContainedIn(x("xEdit25"), "GWM25");
    // Gets the two lookups themselves, so it tests ticks and reads trimmed texts by row name just
    // as the code above does.
    c &= PersonAddressConditions(t, x);
    return c;
}

bool TFormGWNMainAllScope::accepted()
{
    // With no box ticked the condition is empty and all records are stamped. Without a table
    // nothing is stamped, yet the dialog still closes as accepted.
    if (Table)
        stampMatches(*Table, buildCondition(), "GWM99", SelectionKey);
    return true;
}

} // namespace gw
