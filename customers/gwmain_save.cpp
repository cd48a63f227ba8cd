// The fields the customer record form writes, its duplicate warnings and
// what a caller's number fills in.

#include "customers/form_gwmain.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "customers/customer_records.h"
#include "data/customer_keys.h"
#include "customers/gwmain_seek.h"
#include "customers/gwmain_seek_conditions.h"
#include "data/event_log.h"
#include "data/query_routines.h"
#include "foundation/txedit.h"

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

// An empty masked phone shows as "-"-ended text; it reads as empty.
QString shownPhone(const QString &phone)
{
    const QString t = phone.trimmed();
    return t.endsWith(QLatin1Char('-')) ? QString() : t;
}

} // namespace

void TFormGWMain::writeFields(gwdb::Table &t)
{
    auto idx = [&t](const char *f) { return t.fieldIndexOrThrow(QString::fromLatin1(f)); };
    auto text = [&](const char *f, const QString &v) { t.setText(idx(f), cp949::encode(v)); };
    auto memo = [&](const char *f, const QString &v) { t.setMemo(idx(f), cp949::encode(v)); };
    auto shown = [this](const char *n) { return edit(n)->Text(); };
    auto left = [this](const char *n) { return LeftTrimmed(edit(n)->Text()); };

    const PhoneKey k12 = MakePhoneKey(shown("xEdit12"));
    const PhoneKey k34 = MakePhoneKey(shown("xEdit34"));
    const PhoneKey k34b = MakePhoneKey(shown("xEdit34B"));
    const PhoneKey k35 = MakePhoneKey(shown("xEdit35"));
    const PhoneKey k27 = MakePhoneKey(shown("xEdit27"));
    const PhoneKey k27b = MakePhoneKey(shown("xEdit27B"));
    const PhoneKey k28 = MakePhoneKey(shown("xEdit28"));
    const QString gwm65 = PhoneSearchText(shown("xEdit12"), shown("xEdit34"), shown("xEdit27"),
                                          shown("xEdit34B"), shown("xEdit27B"), shown("xEdit28"),
                                          shown("xEdit35"));
    const QString gwm66 = AddressSearchKey(left("xEdit33"), left("xEdit23"), shown("xEdit32"), shown("xEdit22"));
    const int dm = dmTarget();
    auto lunar = [&](const char *date, const char *box, const char *key) {
        return LunarKey(shown(date), check(box)->isChecked(), decode(t.text(idx(key))));
    };
    const QString notes = notesText();

    text("GWM07", shown("xEdit07"));
    text("GWM19", shown("xEdit19"));
    text("GWM04", left("xEdit04"));
    text("GWM06", shown("xEdit06").toUpper()); // an upper-case field
    text("GWM01", left("xEdit01"));
    text("GWM03", m_sex->currentText());
    text("GWM02", left("xEdit02"));
    text("GWM17", DmZip(dm, shown("xEdit21"), shown("xEdit31")));
    text("GWM18", JoinEmail(shown("xEdit18"), shown("xEdit18MailSite")).toLower()); // lower-case halves
    text("GWM12", k12.stored());
    t.setLogical(idx("GWM80"), check("CheckBox80")->isChecked());
    text("GWM14", left("xEdit14"));
    text("GWM09", left("xEdit09"));
    text("GWM08", left("xEdit08"));
    text("GWM20", left("xEdit20"));
    const QString lun50 = lunar("xEdit50", "CheckBox50X", "GWM50LUN");
    const QString lun51 = lunar("xEdit51", "CheckBox51X", "GWM51LUN");
    const QString lun52 = lunar("xEdit52", "CheckBox52X", "GWM52LUN");
    text("GWM50", shown("xEdit50"));
    t.setLogical(idx("GWM50X"), check("CheckBox50X")->isChecked());
    text("GWM50LUN", lun50);
    text("GWM51", shown("xEdit51"));
    t.setLogical(idx("GWM51X"), check("CheckBox51X")->isChecked());
    text("GWM51LUN", lun51);
    text("GWM52", shown("xEdit52"));
    t.setLogical(idx("GWM52X"), check("CheckBox52X")->isChecked());
    text("GWM52LUN", lun52);
    text("GWM32", shown("xEdit32"));
    text("GWM31", shown("xEdit31"));
    text("GWM33", left("xEdit33"));
    text("GWM34", k34.stored());
    text("GWM34B", k34b.stored());
    text("GWM35", k35.stored());
    text("GWM39", QString::number(dm));
    text("GWM24", left("xEdit24"));
    text("GWM25", left("xEdit25"));
    text("GWM26", left("xEdit26"));
    text("GWM22", shown("xEdit22"));
    text("GWM21", shown("xEdit21"));
    text("GWM23", left("xEdit23"));
    text("GWM27", k27.stored());
    text("GWM27B", k27b.stored());
    text("GWM28", k28.stored());
    memo("GWM10", left("xEdit10"));
    memo("GWM15", left("xEdit15"));
    memo("GWM41", left("xEdit41"));
    memo("GWM43", left("xEdit43"));
    text("GWM70", shown("xEdit70"));
    for (const QString &name : counterEdits())
        t.setInteger(idx(("GWM" + name.mid(5).toLatin1()).constData()), counterValue(name));
    memo("GWM88", notes);
    text("GWM65", gwm65);
    text("GWM66", gwm66);
    const std::pair<const char *, const PhoneKey *> keys[] = {
        {"CID12", &k12}, {"CID34", &k34}, {"CID34B", &k34b}, {"CID35", &k35},
        {"CID27", &k27}, {"CID27B", &k27b}, {"CID28", &k28}};
    for (const auto &[field, key] : keys)
        text(field, key->digits);
    for (const auto &[field, key] : keys)
        text((QByteArray(field) + 'N').constData(), key->tail);
}

// --- duplicate warnings --------------------------------------------------

void TFormGWMain::checkMemberNumber()
{
    const QString number = edit("xEdit19")->Text();
    if (IsBlankDate(number))
        return;
    if (!SeekKey(m_scope, QStringLiteral("GWM19"), number.trimmed(), true))
        return;
    const gwdb::Cursor &c = m_scope.cursor();
    const bool office = decode(c.text("GWM39")) == QLatin1String("1");
    ShowInfoMessage(QStringLiteral("이미 존재하는 회원번호입니다. 확인요망\r\r관리번호 : ")
                    + LeftTrimmed(decode(c.paddedText("GWM05"))) + QStringLiteral("\r")
                    + QStringLiteral("회원번호 : ") + decode(c.paddedText("GWM19")) + QStringLiteral("\r")
                    + QStringLiteral("고객주소 : ")
                    + decode(c.text(office ? "GWM22" : "GWM32")).trimmed() + QStringLiteral(" ")
                    + decode(c.text(office ? "GWM23" : "GWM33")).trimmed() + QStringLiteral("\r")
                    + QStringLiteral("휴 대 폰  : ") + decode(c.paddedText("GWM12")) + QStringLiteral("\r")
                    + QStringLiteral("전화번호 : ") + decode(c.paddedText(office ? "GWM27" : "GWM34")));
}

void TFormGWMain::checkPhone(TxEdit *phone)
{
    const QString digits = KeepDigits(phone->Text());
    if (digits.size() <= 6)
        return;
    QString message;
    findFirst(DuplicatePhoneCondition(digits), [&](const gwdb::Cursor &c) {
        auto ph = [&](const char *f) { return shownPhone(decode(c.paddedText(f))); };
        auto joined = [&](const char *a1, const char *a2) {
            return SqueezeChar(decode(c.paddedText(a1)) + decode(c.paddedText(a2)), QLatin1Char(' '));
        };
        message = QStringLiteral("이미 존재하는 전화번호입니다. 확인요망\r\r관리번호 : ")
                  + LeftTrimmed(decode(c.paddedText("GWM05"))) + QStringLiteral("\r회원번호 : ")
                  + LeftTrimmed(decode(c.paddedText("GWM19"))) + QStringLiteral("\r고객성명 : ")
                  + decode(c.paddedText("GWM01")) + QStringLiteral("\r휴 대 폰  : ") + decode(c.paddedText("GWM12"))
                  + QStringLiteral("\r회사주소 : ") + joined("GWM22", "GWM23") + QStringLiteral("\r전화번호 : ")
                  + ph("GWM27") + ph("GWM27B") + QStringLiteral("\r자택주소 : ") + joined("GWM32", "GWM33")
                  + QStringLiteral("\r전화번호 : ") + ph("GWM34") + ph("GWM34B") + QStringLiteral("\r팩스번호 : ")
                  + ph("GWM35") + ph("GWM28");
    });
    if (!message.isEmpty())
        ShowInfoMessage(message);
}

void TFormGWMain::listNamesakes(const QString &name)
{
    TFormGWMainSeek seek(this);
    seek.NameToList = name;
    seek.setWindowTitle(QStringLiteral("고객성명 중복자료 조회"));
    prompts().execDialog(&seek);
}

// --- a customer started from a call ----------------------------------------

void TFormGWMain::fillFromCall(const QString &tel, const QString &company, const QString &address1,
                               const QString &address2)
{
    const QString number = FormatPhoneNumber(KeepDigits(tel));
    edit(tel.trimmed().left(2) == QLatin1String("01") ? "xEdit12" : "xEdit27")->SetText(number);
    if (company.isEmpty())
        return;
    edit("xEdit24")->SetText(company);
    edit("xEdit22")->SetText(address1);
    edit("xEdit23")->SetText(address2);
}

} // namespace gw
