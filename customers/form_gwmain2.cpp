#include "customers/form_gwmain2.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "customers/gwmain_keys2.h"
#include "data/customer_keys.h"
#include "data/tables_call_log.h"
#include "data/tables_customer.h"
#include "data/tables_support.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace gw {

namespace {

const QString kNotesPlaceholder = QStringLiteral(" 요구사항/사고내용");

QString decode(const QByteArray &bytes)
{
    return cp949::decode(bytes);
}

// The carried fields shown as stored; the others lose their trailing blanks.
const char *const kCarriedAsStored[] = {"GWM19", "GWM06", "GWM03", "GWM50", "GWM52", "GWM31", "GWM21", "GWM28"};
const char *const kCarriedTrimmed[] = {"GWM04", "GWM02", "GWM09", "GWM08", "GWM20", "GWM14", "GWM18", "GWM35",
                                       "GWM23", "GWM22", "GWM24", "GWM25", "GWM26", "GWM27", "GWM27B"};

QString gwMain2IniPath()
{
    return JoinPath(EnsureFolder(ProgramFolder(), QStringLiteral("LOG")), QStringLiteral("GWMAIN2.INI"));
}

} // namespace

TFormGWMain2::TFormGWMain2(QWidget *parent) : CustomerCardForm(QStringLiteral("FormGWMain2"), parent)
{
    setObjectName(QStringLiteral("FormGWMain2"));
    setWindowTitle(QStringLiteral("개인정보 자료관리"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    buildLayout();
    restorePosition(100, 0, true);

    auto click = [this](const char *name, std::function<void()> f) {
        connect(qobject_cast<QPushButton *>(control(name)), &QPushButton::clicked, this, guarded(std::move(f)));
    };
    click("SpeedButtonAdd", [this] { addCommand(); });
    click("SpeedButtonRep", [this] { editCommand(); });
    click("SpeedButtonDel", [this] { deleteCommand(); });
    click("SpeedButtonSeek", [this] { searchCommand(); });
    click("SpeedButtonALL", [this] { listCommand(); });
    click("SpeedButtonMemo", [this] { memoCommand(); });
    click("SpeedButtonSMS", [this] { smsClick(); });
    click("SpeedButtonPrt", [this] { printClick(); });
    click("SpeedButtonLST", [this] { cashBookClick(); });
    click("SpeedButtonBPTEL", [this] { consultationsClick(); });
    click("SpeedButtonPic", [this] { pictureClick(); });
    click("BitBtnExit", [this] { close(); });
    click("BitBtnSaveOK", [this] { saveCommand(); });
    click("BitBtnSaveCancel", [this] { cancelCommand(); });
    click("BitBtnContinue", [this] { saveAndContinueCommand(); });
    click("SpeedButton56P", [this] { pointsClick(1); });
    click("SpeedButton56M", [this] { pointsClick(-1); });
    click("Button07", [this] { pickDate(edit("xEdit07")); });
    click("Button70", [this] { pickDate(edit("xEdit70")); });
    setMode(Mode::Browse);
}

TFormGWMain2::~TFormGWMain2()
{
    closeTables();
}

void TFormGWMain2::openTables()
{
    if (m_gwm.isOpen())
        return;
    OpenCustomerTable(m_gwm);
    m_gwm.cursor().setOrder(m_sortItem >= 0 ? m_sortItem + 1 : 0);
    m_gwm.cursor().last();
    OpenCustomerTable(m_scope);
    OpenCallLogTable(m_cidlog);
    m_cidlog.cursor().setOrder(0);
    OpenEventLog(m_event);
    // The archive's opener builds its index when it is missing.
    OpenCallArchiveTable(m_calls);
    ShowRecord();
}

void TFormGWMain2::closeTables()
{
    m_calls.close();
    m_gwm.close();
    m_scope.close();
    m_cidlog.close();
    m_event.close();
}

void TFormGWMain2::readSortOrder()
{
    const int item = IniFile(gwMain2IniPath()).readInteger(QStringLiteral("SET"), QStringLiteral("SORTORD"), 2);
    m_sortItem = item >= 0 && item <= 14 ? item : -1;
}

void TFormGWMain2::writeSortOrder()
{
    IniFile(gwMain2IniPath()).writeInteger(QStringLiteral("SET"), QStringLiteral("SORTORD"), m_sortItem);
}

void TFormGWMain2::showEvent(QShowEvent *event)
{
    RecordForm::showEvent(event);
    RunAction([this] {
        if (!m_gwm.isOpen())
            readSortOrder();
        setMode(Mode::Browse);
        openTables();
    });
}

void TFormGWMain2::closeEvent(QCloseEvent *event)
{
    RecordForm::closeEvent(event);
    RunAction([this] {
        savePosition();
        writeSortOrder();
        closeTables();
    });
}

void TFormGWMain2::goRecord(quint32 recno)
{
    if (!m_gwm.isOpen())
        return;
    m_gwm.cursor().go(recno);
    afterMove();
}

void TFormGWMain2::afterMove()
{
    if (isBrowsing())
        ShowRecord();
    else
        updateCounter();
}

void TFormGWMain2::moveRecord(int delta)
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

void TFormGWMain2::ShowRecord()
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
    set("xEdit05", m_currentCode);
    set("xEdit07", stored("GWM07"));
    set("xEdit01", trimmed("GWM01"));
    set("xEdit34", trimmed("GWM34"));
    set("xEdit34B", trimmed("GWM34B"));
    set("xEdit12", stored("GWM12"));
    check("CheckBox80")->setChecked(has && c.logical("GWM80"));
    set("xEdit33", trimmed("GWM33"));
    set("xEdit32", trimmed("GWM32"));
    set("xEdit70", stored("GWM70"));
    set("xEdit56", has ? QString::number(c.integer("GWM56")) : QString());
    set("xEdit51", stored("GWM51"));
    set("xEdit10", memo("GWM10"));
    set("xEdit15", memo("GWM15"));
    set("xEdit41", memo("GWM41"));
    set("xEdit43", memo("GWM43"));
    const QString notes = memo("GWM88");
    m_memo->setPlainText(notes.isEmpty() ? kNotesPlaceholder : notes);

    m_carried.clear();
    for (const char *f : kCarriedAsStored)
        m_carried.insert(f, stored(f));
    for (const char *f : kCarriedTrimmed)
        m_carried.insert(f, trimmed(f));
    for (const char *f : {"GWM55", "GWM57"})
        m_carried.insert(f, has ? QString::number(c.integer(f)) : QString());
    const QString dm = trimmed("GWM39");
    m_dm = dm == QLatin1String("1") || dm == QLatin1String("2") || dm == QLatin1String("3") ? dm.toInt() : 0;

    showCalls();
    updateCounter();
}

void TFormGWMain2::showCalls()
{
    m_callGrid->setRowCount(0);
    gwdb::Cursor &c = m_gwm.cursor();
    if (c.recno() == 0 || c.eof())
        return;
    const QStringList keys = {decode(c.text("CID34")), decode(c.text("CID34B")), decode(c.text("CID12"))};
    const QList<ArchivedCall> found = CustomerCalls(m_calls, keys);
    const int rows = int(found.size());
    m_callGrid->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        m_callGrid->setItem(row, 0, new QTableWidgetItem(found[row].date));
        m_callGrid->setItem(row, 1, new QTableWidgetItem(found[row].time));
    }
    if (rows > 0) {
        // The newest archived call is the last row.
        m_callGrid->setCurrentCell(rows - 1, 0);
        m_callGrid->scrollToBottom();
    }
}

void TFormGWMain2::ClearForNewRecord()
{
    const QString today = currentDateTime().toString(QStringLiteral("yyyy.MM.dd"));
    for (QWidget *w : m_entryControls) {
        if (auto *e = qobject_cast<TxEdit *>(w))
            e->SetText(QString());
        else if (auto *b = qobject_cast<QCheckBox *>(w))
            b->setChecked(false);
    }
    m_memo->clear();
    m_carried.clear();
    for (const char *f : {"GWM55", "GWM57"})
        m_carried.insert(f, QStringLiteral("0"));
    edit("xEdit05")->SetText(nextCode());
    edit("xEdit07")->SetText(today);
    edit("xEdit70")->SetText(today);
    edit("xEdit12")->SetText(QStringLiteral("01"));
    edit("xEdit56")->SetText(QStringLiteral("0"));
    m_dm = ReadFoundOption(QStringLiteral("GWM39"), false);
    if (m_dm < 0 || m_dm > 3)
        m_dm = 0;
    edit("xEdit05")->setReadOnly(false);
    edit("xEdit07")->setFocus();
    edit("xEdit07")->selectAll();
}

void TFormGWMain2::applyMode(Mode mode)
{
    const bool editing = mode != Mode::Browse;
    control("PanelMain")->setEnabled(editing);
    showModeLook(mode, m_entryControls, m_browseButtons, m_editButtons);
    control("LabelWarning")->setVisible(editing);
    control("BitBtnContinue")->setEnabled(mode == Mode::Add);
    edit("xEdit05")->setReadOnly(mode != Mode::Add);
}

void TFormGWMain2::beginEdit()
{
    edit("xEdit07")->setFocus();
    edit("xEdit07")->selectAll();
}

bool TFormGWMain2::eventFilter(QObject *watched, QEvent *event)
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
    if (name == QLatin1String("xEdit05") && isAdding())
        QMetaObject::invokeMethod(this, [this] { RunAction([this] { codeFieldLeft(); }); }, Qt::QueuedConnection);
    return false;
}

bool TFormGWMain2::previewKeyPress(QKeyEvent *key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!enter || !isEditing())
        return false;
    QWidget *focused = keyTarget();
    const QString name = focused ? focused->objectName() : QString();
    // Enter goes on from the SMS-exclusion box as from the fields.
    if (qobject_cast<QCheckBox *>(focused)) {
        focusNextChild();
        return true;
    }
    auto *phone = qobject_cast<TxEdit *>(focused);
    if (isAdding() && name == QLatin1String("xEdit01"))
        RunAction([this] { checkNamesake(); });
    else if (isAdding() && phone && phone->textFormat() == QLatin1String("###-##########"))
        RunAction([this, phone] { checkPhone(phone); });
    else if (name == QLatin1String("xEdit32"))
        RunAction([this] { addressLookup(); });
    return false;
}

bool TFormGWMain2::previewKeyRelease(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F8)
        return false;
    return RecordForm::previewKeyRelease(event);
}

TFormGWMain2 *FormGWMain2()
{
    static QPointer<TFormGWMain2> form;
    if (!form)
        form = new TFormGWMain2;
    return form;
}

void RegisterCustomerForm2()
{
    RegisterCustomerFormService(FormGWMain2());
}

} // namespace gw
