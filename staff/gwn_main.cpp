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

QString decode(const QByteArray &bytes)
{
    return cp949::decode(bytes);
}

} // namespace

TFormGWNmain::TFormGWNmain(QWidget *parent) : RecordForm(QStringLiteral("FormGWNMain"), parent)
{
    setObjectName(QStringLiteral("FormGWNMain"));
    setWindowTitle(QStringLiteral("직원정보 자료관리"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    buildLayout();
    SetCharCase(edit("xEdit06"), CharCase::Upper);
    SetCharCase(edit("xEdit18"), CharCase::Lower);
    SetCharCase(edit("xEdit18MailSite"), CharCase::Lower);
    restorePosition(100, 0, true);

    auto click = [this](const char *name, std::function<void()> f) {
        auto *b = qobject_cast<QPushButton *>(control(name));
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
    click("SpeedButtonMemo", [this] { memoCommand(); });
    click("SpeedButtonSMS", [this] { smsClick(); });
    click("SpeedButtonPrt", [this] { printClick(); });
    click("SpeedButtonPic", [this] { pictureClick(); });
    click("Button04", [this] { pickInto(QStringLiteral("QNM04M"), edit("xEdit04")); });
    click("Button26", [this] { pickInto(QStringLiteral("QNM26"), edit("xEdit26")); });
    click("Button18", [this] { pickInto(QStringLiteral("GWM18"), edit("xEdit18MailSite")); });
    click("Button07", [this] { pickDate(edit("xEdit07")); });
    connect(m_sort, qOverload<int>(&QComboBox::activated), this, [this](int item) {
        RunAction([this, item] {
            setSortOrder(item);
            control("DBNavigator1First")->setFocus();
        });
    });
    setMode(Mode::Browse);
}

TFormGWNmain::~TFormGWNmain()
{
    closeTables();
}

void TFormGWNmain::openTables()
{
    if (m_gwn.isOpen())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        OpenStaffTable(m_gwn);
        OpenStaffTable(m_scope);
        OpenEventLog(m_event);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        closeTables();
        throw;
    }
    QApplication::restoreOverrideCursor();
    const int item = StrToIntSafe(IniFile(iniPath()).readString(kSection, QStringLiteral("SORTORDER"),
                                                                 QStringLiteral("2")));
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

void TFormGWNmain::showEvent(QShowEvent *event)
{
    RecordForm::showEvent(event);
    RunAction([this] {
        setMode(Mode::Browse);
        openTables();
    });
}

void TFormGWNmain::closeEvent(QCloseEvent *event)
{
    RunAction([this] {
        savePosition();
        if (m_gwn.isOpen())
            IniFile(iniPath()).writeString(kSection, QStringLiteral("SORTORDER"),
                                           QString::number(m_sort->currentIndex()));
        closeTables();
    });
    RecordForm::closeEvent(event);
}

void TFormGWNmain::setSortOrder(int item)
{
    m_sort->setCurrentIndex(item);
    if (m_gwn.isOpen()) {
        m_gwn.cursor().setOrder(StaffOrders().at(item).tag);
        updateCounter();
    }
}

void TFormGWNmain::goRecord(quint32 recno)
{
    if (!m_gwn.isOpen() || recno == 0)
        return;
    m_gwn.cursor().go(recno);
    afterMove();
}

void TFormGWNmain::afterMove()
{
    if (isBrowsing())
        ShowRecord();
    else
        updateCounter();
}

void TFormGWNmain::updateCounter()
{
    auto *label = qobject_cast<QLabel *>(control("StaticTextRec"));
    if (!m_gwn.isOpen()) {
        label->setText(QStringLiteral("0 / 0"));
        return;
    }
    gwdb::Cursor &c = m_gwn.cursor();
    const qint64 pos = c.recno() && !c.eof() ? c.position() : 0;
    label->setText(QStringLiteral("%1 / %2").arg(pos).arg(m_gwn.table().refreshRecordCount()));
}

void TFormGWNmain::ShowRecord()
{
    if (!m_gwn.isOpen())
        return;
    gwdb::Cursor &c = m_gwn.cursor();
    const bool has = c.recno() != 0 && !c.eof();
    auto stored = [&](const char *f) { return has ? decode(c.paddedText(f)) : QString(); };
    auto trimmed = [&](const char *f) { return has ? TrimRight(decode(c.paddedText(f))) : QString(); };
    auto memo = [&](const char *f) { return has ? TrimRight(decode(c.memo(f))) : QString(); };
    auto set = [&](const char *name, const QString &v) { edit(name)->SetText(v); };

    for (const char *f : {"05", "07", "19", "06", "12", "31", "21", "50", "51", "52"})
        set(("xEdit" + QByteArray(f)).constData(), stored(("GWM" + QByteArray(f)).constData()));
    for (const char *f : {"04", "01", "02", "08", "20", "32", "33", "22", "23", "34", "35", "27", "28", "24",
                          "25", "26"})
        set(("xEdit" + QByteArray(f)).constData(), trimmed(("GWM" + QByteArray(f)).constData()));
    for (const char *f : {"10", "15", "41", "43"})
        set(("xEdit" + QByteArray(f)).constData(), memo(("GWM" + QByteArray(f)).constData()));
    const int sex = m_sex->findText(stored("GWM03"));
    m_sex->setCurrentIndex(sex >= 0 ? sex : 0);
    QString id;
    QString site;
    const QString mail = stored("GWM18").trimmed();
    SplitEmail(mail, id, site);
    set("xEdit18", mail.contains(QLatin1Char('@')) ? PadLeftWith(id, 15, QLatin1Char(' ')) : id);
    set("xEdit18MailSite", site);
    const QString notes = memo("GWM88");
    m_memo->setPlainText(notes.isEmpty() ? QStringLiteral("참고사항란") : notes);
    const QString dm = trimmed("GWM39");
    check("CheckBoxDM21")->setChecked(dm == QLatin1String("1") || dm == QLatin1String("3"));
    check("CheckBoxDM31")->setChecked(dm == QLatin1String("2") || dm == QLatin1String("3"));
    updateCounter();
}

void TFormGWNmain::ClearForNewRecord()
{
    for (QWidget *w : m_entryControls)
        if (auto *e = qobject_cast<TxEdit *>(w))
            e->SetText(QStringLiteral(" "));
    m_sex->setCurrentIndex(0);
    m_memo->clear();
    edit("xEdit05")->SetText(nextKey());
    edit("xEdit07")->SetText(currentDateTime().toString(QStringLiteral("yyyy.MM.dd")));
    edit("xEdit12")->SetText(QStringLiteral("01"));
    const int dm = ReadFoundOption(QStringLiteral("GWM39"), false);
    check("CheckBoxDM21")->setChecked(dm == 1 || dm == 3);
    check("CheckBoxDM31")->setChecked(dm == 2 || dm == 3);
    edit("xEdit05")->setReadOnly(false);
    beginEdit();
}

void TFormGWNmain::applyMode(Mode mode)
{
    const bool editing = mode != Mode::Browse;
    control("PanelMain")->setEnabled(editing);
    showModeLook(mode, m_entryControls, m_browseButtons, m_editButtons);
    control("LabelWarn")->setVisible(editing);
    control("BitBtnContinue")->setEnabled(mode == Mode::Add);
    edit("xEdit05")->setReadOnly(mode != Mode::Add);
    // Browsing, the keys go to the navigator.
    if (!editing)
        control("DBNavigator1Last")->setFocus();
}

void TFormGWNmain::beginEdit()
{
    edit("xEdit07")->setFocus();
    edit("xEdit07")->selectAll();
}

void TFormGWNmain::moveRecord(int delta)
{
    if (!m_gwn.isOpen())
        return;
    gwdb::Cursor &c = m_gwn.cursor();
    if (delta < 0) {
        if (!c.prev())
            c.first();
    } else if (!c.next()) {
        c.last();
    }
    afterMove();
}

bool TFormGWNmain::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusOut && type != QEvent::FocusIn)
        return RecordForm::eventFilter(watched, event);
    const QString name = watched->objectName();
    if (type == QEvent::FocusIn) {
        // The mobile keeps its "01", the other numbers their area code.
        if (auto *e = qobject_cast<TxEdit *>(watched); e && e->textFormat() == QLatin1String("###-##########")) {
            const int from = name == QLatin1String("xEdit12") ? 2 : 4;
            QMetaObject::invokeMethod(e, [e, from] { e->setSelection(from, 14); }, Qt::QueuedConnection);
        }
        return false;
    }
    if (!isEditing())
        return false;
    if (name == QLatin1String("xEdit52") && static_cast<QFocusEvent *>(event)->reason() == Qt::TabFocusReason) {
        QMetaObject::invokeMethod(this, [this] { edit("xEdit32")->setFocus(); }, Qt::QueuedConnection);
    } else if (name == QLatin1String("xEdit05") && isAdding()) {
        QMetaObject::invokeMethod(this, [this] { RunAction([this] { keyFieldLeft(); }); }, Qt::QueuedConnection);
    }
    return false;
}

bool TFormGWNmain::previewKeyPress(QKeyEvent *key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    QWidget *focused = keyTarget();
    if (!enter || !isEditing() || !focused)
        return false;
    const QString name = focused->objectName();
    auto blank = [this](const char *n) { return IsBlankDate(edit(n)->Text()); };
    auto clickButton = [this](const char *button) { static_cast<QPushButton *>(control(button))->click(); };
    auto jump = [this](QWidget *target) {
        QMetaObject::invokeMethod(this, [target] { target->setFocus(); }, Qt::QueuedConnection);
    };
    if (isAdding() && name == QLatin1String("xEdit19"))
        RunAction([this] { checkMemberNumber(); });
    else if (isAdding() && name == QLatin1String("xEdit01"))
        RunAction([this] { checkNamesake(); });
    else if (isAdding()
             && (name == QLatin1String("xEdit12") || name == QLatin1String("xEdit34") || name == QLatin1String("xEdit27")))
        RunAction([this, focused] { checkPhone(static_cast<TxEdit *>(focused)); });
    if (name == QLatin1String("xEdit04") && blank("xEdit04"))
        clickButton("Button04");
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

} // namespace gw
