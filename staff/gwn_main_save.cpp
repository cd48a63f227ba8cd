// Saving, the key question, the duplicate warnings and the delete of the
// staff record form.

#include "staff/gwn_main.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "data/customer_keys.h"
#include "data/event_log.h"
#include "data/query_routines.h"
#include "foundation/txedit.h"
#include "staff/gwn_conditions.h"
#include "staff/gwn_seek.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>

namespace gw {

namespace {

QString decode(const QByteArray &b)
{
    return cp949::decode(b);
}

QString padKey(const QString &key)
{
    return PadLeftWith(key.trimmed(), 10, QLatin1Char(' '));
}

const QString kTableCode = QStringLiteral("GWN");

} // namespace

QString TFormGWNmain::nextKey()
{
    if (!m_scope.isOpen())
        throw UserError(QStringLiteral("직원 자료(GWN.DBF)가 열려 있지 않습니다. 확인 요망"));
    QString key;
    GetNextCode(m_scope, QStringLiteral("GWM05"), 10, key);
    return key;
}

bool TFormGWNmain::keyTaken(const QString &key)
{
    return !key.trimmed().isEmpty() && SeekKey(m_scope, QStringLiteral("GWM05"), padKey(key), false) != 0;
}

bool TFormGWNmain::saveRecord(bool continuing)
{
    if (isAdding() && !continuing) {
        const QString key = edit("xEdit05")->Text();
        if (key.trimmed().isEmpty() || keyTaken(key)) {
            if (!AskYesNo(QStringLiteral("입력한 관리번호가 이미 존재합니다.\r새로운 직원번호를 자동으로 부여한 후\r저장하겠습니까 ?")))
                return false;
            edit("xEdit05")->SetText(nextKey());
        }
    }
    writeRecord();
    return true;
}

void TFormGWNmain::writeFields(gwdb::Table &t)
{
    auto idx = [&t](const char *f) { return t.fieldIndexOrThrow(QString::fromLatin1(f)); };
    auto text = [&](const char *f, const QString &v) { t.setText(idx(f), cp949::encode(v)); };
    auto memo = [&](const char *f, const QString &v) { t.setMemo(idx(f), cp949::encode(v)); };
    auto shown = [this](const char *n) { return edit(n)->Text(); };
    auto left = [this](const char *n) { return LeftTrimmed(edit(n)->Text()); };

    for (const char *f : {"07", "19", "06", "12", "50", "51", "52", "32", "31", "34", "35", "22", "21", "27", "28"})
        text(("GWM" + QByteArray(f)).constData(), shown(("xEdit" + QByteArray(f)).constData()));
    for (const char *f : {"04", "01", "02", "08", "20", "33", "24", "25", "26", "23"})
        text(("GWM" + QByteArray(f)).constData(), left(("xEdit" + QByteArray(f)).constData()));
    for (const char *f : {"10", "15", "41", "43"})
        memo(("GWM" + QByteArray(f)).constData(), left(("xEdit" + QByteArray(f)).constData()));
    text("GWM03", m_sex->currentText());
    QString notes = m_memo->toPlainText().trimmed();
    if (notes == QLatin1String("참고사항란"))
        notes.clear();
    memo("GWM88", MemoWithCrLf(notes));
    const int dm = DmTarget(check("CheckBoxDM21")->isChecked(), check("CheckBoxDM31")->isChecked());
    text("GWM17", DmZip(dm, shown("xEdit21"), shown("xEdit31")));
    text("GWM18", JoinEmail(shown("xEdit18"), shown("xEdit18MailSite")));
    text("GWM39", QString::number(dm));
    text("CID12", MakePhoneKey(shown("xEdit12")).digits);
    text("CID34", MakePhoneKey(shown("xEdit34")).digits);
    text("CID27", MakePhoneKey(shown("xEdit27")).digits);
    // Mobile, home, branch, second branch, second home number.
    text("GWM65", PhoneSearchText(shown("xEdit12"), shown("xEdit34"), shown("xEdit27"), QString(), QString(),
                                  shown("xEdit28"), shown("xEdit35")));
    text("GWM66", AddressSearchKey(shown("xEdit33"), shown("xEdit23"), shown("xEdit32"), shown("xEdit22"))
                      .remove(QLatin1Char(' ')));
}

void TFormGWNmain::writeRecord()
{
    if (!m_gwn.isOpen())
        throw UserError(QStringLiteral("직원 자료(GWN.DBF)가 열려 있지 않습니다. 확인 요망"));
    const bool adding = isAdding();
    const QString job = modeCaption(mode()).remove(QStringLiteral("자료"));
    const int dm = DmTarget(check("CheckBoxDM21")->isChecked(), check("CheckBoxDM31")->isChecked());
    WriteFoundOption(QStringLiteral("GWM39"), dm, false);

    gwdb::Table &t = m_gwn.table();
    QString key = padKey(edit("xEdit05")->Text());
    quint32 recno = 0;
    if (adding) {
        // The key check and the append are one step under the append lock:
        // a blank key or one stored meanwhile takes the next free key.
        t.underAppendLock([&] {
            if (key.trimmed().isEmpty() || keyTaken(key))
                key = nextKey();
            recno = t.appendBlank();
            try {
                t.setText(t.fieldIndexOrThrow(u"GWM05"), cp949::encode(key));
                writeFields(t);
                t.post();
            } catch (...) {
                t.cancel();
                t.markDeleted();
                t.unlock(recno);
                throw;
            }
            t.unlock(recno);
        });
        edit("xEdit05")->SetText(key);
    } else {
        recno = m_gwn.cursor().recno();
        if (recno == 0)
            throw UserError(QStringLiteral("직원 자료가 존재하지 않습니다. 확인 요망"));
        key = decode(m_gwn.cursor().paddedText("GWM05"));
        t.editRecord(recno, [&] { writeFields(t); });
    }
    // Written: now its log row.
    AppendEventLog(kTableCode, job, key, QString(), m_event);
    m_gwn.cursor().go(recno);
    QApplication::beep();
}

bool TFormGWNmain::deleteRecord()
{
    gwdb::Cursor &c = m_gwn.cursor();
    if (!m_gwn.isOpen() || c.recno() == 0 || c.eof())
        return false;
    const QString key = decode(c.paddedText("GWM05"));
    const QString question = QStringLiteral("관리번호 : ") + key.trimmed() + QStringLiteral("\r")
                             + QStringLiteral("성      명 : ") + decode(c.paddedText("GWM01")) + QStringLiteral("\r")
                             + QStringLiteral("휴 대 폰  : ") + decode(c.paddedText("GWM12")) + QStringLiteral("\r")
                             + QStringLiteral("E - mail : ") + decode(c.paddedText("GWM18")) + QStringLiteral("\r")
                             + QStringLiteral("회원번호 : ") + decode(c.paddedText("GWM19")).trimmed()
                             + QStringLiteral("\r\r") + QStringLiteral("현재 직원자료를 정말로 삭제하겠습니까 ?");
    if (!AskYesNo(question))
        return false;
    const quint32 recno = c.recno();
    MarkAndDeleteRecord(m_gwn.table(), recno, m_gwn.table().fieldIndexOrThrow(u"GWM05"));
    AppendEventLog(kTableCode, QStringLiteral("삭제"), key, QString(), m_event);
    if (!c.next())
        c.last();
    return true;
}

// --- duplicate warnings --------------------------------------------------

void TFormGWNmain::showFound(const QString &head, const QString &nameLine, const QString &phoneCaption)
{
    const gwdb::Cursor &c = m_scope.cursor();
    const bool branch = decode(c.paddedText("GWM39")).trimmed() == QLatin1String("1");
    auto t = [&](const char *f) { return decode(c.paddedText(f)).trimmed(); };
    ShowInfoMessage(head + QStringLiteral("\r\r관리번호 : ") + LeftTrimmed(decode(c.paddedText("GWM05")))
                    + QStringLiteral("\r회원번호 : ") + LeftTrimmed(decode(c.paddedText("GWM19")))
                    + QStringLiteral("\r") + nameLine + QStringLiteral("직원주소 : ")
                    + t(branch ? "GWM22" : "GWM32") + QStringLiteral(" ") + t(branch ? "GWM23" : "GWM33")
                    + QStringLiteral("\r휴 대 폰  : ") + decode(c.paddedText("GWM12")) + QStringLiteral("\r")
                    + phoneCaption + decode(c.paddedText(branch ? "GWM27" : "GWM34")));
}

void TFormGWNmain::checkMemberNumber()
{
    const QString number = edit("xEdit19")->Text();
    if (number.trimmed().isEmpty())
        return;
    if (!SeekKey(m_scope, QStringLiteral("GWM19"), number.trimmed(), true))
        return;
    showFound(QStringLiteral("이미 존재하는 회원번호입니다. 확인요망"), QString(), QStringLiteral("전화번호 : "));
}

void TFormGWNmain::checkNamesake()
{
    const QString name = edit("xEdit01")->Text().trimmed();
    if (name.isEmpty())
        return;
    gwdb::Cursor &c = m_scope.cursor();
    const qint64 count = CountMatches(m_scope, StaffNameCondition(name));
    if (count == 1 && c.first()) {
        showFound(QStringLiteral("동명 이인이 있습니다. 확인요망"), QString(), QStringLiteral("직원전화 : "));
        c.clearFilter();
        return;
    }
    c.clearFilter();
    if (count > 1) {
        TFormGWNMainSeek seek(this);
        seek.PresetName = name;
        seek.setWindowTitle(QStringLiteral("직원성명 중복자료 조회"));
        prompts().execDialog(&seek);
    }
}

void TFormGWNmain::checkPhone(TxEdit *phone)
{
    const QString digits = KeepDigits(phone->Text());
    if (digits.size() < 7)
        return;
    gwdb::Cursor &c = m_scope.cursor();
    const int order = c.order();
    c.setOrder(0);
    c.setFilter(StaffPhoneCondition(digits));
    if (c.first())
        showFound(QStringLiteral("이미 존재하는 전화번호입니다. 확인요망"),
                  QStringLiteral("직원성명 : ") + decode(c.paddedText("GWM01")) + QStringLiteral("\r"),
                  QStringLiteral("전화번호 : "));
    c.clearFilter();
    c.setOrder(order);
}

void TFormGWNmain::keyFieldLeft()
{
    if (!isAdding())
        return;
    const QString key = padKey(edit("xEdit05")->Text());
    edit("xEdit05")->SetText(key);
    const quint32 recno = key.trimmed().isEmpty() ? 0 : SeekKey(m_scope, QStringLiteral("GWM05"), key, false);
    if (!recno)
        return;
    m_gwn.cursor().go(recno);
    setMode(Mode::Browse);
    ShowRecord();
}

} // namespace gw
