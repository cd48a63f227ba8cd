/*
 * Shows and browses the staff records on a card form. The constructor hands the card rules to
 * CardForm, builds the layout and connects the buttons; the tables are opened only at the first
 * show. openTables then restores the sort order, goes to the last record and fills the card
 * through ShowRecord. Closing the window saves the position and sort order before the tables are
 * closed.
 */
#include "staff/gwn_main.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/number_routines.h"
#include "core/paths.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "data/customer_keys.h"
#include "data/event_log.h"
#include "data/tables_customer.h"
#include "data/tables_support.h"
#include "foundation/char_case.h"
#include "foundation/person_records.h"
#include "foundation/txedit.h"
#include "staff/gwn_orders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace gw {

namespace {

const QString kSection = QStringLiteral("FormGWNMain");

QString iniPath()
{
    return JoinPath(EnsureFolder(ProgramFolder(), QStringLiteral("LOG")), QStringLiteral("GWNMAIN.INI"));
}

} // namespace

// Collects what sets the staff card apart from other cards using CardForm: its table code,
// messages, checked phone fields and pick buttons. It is called while the base class is being
// constructed, so it must not depend on the form.
static CardRules staffRules()
{
    CardRules rules;
    rules.tableCode = QStringLiteral("GWN");
    rules.tableMissing = QStringLiteral("직원 자료(GWN.DBF)가 열려 있지 않습니다. 확인 요망");
    rules.recordMissing = QStringLiteral("직원 자료가 존재하지 않습니다. 확인 요망");
    rules.keyQuestion = QStringLiteral("입력한 관리번호가 이미 존재합니다.\r새로운 직원번호를 자동으로 부여한 후\r저장하겠습니까 ?");
    rules.picturePrefix = QStringLiteral("N");
    rules.smsReplyNumber = QStringLiteral("01");
    rules.printRight = QStringLiteral("PRT");
    rules.notesPlaceholder = QStringLiteral("참고사항란");
    rules.logStoredKey = true;
    rules.checkedPhones = {QStringLiteral("xEdit12"), QStringLiteral("xEdit34"), QStringLiteral("xEdit27")};
    // Each pair names an edit field and the button that opens the pick list for it; the same
    // buttons are connected in the constructor.
    rules.pickOnEnter = {{QStringLiteral("xEdit04"), QStringLiteral("Button04")},
                         {QStringLiteral("xEdit26"), QStringLiteral("Button26")},
                         {QStringLiteral("xEdit18MailSite"), QStringLiteral("Button18")}};
    UsePersonCardFields(rules);
    return rules;
}

TFormGWNmain::TFormGWNmain(QWidget *parent) : CardForm(QStringLiteral("FormGWNMain"), staffRules(), parent)
{
    setObjectName(QStringLiteral("FormGWNMain"));
    setWindowTitle(QStringLiteral("직원정보 자료관리"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    buildLayout();
    SetCharCase(edit("xEdit06"), CharCase::Upper);
    SetCharCase(edit("xEdit18"), CharCase::Lower);
    SetCharCase(edit("xEdit18MailSite"), CharCase::Lower);
    restorePosition(100, 0, true);

    connectCardCommands();
    connectClick("Button04", [this] { pickInto(QStringLiteral("QNM04M"), edit("xEdit04")); });
    connectClick("Button26", [this] { pickInto(QStringLiteral("QNM26"), edit("xEdit26")); });
    connectClick("Button18", [this] { pickInto(QStringLiteral("GWM18"), edit("xEdit18MailSite")); });
    connectClick("Button07", [this] { pickDate(edit("xEdit07")); });
    // activated is sent only for a choice by the user, so the setCurrentIndex() in setSortOrder
    // does not come back here. The focus then leaves the box, so that further keys go to the
    // navigator instead of changing the order again.
    connect(m_sort, qOverload<int>(&QComboBox::activated), this, [this](int item) {
        RunAction([this, item] {
            setSortOrder(item);
            control("DBNavigator1First")->setFocus();
        });
    });
    setMode(Mode::Browse);
}

// Closes the tables also when the form is destroyed without a close event.
TFormGWNmain::~TFormGWNmain()
{
    closeTables();
}

void TFormGWNmain::openTables()
{
    // Makes a repeated call harmless: the current record and order stay as they are.
    if (m_gwn.isOpen())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        OpenStaffTable(m_gwn);
        OpenStaffTable(m_scope);
        OpenEventLog(m_event);
    } catch (...) {
        // Override cursors are stacked, so each one set must be restored once on either way out.
        // The tables opened before the failure are closed as well; otherwise m_gwn could stay open
        // and the next call would return at once with the others missing.
        QApplication::restoreOverrideCursor();
        closeTables();
        throw;
    }
    QApplication::restoreOverrideCursor();
    const int item = StrToIntSafe(IniFile(iniPath()).readString(kSection, QStringLiteral("SORTORDER"),
                                                                 QStringLiteral("2")));
    // The stored number may be out of range for the box; anything unusable falls back to item 2.
    // This has to follow the opening, since setSortOrder reaches the cursor only when the table is
    // open.
    setSortOrder(item >= 0 && item < m_sort->count() ? item : 2);
    m_gwn.cursor().last();
    ShowRecord();
}

void TFormGWNmain::closeTables()
{
    m_gwn.close();
    m_scope.close();
    m_event.close();
}

void TFormGWNmain::firstShow()
{
    setMode(Mode::Browse);
    openTables();
}

void TFormGWNmain::closeEvent(QCloseEvent *event)
{
    RunAction([this] {
        savePosition();
        // Without open tables the stored order was never read into the box, so saving its index
        // would overwrite the user's choice.
        if (m_gwn.isOpen())
            IniFile(iniPath()).writeString(kSection, QStringLiteral("SORTORDER"),
                                           QString::number(m_sort->currentIndex()));
        closeTables();
    });
    RecordForm::closeEvent(event);
}

// item indexes both the box and StaffOrders(), so the two lists must keep the same sequence. With
// the table closed only the box changes.
void TFormGWNmain::setSortOrder(int item)
{
    m_sort->setCurrentIndex(item);
    if (m_gwn.isOpen()) {
        m_gwn.cursor().setOrder(StaffOrders().at(item).tag);
        updateCounter();
    }
}

// Fills the card from the current record; does nothing while the table is closed. The field lists
// rely on matching names, so "19" takes GWM19 into xEdit19, and a field's list decides whether its
// text is shown as stored, trimmed or read as a memo.
void TFormGWNmain::ShowRecord()
{
    if (!m_gwn.isOpen())
        return;
    const CardValues v = beginShowRecord();
    for (const char *f : {"19", "06", "12", "31", "21", "50", "51", "52"})
        setText(("xEdit" + QByteArray(f)).constData(), v.stored(("GWM" + QByteArray(f)).constData()));
    for (const char *f : {"04", "01", "02", "08", "20", "32", "33", "22", "23", "34", "35", "27", "28", "24",
                          "25", "26"})
        setText(("xEdit" + QByteArray(f)).constData(), v.trimmed(("GWM" + QByteArray(f)).constData()));
    for (const char *f : {"10", "15", "41", "43"})
        setText(("xEdit" + QByteArray(f)).constData(), v.memo(("GWM" + QByteArray(f)).constData()));
    const int sex = m_sex->findText(v.stored("GWM03"));
    // findText gives -1 for a value the box does not offer; the first item is shown then.
    m_sex->setCurrentIndex(sex >= 0 ? sex : 0);
    QString id;
    QString site;
    const QString mail = v.stored("GWM18").trimmed();
    SplitEmail(mail, id, site);
    // Only an address with "@" has its ID part padded to a width of 15; a text without one is
    // shown as SplitEmail returns it.
    setText("xEdit18", mail.contains(QLatin1Char('@')) ? PadLeftWith(id, 15, QLatin1Char(' ')) : id);
    setText("xEdit18MailSite", site);
    showNotesAndDm(v);
    updateCounter();
}

void TFormGWNmain::ClearForNewRecord()
{
    clearCard();
}

void TFormGWNmain::applyMode(Mode mode)
{
    CardForm::applyMode(mode);
    // Browsing, the keys go to the navigator.
    if (mode == Mode::Browse)
        control("DBNavigator1Last")->setFocus();
}

} // namespace gw
