/*
 * Fills and empties the full customer card from the current GWM.DBF record and keeps its tables,
 * captions and sort order in step with GWMAIN.INI. The constructor lays out the card and connects
 * its buttons without opening a table. firstShow then reads the settings and opens the tables, in
 * that order, because openTables takes its index order from the sort box. From there ShowRecord
 * redraws the card from the m_gwm cursor, while ClearForNewRecord fills it with defaults from the
 * same settings. closeEvent stores the position and sort item before it closes the tables.
 */
#include "customers/form_gwmain.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "data/customer_keys.h"
#include "customers/gwmain_set.h"
#include "data/query_routines.h"
#include "data/tables_call_log.h"
#include "data/tables_customer.h"
#include "data/tables_support.h"
#include "foundation/char_case.h"
#include "foundation/person_records.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace gw {

namespace {

const QString kSet = QStringLiteral("SET");

// Built-in captions of the relabelable labels (Label04 / Label09 carry "*").
QString builtInCaption(const QString &number)
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("07"), QStringLiteral("구분일자")}, {QStringLiteral("19"), QStringLiteral("회원번호")},
        {QStringLiteral("04"), QStringLiteral("고객분류")}, {QStringLiteral("06"), QStringLiteral("구분코드")},
        {QStringLiteral("02"), QStringLiteral("영문한자")}, {QStringLiteral("14"), QStringLiteral("차량정보")},
        {QStringLiteral("09"), QStringLiteral("직    업")}, {QStringLiteral("20"), QStringLiteral("자 격 증")},
        {QStringLiteral("24"), QStringLiteral("직장상호")}, {QStringLiteral("25"), QStringLiteral("담당부서")},
        {QStringLiteral("50"), QStringLiteral(" 기념일-1")}, {QStringLiteral("70"), QStringLiteral("최근거래")},
        {QStringLiteral("55"), QStringLiteral("이용실적")}, {QStringLiteral("56"), QStringLiteral("거래횟수")},
        {QStringLiteral("57"), QStringLiteral("누적금액")}, {QStringLiteral("10"), QStringLiteral("기  타(1)")},
        {QStringLiteral("15"), QStringLiteral("기  타(2)")}, {QStringLiteral("41"), QStringLiteral("기  타(3)")},
        {QStringLiteral("43"), QStringLiteral("기  타(4)")},
    };
    // A number outside the table gives an empty caption, and LoadScreenSettings would then blank
    // the label of that number.
    return captions.value(number);
}

// The default of the caption key when its switch is "Y".
QString switchedDefault(const QString &number)
{
    // With its switch on but no caption stored, number 15 reads "(2)", whereas with the switch off
    // it reads "기  타(2)". Number 10 has no such case and falls through to its built-in caption.
    if (number == QLatin1String("15"))
        return QStringLiteral("(2)");
    if (number == QLatin1String("41"))
        return QStringLiteral("(3)");
    if (number == QLatin1String("43"))
        return QStringLiteral("(4)");
    return builtInCaption(number);
}

// A free function, because its result goes to the base class constructor before this form's own
// members exist.
CardRules editionRules()
{
    CardRules rules;
    rules.notesPlaceholder = QStringLiteral("참고사항란");
    UsePersonCardFields(rules);
    return rules;
}

} // namespace

TFormGWMain::TFormGWMain(QWidget *parent)
    : CustomerCardForm(QStringLiteral("FormGWMain"), editionRules(), parent)
{
    setObjectName(QStringLiteral("FormGWMain"));
    setWindowTitle(QStringLiteral("개인정보 자료관리"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Everything below looks controls up by name or uses m_sort, which starts out null, so the
    // layout has to be built first.
    buildLayout();
    // Character case as typed: the division code upper, the e-mail lower.
    SetCharCase(edit("xEdit06"), CharCase::Upper);
    SetCharCase(edit("xEdit18"), CharCase::Lower);
    SetCharCase(edit("xEdit18MailSite"), CharCase::Lower);
    // The masks are taken before any record is shown, so they are the ones the layout gave the
    // counters.
    for (const QString &name : counterEdits())
        m_counterMasks.insert(name, edit(name.toLatin1().constData())->textFormat());
    restorePosition(100, 0, true);

    connectCardCommands();
    connectClick("SpeedButtonLST", [this] { receivablesClick(); });
    connectClick("SpeedButtonLST2", [this] { cashBookClick(); });
    connectClick("SpeedButtonBPTEL", [this] { openConsultations(QStringLiteral("고객 전화상담 현황 - 마감(보관)자료")); });
    connectClick("SpeedButtonSet", [this] { settingsClick(); });
    connectClick("SpeedButtonEmail2", [] {});
    connectClick("SpeedButtonVideoGrab", [] {});
    connectClick("Button04", [this] { pickInto(QStringLiteral("QNM04"), edit("xEdit04")); });
    connectClick("Button09", [this] { pickInto(QStringLiteral("QNM09"), edit("xEdit09")); });
    connectClick("Button26", [this] { pickInto(QStringLiteral("QNM26"), edit("xEdit26")); });
    connectClick("Button18", [this] { pickInto(QStringLiteral("GWM18"), edit("xEdit18MailSite")); });
    connectClick("Button07", [this] { pickDate(edit("xEdit07")); });
    connectClick("Button70", [this] { pickDate(edit("xEdit70")); });
    // Leaving the e-mail's name trims it and right-aligns it in its 15.
    onFieldLeft(edit("xEdit18"), [this](bool) {
        // A name of four letters gets eleven blanks in front. ShowRecord pads the same way, so a
        // field that was left looks like one that was loaded.
        edit("xEdit18")->SetText(PadLeftWith(edit("xEdit18")->Text().trimmed(), 15, QLatin1Char(' ')));
    });
    // activated fires only for a choice made by the user, so the setCurrentIndex calls in
    // setSortOrder and LoadScreenSettings do not come back here.
    connect(m_sort, qOverload<int>(&QComboBox::activated), this, [this](int item) {
        RunAction([this, item] {
            setSortOrder(item);
            control("DBNavigator1First")->setFocus();
        });
    });
    setMode(Mode::Browse);
}

TFormGWMain::~TFormGWMain()
{
    // A widget can be destroyed without a close event, so the tables are closed here as well as in
    // closeEvent.
    closeTables();
}

void TFormGWMain::openTables()
{
    // m_gwm stands for all four tables, which are opened and closed together. A repeated call
    // returns here and leaves the cursor on its record.
    if (m_gwm.isOpen())
        return;
    OpenCustomerTable(m_gwm);
    // Box items count from 0 and index orders from 1, so item 2 selects order 3. The order is set
    // before last(), which goes to the end of the order in force.
    m_gwm.cursor().setOrder(m_sort->currentIndex() + 1);
    m_gwm.cursor().last();
    // A second opening of the customer table with a cursor of its own, which can move without
    // taking the card's record along.
    OpenCustomerTable(m_scope);
    OpenCallLogTable(m_cidlog);
    m_cidlog.cursor().setOrder(0);
    OpenEventLog(m_event);
    ShowRecord();
}

void TFormGWMain::closeTables()
{
    m_gwm.close();
    m_scope.close();
    m_cidlog.close();
    m_event.close();
}

void TFormGWMain::firstShow()
{
    // Settings come first: with no table open they only set the sort box and options, and
    // openTables applies the item. The other way round, last() would run in the order the box had
    // before the settings were read.
    LoadScreenSettings(true);
    setMode(Mode::Browse);
    openTables();
}

void TFormGWMain::closeEvent(QCloseEvent *event)
{
    RunAction([this] {
        savePosition();
        LoadScreenSettings(false);
        closeTables();
    });
    RecordForm::closeEvent(event);
}

void TFormGWMain::LoadScreenSettings(bool read)
{
    IniFile ini(GwMainIniPath());
    // Writing stores the sort item alone. The captions and switches are only read by this form's
    // loader.
    if (!read) {
        ini.writeInteger(kSet, QStringLiteral("SORTORD"), m_sort->currentIndex());
        return;
    }
    for (const QString &number : GwMainFieldNumbers()) {
        QString caption = builtInCaption(number);
        // Only an exact "Y" turns on the user's caption: with CHECK19 set to "y" or missing,
        // XEDIT19 is ignored and the built-in text stays.
        if (ini.readString(kSet, QStringLiteral("CHECK") + number) == QLatin1String("Y"))
            caption = ini.readString(kSet, QStringLiteral("XEDIT") + number, switchedDefault(number));
        // The session gets the caption without the "*", and gets it even for a number that has no
        // label on this form.
        session().setCustomerFieldCaption(number, caption);
        // A number without a label gives null here and is skipped.
        if (auto *label = qobject_cast<QLabel *>(m_controls.value(QStringLiteral("Label") + number))) {
            const bool picker = number == QLatin1String("04") || number == QLatin1String("09");
            label->setText(picker ? QStringLiteral("*") + caption : caption);
        }
    }
    m_useSubForm = ini.readBool(kSet, QStringLiteral("CHECKSF"), false);
    // Unlike the labels, this button is used without a null check, so the layout must hold a
    // QPushButton named SpeedButtonMemo.
    qobject_cast<QPushButton *>(m_controls.value(QStringLiteral("SpeedButtonMemo")))
        ->setText(m_useSubForm ? QStringLiteral("기타사항[F8]") : QStringLiteral("메모장[F8]"));
    const int sortItem = ini.readInteger(kSet, QStringLiteral("SORTORD"), 2);
    // With 18 items in the box, 0 to 17 are accepted, while 18 or -1 falls back to item 2, the
    // same as a missing key.
    m_sort->setCurrentIndex(sortItem >= 0 && sortItem < m_sort->count() ? sortItem : 2);
    m_useDefaultAreaCode = ini.readBool(kSet, QStringLiteral("CHECKTD"), false);
    // The code is right-aligned in three places: "02" becomes " 02" and "031" stays as it is.
    m_defaultAreaCode = PadLeftWith(ini.readString(kSet, QStringLiteral("TELDDD"), QStringLiteral("02")), 3, QLatin1Char(' '));
    m_useDefaultClass = ini.readBool(kSet, QStringLiteral("CHECK04DEF"), false);
    m_defaultClass = ini.readString(kSet, QStringLiteral("XEDIT04DEF"), QString());
    // Applies the item at once when the settings are read again with the tables open. On the first
    // show they are still closed, and openTables does it.
    if (m_gwm.isOpen())
        setSortOrder(m_sort->currentIndex());
}

// Sets the box too, so that it agrees with the cursor whoever calls. Only the order and the
// counter change; the card is not redrawn.
void TFormGWMain::setSortOrder(int item)
{
    m_sort->setCurrentIndex(item);
    if (m_gwm.isOpen()) {
        m_gwm.cursor().setOrder(item + 1);
        updateCounter();
    }
}

void TFormGWMain::ShowRecord()
{
    if (!m_gwm.isOpen())
        return;
    const CardValues v = beginShowRecord();
    const bool has = v.has();
    setText("xEdit04", v.trimmed("GWM04"));
    setText("xEdit06", v.stored("GWM06"));
    setText("xEdit01", v.trimmed("GWM01"));
    // findText gives -1 for a text the box does not list. The first item is then selected, so the
    // previous customer's choice never stays on the card.
    const int sex = m_sex->findText(v.stored("GWM03"));
    m_sex->setCurrentIndex(sex >= 0 ? sex : 0);
    setText("xEdit02", v.trimmed("GWM02"));
    setText("xEdit09", v.trimmed("GWM09"));
    setText("xEdit08", v.trimmed("GWM08"));
    setText("xEdit19", v.stored("GWM19"));
    setText("xEdit20", v.trimmed("GWM20"));
    setText("xEdit12", v.stored("GWM12"));
    SplitEmail(v.stored("GWM18"), m_mailId, m_mailSite);
    // Only an address with "@" has its name right-aligned in 15. Without one, the text SplitEmail
    // returned is shown unpadded.
    setText("xEdit18", v.stored("GWM18").contains(QLatin1Char('@')) ? PadLeftWith(m_mailId, 15, QLatin1Char(' '))
                                                               : m_mailId);
    setText("xEdit18MailSite", m_mailSite);
    setText("xEdit14", v.trimmed("GWM14"));
    check("CheckBox80")->setChecked(v.logical("GWM80"));
    setText("xEdit50", v.stored("GWM50"));
    setText("xEdit51", v.stored("GWM51"));
    setText("xEdit52", v.stored("GWM52"));
    check("CheckBox50X")->setChecked(v.logical("GWM50X"));
    check("CheckBox51X")->setChecked(v.logical("GWM51X"));
    check("CheckBox52X")->setChecked(v.logical("GWM52X"));
    showNotesAndDm(v);
    setText("xEdit31", v.stored("GWM31"));
    setText("xEdit32", v.trimmed("GWM32"));
    setText("xEdit33", v.trimmed("GWM33"));
    setText("xEdit34", v.trimmed("GWM34"));
    setText("xEdit34B", v.trimmed("GWM34B"));
    setText("xEdit35", v.trimmed("GWM35"));
    setText("xEdit21", v.stored("GWM21"));
    setText("xEdit22", v.trimmed("GWM22"));
    setText("xEdit23", v.trimmed("GWM23"));
    setText("xEdit24", v.trimmed("GWM24"));
    setText("xEdit25", v.trimmed("GWM25"));
    setText("xEdit26", v.trimmed("GWM26"));
    setText("xEdit27", v.trimmed("GWM27"));
    setText("xEdit27B", v.trimmed("GWM27B"));
    setText("xEdit28", v.stored("GWM28"));
    setText("xEdit10", v.memo("GWM10"));
    setText("xEdit15", v.memo("GWM15"));
    setText("xEdit41", v.memo("GWM41"));
    setText("xEdit43", v.memo("GWM43"));
    setText("xEdit70", v.stored("GWM70"));
    for (const QString &name : counterEdits()) {
        // Dropping the five letters of "xEdit" turns "xEdit55" into "GWM55", so each counter edit
        // must carry the number of its field.
        const QByteArray field = "GWM" + name.mid(5).toLatin1();
        // Without a record the counter is given no value at all, which keeps that case apart from
        // a stored 0.
        showCounter(name, has ? std::optional<qint64>(v.integer(field.constData())) : std::nullopt);
    }
    setText("xEdit58", has ? QString::number(v.integer("GWM58")) : QString());
    updateCounter();
}

void TFormGWMain::ClearForNewRecord()
{
    // Clears first, since the defaults below would otherwise be wiped again.
    clearCard();
    const QString today = currentDateTime().toString(QStringLiteral("yyyy.MM.dd"));
    edit("xEdit70")->SetText(today);
    edit("xEdit04")->SetText(m_useDefaultClass ? m_defaultClass : QStringLiteral(" "));
    for (const char *p : {"xEdit34", "xEdit34B", "xEdit35", "xEdit27", "xEdit27B", "xEdit28"})
        edit(p)->SetText(m_useDefaultAreaCode ? m_defaultAreaCode : QStringLiteral(" "));
    // A new customer starts from a real 0, not from the missing value ShowRecord passes when there
    // is no record.
    for (const QString &name : counterEdits())
        showCounter(name, 0);
    edit("xEdit58")->SetText(QStringLiteral("0"));
}


// --- the one instance ------------------------------------------------------

TFormGWMain *FormGWMain()
{
    // QPointer turns null when the form is deleted, so a later call would build a new form instead
    // of returning a dangling pointer.
    static QPointer<TFormGWMain> form;
    if (!form)
        form = new TFormGWMain;
    return form;
}

void RegisterCustomerForm()
{
    // Registering creates the form, so a QApplication must already exist. No table is opened by
    // this.
    RegisterCustomerFormService(FormGWMain());
}

} // namespace gw
