/*
 * Turns the choices of a report dialog into one SQL statement with bound values, runs it and
 * prints the result. The constructor builds the fields and their defaults, and chooseKind() shows
 * just the date fields of the chosen period. statement() reads the controls afresh at each call
 * and changes nothing, so it can be called without printing. runReport() passes its SQL, values
 * and title to the query and the printout, and is reached from both OK and F12.
 */
#include "consultations/gwtrep2.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/server_folder.h"
#include "data/query_routines.h"
#include "foundation/pick_list.h"
#include "foundation/txedit.h"
#include "consultations/gwtel_prt.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gw {

namespace {

// A typed text as a LIKE prefix: "%", "_" and the escape itself match
// themselves.
QString likePrefix(const QString &text)
{
    // Example: a_b% becomes a\_b\%%, where only the last % is a wildcard. The backslash must agree
    // with the escape clause in statement().
    QString escaped;
    for (const QChar ch : text) {
        if (ch == QLatin1Char('%') || ch == QLatin1Char('_') || ch == QLatin1Char('\\'))
            escaped += QLatin1Char('\\');
        escaped += ch;
    }
    return escaped + QLatin1Char('%');
}

} // namespace

TFormGWTRep2::TFormGWTRep2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGWTRep2"));
    setWindowTitle(QStringLiteral("전체 상담접수 현황 (기간별/처리담당)"));
    // Replaces the whole set of flags instead of adding one, which leaves a dialog with just a
    // close button.
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    auto *root = new QVBoxLayout(this);

    auto *dates = new QGroupBox(QStringLiteral("접수일자 범위지정"), this);
    auto *d = new QGridLayout(dates);
    const char *kinds[] = {"일  별", "월  별", "기간별"};
    auto *kindGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_kinds[i] = new QRadioButton(QString::fromUtf8(kinds[i]), dates);
        m_kinds[i]->setObjectName(QStringLiteral("RadioButtonKind%1").arg(i));
        // The index doubles as the button's id, so idClicked hands chooseKind() the numbers 0 to 2
        // that it expects.
        kindGroup->addButton(m_kinds[i], i);
        d->addWidget(m_kinds[i], i, 0);
    }
    auto edit = [this](QWidget *parent, const char *name, const QString &format, int max) {
        auto *e = new TxEdit(parent);
        e->setObjectName(QLatin1String(name));
        if (!format.isEmpty())
            e->setTextFormat(format);
        else
            e->setMaxLength(max);
        return e;
    };
    const QDate today = currentDateTime().date();
    m_day = edit(dates, "xEditDay", QStringLiteral("9999.99.99"), 0);
    m_day->SetText(today.toString(QStringLiteral("yyyy.MM.dd")));
    m_month = edit(dates, "xEditMonth", QStringLiteral("9999.99"), 0);
    m_month->SetText(today.toString(QStringLiteral("yyyy.MM")));
    m_from = edit(dates, "xEditFrom", QStringLiteral("9999.99.99"), 0);
    // The 01 is no format code and is copied as it stands, so the range starts on the first of the
    // current month and runs to today.
    m_from->SetText(today.toString(QStringLiteral("yyyy.MM.01")));
    m_to = edit(dates, "xEditTo", QStringLiteral("9999.99.99"), 0);
    m_to->SetText(today.toString(QStringLiteral("yyyy.MM.dd")));
    d->addWidget(m_day, 0, 1);
    d->addWidget(m_month, 1, 1);
    d->addWidget(m_from, 2, 1);
    d->addWidget(new QLabel(QStringLiteral("~"), dates), 2, 2);
    d->addWidget(m_to, 2, 3);
    connect(kindGroup, &QButtonGroup::idClicked, this, [this](int kind) { chooseKind(kind); });
    root->addWidget(dates);

    auto *names = new QGroupBox(QStringLiteral("조건 분류 항목"), this);
    auto *n = new QGridLayout(names);
    // Builds one row of radio button, edit, table button and blank button, and returns the two
    // controls that statement() needs later.
    auto nameRow = [&](int row, const char *radio, const QString &caption, const char *field, const QString &key) {
        auto *r = new QRadioButton(caption, names);
        r->setObjectName(QLatin1String(radio));
        // Automatic exclusion would never let the user switch the last button off. Without it both
        // can be off, meaning no name filter; the toggled handlers below keep both from being on.
        r->setAutoExclusive(false);
        auto *e = edit(names, field, QString(), 10);
        auto *table = new QPushButton(QStringLiteral("테이블"), names);
        // mid(5) drops "xEdit", so "xEdit51" yields "ButtonTable51".
        table->setObjectName(QStringLiteral("ButtonTable") + QLatin1String(field).mid(5));
        table->setAutoDefault(false);
        auto *blank = new QPushButton(QStringLiteral("공 백"), names);
        blank->setObjectName(QStringLiteral("ButtonBlank") + QLatin1String(field).mid(5));
        blank->setAutoDefault(false);
        // key is captured by copy, because the lambda outlives this call and the caller's
        // temporary string.
        connect(table, &QPushButton::clicked, this, guarded([this, e, key] { pickName(e, key); }));
        connect(blank, &QPushButton::clicked, this, [e] { e->SetText(QString()); });
        n->addWidget(r, row, 0);
        n->addWidget(e, row, 1);
        n->addWidget(table, row, 2);
        n->addWidget(blank, row, 3);
        return std::make_pair(r, e);
    };
    std::tie(m_byConsultant, m_consultant) =
        nameRow(0, "RadioButtonGWT51", QStringLiteral("상 담 자"), "xEdit51", QStringLiteral("VRK19"));
    std::tie(m_byHandler, m_handler) =
        nameRow(1, "RadioButtonGWT62", QStringLiteral("처리담당"), "xEdit62", QStringLiteral("VRK32"));
    // Choosing one name kind unchooses the other.
    connect(m_byConsultant, &QRadioButton::toggled, this, [this](bool on) {
        // Reacts only to switching on. Clearing the other button fires its handler with false,
        // which does nothing, so the two cannot call each other in a loop.
        if (on)
            m_byHandler->setChecked(false);
    });
    connect(m_byHandler, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_byConsultant->setChecked(false);
    });
    int row = 2;
    for (const char *line : {"분류 항목을 선택하려면 [테이블]버튼을 클릭하여", "자료 테이블에서 선택하거나 직접 입력하시면 됩니다.",
                             "분류 항목이 공백이면 해당 항목의 전체 자료를", "대상으로 보고서가 작성됩니다."})
        n->addWidget(new QLabel(QString::fromUtf8(line), names), row++, 0, 1, 4);
    root->addWidget(names);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BitBtnCancel"));
    // OK leads to the report and not to accept(), so a user can print several periods in a row.
    connect(buttons, &QDialogButtonBox::accepted, this, guarded([this] { runReport(); }));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    root->addWidget(buttons);
    m_kinds[0]->setChecked(true);
    // setChecked() does not emit idClicked, so the first layout of the date fields has to be set
    // by hand.
    chooseKind(0);
    enableKeyPreview(this);
}

void TFormGWTRep2::chooseKind(int kind)
{
    // Hidden fields keep their text, so switching back to a kind brings its earlier entry back.
    m_day->setVisible(kind == 0);
    m_month->setVisible(kind == 1);
    m_from->setVisible(kind == 2);
    m_to->setVisible(kind == 2);
    (kind == 0 ? m_day : kind == 1 ? m_month : m_from)->setFocus();
}

void TFormGWTRep2::pickName(TxEdit *field, const QString &key)
{
    TxTable table;
    if (table.Execute(key))
        field->SetText(table.Value1);
}

TFormGWTRep2::Statement TFormGWTRep2::statement() const
{
    Statement s;
    QString condition;
    QVariantList params;
    const QString base = QStringLiteral("기간별 상담/주문 현황 ( ");
    if (m_kinds[0]->isChecked()) {
        condition = QStringLiteral("GWT07 = ?");
        // The same text goes into the condition and the title, so the heading names exactly what
        // was searched.
        params << m_day->Text();
        s.title = base + QStringLiteral("일별: ") + m_day->Text() + QStringLiteral(" )");
    } else if (m_kinds[1]->isChecked()) {
        condition = QStringLiteral("(GWT07 >= ? and GWT07 <= ?)");
        // The bounds are compared as text, and .99 sorts after any real day. For month 02 they end
        // in 02.01 and 02.99, which covers 28 or 29 days without working out the month's length.
        params << m_month->Text() + QStringLiteral(".01") << m_month->Text() + QStringLiteral(".99");
        s.title = base + QStringLiteral("월별: ") + m_month->Text() + QStringLiteral(" )");
    } else {
        // Both ends are included; a start later than the end matches nothing.
        condition = QStringLiteral("(GWT07 >= ? and GWT07 <= ?)");
        params << m_from->Text() << m_to->Text();
        s.title = base + QStringLiteral("기간별: ") + m_from->Text() + QStringLiteral(" ~ ") + m_to->Text()
                  + QStringLiteral(" )");
    }
    QString order = QStringLiteral(" order by GWT07, GWT51");
    const QString consultant = m_consultant->Text().trimmed();
    const QString handler = m_handler->Text().trimmed();
    // The name counts only if its button is on and the trimmed text is not empty. With the button
    // on and a blank field, neither branch applies and the report covers everyone.
    if (m_byConsultant->isChecked() && !consultant.isEmpty()) {
        // The doubled backslash is C++ spelling; the database sees a single one as the escape
        // character.
        condition += QStringLiteral(" and GWT51 like ? escape '\\'");
        params << likePrefix(consultant);
        s.title += QStringLiteral(" - ") + consultant;
    } else if (m_byHandler->isChecked() && !handler.isEmpty()) {
        condition += QStringLiteral(" and GWT62 like ? escape '\\'");
        params << likePrefix(handler);
        s.title += QStringLiteral(" - ") + handler;
        // Replaces the default order so that within a day the rows are grouped by the name that
        // was filtered on.
        order = QStringLiteral(" order by GWT07, GWT62");
    }
    // Both tables, every consultation once: a set union would fold two equal
    // consultations into one and undercount. One ORDER BY after the union.
    s.sql = QStringLiteral("select * from GWTLST where ") + condition + QStringLiteral(" union all select * from GWT where ")
            + condition + order;
    // The condition stands in both halves of the union, so its values are bound twice in the same
    // order. A range with a handler has three values and passes six: from, to, handler, from, to,
    // handler.
    s.params = params + params;
    return s;
}

void TFormGWTRep2::runReport()
{
    // Nothing is caught here: OK and F12 both wrap the call in an action, and another caller must
    // do the same.
    const Statement s = statement();
    SqlQuery query(GetServerFolder());
    RunQuery(query, s.sql, s.params);
    TGWTPrt2 print;
    // The printout only points at the query's result, so the query must stay open until Run() has
    // returned.
    print.Query = &query.result();
    print.Run(s.title);
    query.close();
}

bool TFormGWTRep2::previewKeyPress(QKeyEvent *event)
{
    if (event->modifiers() != Qt::NoModifier)
        return false;
    const int key = event->key();
    if (key == Qt::Key_F12) {
        RunAction([this] { runReport(); });
        return true;
    }
    // Enter walks from the start date to the end date and then to OK; a day or month goes to OK
    // directly. In the name fields the key is passed on.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        QWidget *target = keyTarget();
        if (target == m_from) {
            m_to->setFocus();
            return true;
        }
        if (target == m_day || target == m_month || target == m_to) {
            // Found by the object name given in the constructor, so the two strings must stay
            // equal.
            findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->setFocus();
            return true;
        }
    }
    return false;
}

} // namespace gw
