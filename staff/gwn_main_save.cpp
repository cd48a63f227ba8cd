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
#include "data/query_routines.h"
#include "foundation/txedit.h"
#include "staff/gwn_conditions.h"
#include "staff/gwn_seek.h"
#include "staff/staff_records.h"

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

} // namespace

// Edit and field share a number, so the loops turn 07 into xEdit07 and GWM07. After them come the
// values derived from several edits. The key GWM05 is not among the fields written here.
void TFormGWNmain::writeFields(gwdb::Table &t)
{
    CardWriter w(t, *this);

    for (const char *f : {"07", "19", "06", "12", "50", "51", "52", "32", "31", "34", "35", "22", "21", "27", "28"})
        w.text(("GWM" + QByteArray(f)).constData(), typed(("xEdit" + QByteArray(f)).constData()));
    for (const char *f : {"04", "01", "02", "08", "20", "33", "24", "25", "26", "23"})
        w.text(("GWM" + QByteArray(f)).constData(), typedLeft(("xEdit" + QByteArray(f)).constData()));
    for (const char *f : {"10", "15", "41", "43"})
        w.memo(("GWM" + QByteArray(f)).constData(), typedLeft(("xEdit" + QByteArray(f)).constData()));
    w.text("GWM03", m_sex->currentText());
    // Read once, so that the zip in GWM17 and the target code in GWM39 describe the same choice.
    const int dm = dmTarget();
    // Branch zip first, home zip second; both are plain strings, so a swap would compile
    // unnoticed.
    w.text("GWM17", DmZip(dm, typed("xEdit21"), typed("xEdit31")));
    w.text("GWM18", JoinEmail(typed("xEdit18"), typed("xEdit18MailSite")));
    w.text("GWM39", QString::number(dm));
    // The CID fields are rebuilt from the same edits as the phone fields on each save, which keeps
    // the pairs in step.
    w.text("CID12", MakePhoneKey(typed("xEdit12")).digits);
    w.text("CID34", MakePhoneKey(typed("xEdit34")).digits);
    w.text("CID27", MakePhoneKey(typed("xEdit27")).digits);
    // Mobile, home, branch, second branch, second home number.
    w.text("GWM65", PhoneSearchText(typed("xEdit12"), typed("xEdit34"), typed("xEdit27"), QString(), QString(),
                                  typed("xEdit28"), typed("xEdit35")));
    // Blanks are removed from the finished key, so a text compared with it must have lost its
    // blanks too.
    w.text("GWM66", AddressSearchKey(typed("xEdit33"), typed("xEdit23"), typed("xEdit32"), typed("xEdit22"))
                      .remove(QLatin1Char(' ')));
}

// False means nothing was deleted: no table, no current record, or the question was refused.
bool TFormGWNmain::deleteRecord()
{
    gwdb::Cursor &c = m_gwn.cursor();
    if (!m_gwn.isOpen() || c.recno() == 0 || c.eof())
        return false;
    if (!AskYesNo(StaffDeleteQuestion(c)))
        return false;
    DeleteStaff(m_gwn, c, m_event);
    // Moves to the record after the deleted one. If the deleted one was the last in the order, the
    // new last record is taken.
    if (!c.next())
        c.last();
    return true;
}

// --- duplicate warnings --------------------------------------------------

QString TFormGWNmain::foundMessage(const gwdb::Cursor &c, const QString &head, const QString &nameLine,
                                   const QString &phoneCaption) const
{
    // nameLine is either empty or ends with its own line break, so leaving it out leaves no gap in
    // the message.
    return foundOpening(head, c) + nameLine + QStringLiteral("직원주소 : ") + foundAddress(c)
           + QStringLiteral("\r휴 대 폰  : ") + decode(c.paddedText("GWM12")) + QStringLiteral("\r") + phoneCaption
           + decode(c.paddedText(foundPhoneField(c)));
}

void TFormGWNmain::checkMemberNumber()
{
    const QString number = edit("xEdit19")->Text();
    if (number.trimmed().isEmpty())
        return;
    // Searches through m_scope, not m_gwn, so the record on the form keeps its place. The result
    // is a warning; nothing is returned that could stop the entry.
    if (!SeekKey(m_scope, QStringLiteral("GWM19"), number.trimmed(), true))
        return;
    ShowInfoMessage(foundMessage(m_scope.cursor(), QStringLiteral("이미 존재하는 회원번호입니다. 확인요망"), QString(),
                              QStringLiteral("전화번호 : ")));
}

void TFormGWNmain::checkNamesake()
{
    const QString name = edit("xEdit01")->Text().trimmed();
    if (name.isEmpty())
        return;
    QString message;
    // The callback overwrites the message at each match, so it describes one particular person
    // just when the count is 1.
    const qint64 count = countMatching(StaffNameCondition(name), [&](const gwdb::Cursor &c) {
        message = foundMessage(c, QStringLiteral("동명 이인이 있습니다. 확인요망"), QString(), QStringLiteral("직원전화 : "));
    });
    if (count == 1 && !message.isEmpty()) {
        ShowInfoMessage(message);
    } else if (count > 1) {
        // Several namesakes do not fit one message, so the search window opens with the name
        // filled in. Its result is ignored and the form stays on its record.
        TFormGWNMainSeek seek(this);
        seek.PresetName = name;
        seek.setWindowTitle(QStringLiteral("직원성명 중복자료 조회"));
        prompts().execDialog(&seek);
    }
}

void TFormGWNmain::checkPhone(TxEdit *phone)
{
    const QString digits = KeepDigits(phone->Text());
    // Too few digits to compare: 010-123 leaves six and ends here without a search.
    if (digits.size() < 7)
        return;
    QString message;
    // One match is enough for the warning. The message stays empty when the callback never runs,
    // which is the test below.
    findFirst(StaffPhoneCondition(digits), [&](const gwdb::Cursor &c) {
        message = foundMessage(c, QStringLiteral("이미 존재하는 전화번호입니다. 확인요망"),
                            QStringLiteral("직원성명 : ") + decode(c.paddedText("GWM01")) + QStringLiteral("\r"),
                            QStringLiteral("전화번호 : "));
    });
    if (!message.isEmpty())
        ShowInfoMessage(message);
}

} // namespace gw
