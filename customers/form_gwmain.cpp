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
    return captions.value(number);
}

// The default of the caption key when its switch is "Y".
QString switchedDefault(const QString &number)
{
    if (number == QLatin1String("15"))
        return QStringLiteral("(2)");
    if (number == QLatin1String("41"))
        return QStringLiteral("(3)");
    if (number == QLatin1String("43"))
        return QStringLiteral("(4)");
    return builtInCaption(number);
}

QString decode(const QByteArray &bytes)
{
    return cp949::decode(bytes);
}

} // namespace

TFormGWMain::TFormGWMain(QWidget *parent) : CustomerCardForm(QStringLiteral("FormGWMain"), parent)
{
    setObjectName(QStringLiteral("FormGWMain"));
    setWindowTitle(QStringLiteral("개인정보 자료관리"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    buildLayout();
    // Character case as typed: the division code upper, the e-mail lower.
    SetCharCase(edit("xEdit06"), CharCase::Upper);
    SetCharCase(edit("xEdit18"), CharCase::Lower);
    SetCharCase(edit("xEdit18MailSite"), CharCase::Lower);
    for (const QString &name : counterEdits())
        m_counterMasks.insert(name, edit(name.toLatin1().constData())->textFormat());
    restorePosition(100, 0, true);

    auto click = [this](const char *name, std::function<void()> f) {
        auto *b = qobject_cast<QPushButton *>(m_controls.value(QLatin1String(name)));
        connect(b, &QPushButton::clicked, this, guarded(std::move(f)));
    };
    click("SpeedButtonAdd", [this] { addCommand(); });
    click("SpeedButtonRep", [this] { editCommand(); });
    click("SpeedButtonDel", [this] { deleteCommand(); });
    click("SpeedButtonSeek", [this] { searchCommand(); });
    click("SpeedButtonALL", [this] { listCommand(); });
    click("BitBtnSaveOK", [this] { saveCommand(); });
    click("BitBtnSaveCancel", [this] { cancelCommand(); });
    click("BitBtnContinue", [this] { saveAndContinueCommand(); });
    click("BitBtnExit", [this] { close(); });
    click("SpeedButtonMemo", [this] { memoCommandClick(); });
    click("SpeedButtonSMS", [this] { smsClick(); });
    click("SpeedButtonPrt", [this] { printClick(); });
    click("SpeedButtonLST", [this] { receivablesClick(); });
    click("SpeedButtonLST2", [this] { cashBookClick(); });
    click("SpeedButtonBPTEL", [this] { consultationsClick(); });
    click("SpeedButtonPic", [this] { pictureClick(); });
    click("SpeedButtonSet", [this] { settingsClick(); });
    click("SpeedButton56P", [this] { counterClick(1); });
    click("SpeedButton56M", [this] { counterClick(-1); });
    click("SpeedButtonEmail2", [] {});
    click("SpeedButtonVideoGrab", [] {});
    click("Button04", [this] { pickInto(QStringLiteral("QNM04"), edit("xEdit04")); });
    click("Button09", [this] { pickInto(QStringLiteral("QNM09"), edit("xEdit09")); });
    click("Button26", [this] { pickInto(QStringLiteral("QNM26"), edit("xEdit26")); });
    click("Button18", [this] { pickInto(QStringLiteral("GWM18"), edit("xEdit18MailSite")); });
    click("Button07", [this] { pickDate(edit("xEdit07")); });
    click("Button70", [this] { pickDate(edit("xEdit70")); });
    connect(m_sort, qOverload<int>(&QComboBox::activated), this, [this](int item) {
        RunAction([this, item] {
            setSortOrder(item);
            m_controls.value(QStringLiteral("DBNavigator1First"))->setFocus();
        });
    });
    setMode(Mode::Browse);
}

TFormGWMain::~TFormGWMain()
{
    closeTables();
}

void TFormGWMain::openTables()
{
    if (m_gwm.isOpen())
        return;
    OpenCustomerTable(m_gwm);
    m_gwm.cursor().setOrder(m_sort->currentIndex() + 1);
    m_gwm.cursor().last();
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

void TFormGWMain::showEvent(QShowEvent *event)
{
    RecordForm::showEvent(event);
    RunAction([this] {
        LoadScreenSettings(true);
        setMode(Mode::Browse);
        openTables();
    });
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
    if (!read) {
        ini.writeInteger(kSet, QStringLiteral("SORTORD"), m_sort->currentIndex());
        return;
    }
    for (const QString &number : GwMainFieldNumbers()) {
        QString caption = builtInCaption(number);
        if (ini.readString(kSet, QStringLiteral("CHECK") + number) == QLatin1String("Y"))
            caption = ini.readString(kSet, QStringLiteral("XEDIT") + number, switchedDefault(number));
        session().setCustomerFieldCaption(number, caption);
        if (auto *label = qobject_cast<QLabel *>(m_controls.value(QStringLiteral("Label") + number))) {
            const bool picker = number == QLatin1String("04") || number == QLatin1String("09");
            label->setText(picker ? QStringLiteral("*") + caption : caption);
        }
    }
    m_useSubForm = ini.readBool(kSet, QStringLiteral("CHECKSF"), false);
    qobject_cast<QPushButton *>(m_controls.value(QStringLiteral("SpeedButtonMemo")))
        ->setText(m_useSubForm ? QStringLiteral("기타사항[F8]") : QStringLiteral("메모장[F8]"));
    const int sortItem = ini.readInteger(kSet, QStringLiteral("SORTORD"), 2);
    m_sort->setCurrentIndex(sortItem >= 0 && sortItem < m_sort->count() ? sortItem : 2);
    m_useDefaultAreaCode = ini.readBool(kSet, QStringLiteral("CHECKTD"), false);
    m_defaultAreaCode = PadLeftWith(ini.readString(kSet, QStringLiteral("TELDDD"), QStringLiteral("02")), 3, QLatin1Char(' '));
    m_useDefaultClass = ini.readBool(kSet, QStringLiteral("CHECK04DEF"), false);
    m_defaultClass = ini.readString(kSet, QStringLiteral("XEDIT04DEF"), QString());
    if (m_gwm.isOpen())
        setSortOrder(m_sort->currentIndex());
}

void TFormGWMain::setSortOrder(int item)
{
    m_sort->setCurrentIndex(item);
    if (m_gwm.isOpen()) {
        m_gwm.cursor().setOrder(item + 1);
        updateCounter();
    }
}

void TFormGWMain::goRecord(quint32 recno)
{
    if (!m_gwm.isOpen())
        return;
    m_gwm.cursor().go(recno);
    afterMove();
}

void TFormGWMain::afterMove()
{
    if (isBrowsing())
        ShowRecord();
    else
        updateCounter();
}

void TFormGWMain::ShowRecord()
{
    if (!m_gwm.isOpen())
        return;
    gwdb::Cursor &c = m_gwm.cursor();
    const bool has = c.recno() != 0 && !c.eof();
    auto stored = [&](const char *f) { return has ? decode(c.paddedText(f)) : QString(); };
    auto trimmed = [&](const char *f) { return has ? decode(c.text(f)) : QString(); };
    auto memo = [&](const char *f) { return has ? TrimRight(decode(c.memo(f))) : QString(); };
    auto set = [&](const char *name, const QString &v) { edit(name)->SetText(v); };

    m_currentCode = stored("GWM05");
    set("xEdit05", stored("GWM05"));
    set("xEdit07", stored("GWM07"));
    set("xEdit04", trimmed("GWM04"));
    set("xEdit06", stored("GWM06"));
    set("xEdit01", trimmed("GWM01"));
    const int sex = m_sex->findText(stored("GWM03"));
    m_sex->setCurrentIndex(sex >= 0 ? sex : 0);
    set("xEdit02", trimmed("GWM02"));
    set("xEdit09", trimmed("GWM09"));
    set("xEdit08", trimmed("GWM08"));
    set("xEdit19", stored("GWM19"));
    set("xEdit20", trimmed("GWM20"));
    set("xEdit12", stored("GWM12"));
    SplitEmail(stored("GWM18"), m_mailId, m_mailSite);
    set("xEdit18", stored("GWM18").contains(QLatin1Char('@')) ? PadLeftWith(m_mailId, 15, QLatin1Char(' '))
                                                               : m_mailId);
    set("xEdit18MailSite", m_mailSite);
    set("xEdit14", trimmed("GWM14"));
    check("CheckBox80")->setChecked(has && c.logical("GWM80"));
    set("xEdit50", stored("GWM50"));
    set("xEdit51", stored("GWM51"));
    set("xEdit52", stored("GWM52"));
    check("CheckBox50X")->setChecked(has && c.logical("GWM50X"));
    check("CheckBox51X")->setChecked(has && c.logical("GWM51X"));
    check("CheckBox52X")->setChecked(has && c.logical("GWM52X"));
    const QString notes = memo("GWM88");
    m_memo->setPlainText(notes.isEmpty() ? QStringLiteral("참고사항란") : notes);
    set("xEdit31", stored("GWM31"));
    set("xEdit32", trimmed("GWM32"));
    set("xEdit33", trimmed("GWM33"));
    set("xEdit34", trimmed("GWM34"));
    set("xEdit34B", trimmed("GWM34B"));
    set("xEdit35", trimmed("GWM35"));
    set("xEdit21", stored("GWM21"));
    set("xEdit22", trimmed("GWM22"));
    set("xEdit23", trimmed("GWM23"));
    set("xEdit24", trimmed("GWM24"));
    set("xEdit25", trimmed("GWM25"));
    set("xEdit26", trimmed("GWM26"));
    set("xEdit27", trimmed("GWM27"));
    set("xEdit27B", trimmed("GWM27B"));
    set("xEdit28", stored("GWM28"));
    const QString dm = trimmed("GWM39");
    check("CheckBoxDM21")->setChecked(dm == QLatin1String("1") || dm == QLatin1String("3"));
    check("CheckBoxDM31")->setChecked(dm == QLatin1String("2") || dm == QLatin1String("3"));
    set("xEdit10", memo("GWM10"));
    set("xEdit15", memo("GWM15"));
    set("xEdit41", memo("GWM41"));
    set("xEdit43", memo("GWM43"));
    set("xEdit70", stored("GWM70"));
    for (const QString &name : counterEdits()) {
        const QByteArray field = "GWM" + name.mid(5).toLatin1();
        showCounter(name, has ? std::optional<qint64>(c.integer(field.constData())) : std::nullopt);
    }
    set("xEdit58", has ? QString::number(c.integer("GWM58")) : QString());
    updateCounter();
}

void TFormGWMain::ClearForNewRecord()
{
    const QString today = currentDateTime().toString(QStringLiteral("yyyy.MM.dd"));
    for (QWidget *w : m_entryControls) {
        if (auto *e = qobject_cast<TxEdit *>(w))
            e->SetText(QStringLiteral(" "));
        else if (auto *b = qobject_cast<QCheckBox *>(w))
            b->setChecked(false);
    }
    m_sex->setCurrentIndex(0);
    m_memo->clear();
    edit("xEdit05")->SetText(nextCode());
    edit("xEdit07")->SetText(today);
    edit("xEdit70")->SetText(today);
    edit("xEdit04")->SetText(m_useDefaultClass ? m_defaultClass : QStringLiteral(" "));
    edit("xEdit12")->SetText(QStringLiteral("01"));
    for (const char *p : {"xEdit34", "xEdit34B", "xEdit35", "xEdit27", "xEdit27B", "xEdit28"})
        edit(p)->SetText(m_useDefaultAreaCode ? m_defaultAreaCode : QStringLiteral(" "));
    for (const QString &name : counterEdits())
        showCounter(name, 0);
    edit("xEdit58")->SetText(QStringLiteral("0"));
    const int dm = ReadFoundOption(QStringLiteral("GWM39"), false);
    check("CheckBoxDM21")->setChecked(dm == 1 || dm == 3);
    check("CheckBoxDM31")->setChecked(dm == 2 || dm == 3);
    edit("xEdit05")->setReadOnly(false);
    edit("xEdit07")->setFocus();
    edit("xEdit07")->selectAll();
}

void TFormGWMain::applyMode(Mode mode)
{
    const bool editing = mode != Mode::Browse;
    m_controls.value(QStringLiteral("PanelMain"))->setEnabled(editing);
    showModeLook(mode, m_entryControls, m_browseButtons, m_editButtons);
    m_controls.value(QStringLiteral("LabelWarn"))->setVisible(editing);
    m_controls.value(QStringLiteral("BitBtnContinue"))->setEnabled(mode == Mode::Add);
    edit("xEdit05")->setReadOnly(mode != Mode::Add);
}

void TFormGWMain::beginEdit()
{
    edit("xEdit07")->setFocus();
    edit("xEdit07")->selectAll();
}

void TFormGWMain::moveRecord(int delta)
{
    if (!m_gwm.isOpen())
        return;
    gwdb::Cursor &c = m_gwm.cursor();
    if (delta < 0) {
        if (!c.prev())
            c.first();
    } else if (!c.next()) {
        c.last();
    }
    afterMove();
}

bool TFormGWMain::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusOut && type != QEvent::FocusIn)
        return RecordForm::eventFilter(watched, event);
    const QString name = watched->objectName();
    if (type == QEvent::FocusIn) {
        if (auto *e = qobject_cast<TxEdit *>(watched); e && e->textFormat() == QLatin1String("###-##########")) {
            const int from = name == QLatin1String("xEdit12") ? 2 : 4;
            QMetaObject::invokeMethod(e, [e, from] { e->setSelection(from, 14); }, Qt::QueuedConnection);
        }
        return false;
    }
    if (!isEditing())
        return false;
    if (name == QLatin1String("xEdit18")) {
        edit("xEdit18")->SetText(PadLeftWith(edit("xEdit18")->Text().trimmed(), 15, QLatin1Char(' ')));
    } else if (name == QLatin1String("xEdit52")
               && static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason) {
        // Leaving the third anniversary forwards goes on at home address
        // 1; the check boxes after it in the focus order are reached
        // backwards or by the mouse.
        QMetaObject::invokeMethod(this, [this] { edit("xEdit32")->setFocus(); }, Qt::QueuedConnection);
    } else if (name == QLatin1String("xEdit05") && isAdding()) {
        QMetaObject::invokeMethod(this, [this] { RunAction([this] { codeFieldLeft(); }); },
                                  Qt::QueuedConnection);
    }
    return false;
}

bool TFormGWMain::previewKeyPress(QKeyEvent *key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    QWidget *focused = keyTarget();
    if (!enter || !isEditing())
        return false;
    const QString name = focused->objectName();
    // Enter is seen before the edit moves the focus on; focus jumps are
    // queued so that they land after the edit's own move.
    auto blank = [this](const char *n) { return IsBlankDate(edit(n)->Text()); };
    auto clickButton = [this](const char *button) {
        static_cast<QPushButton *>(m_controls.value(QLatin1String(button)))->click();
    };
    auto jump = [this](QWidget *target) {
        QMetaObject::invokeMethod(this, [target] { target->setFocus(); }, Qt::QueuedConnection);
    };
    auto *phone = qobject_cast<TxEdit *>(focused);
    if (isAdding() && name == QLatin1String("xEdit19"))
        RunAction([this] { checkMemberNumber(); });
    else if (isAdding() && name == QLatin1String("xEdit01"))
        RunAction([this] { checkNamesake(); });
    else if (isAdding() && phone && phone->textFormat() == QLatin1String("###-##########"))
        RunAction([this, phone] { checkPhone(phone); });
    if (name == QLatin1String("xEdit04") && blank("xEdit04"))
        clickButton("Button04");
    else if (name == QLatin1String("xEdit09") && blank("xEdit09"))
        clickButton("Button09");
    else if (name == QLatin1String("xEdit26") && blank("xEdit26"))
        clickButton("Button26");
    else if (name == QLatin1String("xEdit18MailSite") && blank("xEdit18MailSite"))
        clickButton("Button18");
    else if (name == QLatin1String("xEdit32"))
        RunAction([this] { postLookup(true, false); });
    else if (name == QLatin1String("xEdit22"))
        RunAction([this] { postLookup(false, false); });
    else if (name == QLatin1String("xEdit31") && !blank("xEdit31"))
        RunAction([this] { postLookup(true, true); });
    else if (name == QLatin1String("xEdit21") && !blank("xEdit21"))
        RunAction([this] { postLookup(false, true); });
    else if (name == QLatin1String("ComboBox03"))
        jump(edit("xEdit02"));
    else if (name == QLatin1String("xEdit28"))
        jump(edit("xEdit10"));
    return false;
}

// --- the one instance ------------------------------------------------------

TFormGWMain *FormGWMain()
{
    static QPointer<TFormGWMain> form;
    if (!form)
        form = new TFormGWMain;
    return form;
}

void RegisterCustomerForm()
{
    RegisterCustomerFormService(FormGWMain());
}

} // namespace gw
