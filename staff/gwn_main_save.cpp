// The fields the staff record form writes, its delete and its duplicate
// warnings.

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

const QString kTableCode = QStringLiteral("GWN");

} // namespace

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
    memo("GWM88", notesText());
    const int dm = dmTarget();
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

QString TFormGWNmain::foundText(const gwdb::Cursor &c, const QString &head, const QString &nameLine,
                                const QString &phoneCaption) const
{
    const bool branch = decode(c.paddedText("GWM39")).trimmed() == QLatin1String("1");
    auto t = [&](const char *f) { return decode(c.paddedText(f)).trimmed(); };
    return head + QStringLiteral("\r\r관리번호 : ") + LeftTrimmed(decode(c.paddedText("GWM05")))
           + QStringLiteral("\r회원번호 : ") + LeftTrimmed(decode(c.paddedText("GWM19"))) + QStringLiteral("\r")
           + nameLine + QStringLiteral("직원주소 : ") + t(branch ? "GWM22" : "GWM32") + QStringLiteral(" ")
           + t(branch ? "GWM23" : "GWM33") + QStringLiteral("\r휴 대 폰  : ") + decode(c.paddedText("GWM12"))
           + QStringLiteral("\r") + phoneCaption + decode(c.paddedText(branch ? "GWM27" : "GWM34"));
}

void TFormGWNmain::checkMemberNumber()
{
    const QString number = edit("xEdit19")->Text();
    if (number.trimmed().isEmpty())
        return;
    if (!SeekKey(m_scope, QStringLiteral("GWM19"), number.trimmed(), true))
        return;
    ShowInfoMessage(foundText(m_scope.cursor(), QStringLiteral("이미 존재하는 회원번호입니다. 확인요망"), QString(),
                              QStringLiteral("전화번호 : ")));
}

void TFormGWNmain::checkNamesake()
{
    const QString name = edit("xEdit01")->Text().trimmed();
    if (name.isEmpty())
        return;
    QString message;
    const qint64 count = countMatching(StaffNameCondition(name), [&](const gwdb::Cursor &c) {
        message = foundText(c, QStringLiteral("동명 이인이 있습니다. 확인요망"), QString(), QStringLiteral("직원전화 : "));
    });
    if (count == 1 && !message.isEmpty()) {
        ShowInfoMessage(message);
    } else if (count > 1) {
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
    QString message;
    findFirst(StaffPhoneCondition(digits), [&](const gwdb::Cursor &c) {
        message = foundText(c, QStringLiteral("이미 존재하는 전화번호입니다. 확인요망"),
                            QStringLiteral("직원성명 : ") + decode(c.paddedText("GWM01")) + QStringLiteral("\r"),
                            QStringLiteral("전화번호 : "));
    });
    if (!message.isEmpty())
        ShowInfoMessage(message);
}

} // namespace gw
