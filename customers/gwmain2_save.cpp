// The fields the delivery edition's customer form writes (its own phone
// keys, the fields it carries unseen), its phone warning and what a
// caller's number fills in.

#include "customers/form_gwmain2.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "core/settings_files.h"
#include "core/text_routines.h"
#include "customers/customer_records.h"
#include "customers/gwmain_keys2.h"
#include "customers/gwmain_seek2.h"
#include "customers/gwmain_seek_conditions.h"
#include "data/event_log.h"
#include "data/query_routines.h"
#include "foundation/txedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>

namespace gw {

namespace {

QString decode(const QByteArray &b)
{
    return cp949::decode(b);
}

// A masked phone left empty reads as its separators: stored empty.
QString typedPhone(const QString &text)
{
    return KeepDigits(text).isEmpty() ? QString() : TrimRight(text);
}

// "-"-ended text of an empty stored phone shows as nothing.
QString shownPhone(const QString &phone)
{
    const QString t = phone.trimmed();
    return t.endsWith(QLatin1Char('-')) ? QString() : t;
}

} // namespace

void TFormGWMain2::writeFields(gwdb::Table &t)
{
    auto idx = [&t](const char *f) { return t.fieldIndexOrThrow(QString::fromLatin1(f)); };
    auto text = [&](const char *f, const QString &v) { t.setText(idx(f), cp949::encode(v)); };
    auto memo = [&](const char *f, const QString &v) { t.setMemo(idx(f), cp949::encode(v)); };
    auto shown = [this](const char *n) { return edit(n)->Text(); };
    auto left = [this](const char *n) { return LeftTrimmed(edit(n)->Text()); };
    auto carried = [this](const char *f) { return m_carried.value(f); };
    auto carriedLeft = [this](const char *f) { return LeftTrimmed(m_carried.value(f)); };

    const QString m12 = typedPhone(shown("xEdit12"));
    const QString m34 = typedPhone(shown("xEdit34"));
    const QString m34b = typedPhone(shown("xEdit34B"));
    const QString gwm65 = PhoneSearchText(m12, m34, carried("GWM27"), m34b, carried("GWM27B"), carried("GWM28"),
                                          carried("GWM35"));
    const QString gwm66 = AddressSearchKey2(shown("xEdit33"), carried("GWM23"), shown("xEdit32"), carried("GWM22"));
    QString name, site;
    SplitEmail(carried("GWM18"), name, site);
    const QString notes = notesText();

    text("GWM07", shown("xEdit07"));
    text("GWM19", carried("GWM19"));
    text("GWM04", carriedLeft("GWM04"));
    text("GWM01", left("xEdit01"));
    text("GWM02", carriedLeft("GWM02"));
    text("GWM06", carried("GWM06"));
    text("GWM03", carried("GWM03"));
    text("GWM17", DmZip(m_dm, carried("GWM21"), carried("GWM31")));
    if (const QString mail = JoinEmail(name, site); !mail.isEmpty())
        text("GWM18", mail);
    text("GWM12", m12);
    text("GWM34", m34);
    text("GWM34B", m34b);
    text("GWM35", carried("GWM35"));
    t.setLogical(idx("GWM80"), check("CheckBox80")->isChecked());
    for (const char *f : {"GWM14", "GWM09", "GWM08", "GWM20"})
        text(f, carriedLeft(f));
    text("GWM50", carried("GWM50"));
    text("GWM51", shown("xEdit51"));
    text("GWM52", carried("GWM52"));
    text("GWM32", shown("xEdit32"));
    text("GWM31", carried("GWM31"));
    text("GWM33", left("xEdit33"));
    text("GWM39", QString::number(m_dm));
    for (const char *f : {"GWM24", "GWM25", "GWM26"})
        text(f, carriedLeft(f));
    text("GWM22", carried("GWM22"));
    text("GWM21", carried("GWM21"));
    text("GWM23", carriedLeft("GWM23"));
    for (const char *f : {"GWM27", "GWM27B", "GWM28"})
        text(f, carried(f));
    memo("GWM10", left("xEdit10"));
    memo("GWM15", left("xEdit15"));
    memo("GWM41", left("xEdit41"));
    memo("GWM43", left("xEdit43"));
    text("GWM70", shown("xEdit70"));
    // The carried amounts go back as loaded, their signs kept.
    t.setInteger(idx("GWM55"), m_carriedAmounts.value("GWM55"));
    t.setInteger(idx("GWM56"), StrToIntSafe(KeepDigits(shown("xEdit56"))));
    t.setInteger(idx("GWM57"), m_carriedAmounts.value("GWM57"));
    memo("GWM88", notes);
    text("GWM65", gwm65);
    text("GWM66", gwm66);
    const std::pair<const char *, QString> phones[] = {{"CID12", m12},
                                                       {"CID34", m34},
                                                       {"CID27", carried("GWM27")},
                                                       {"CID34B", m34b},
                                                       {"CID27B", carried("GWM27B")}};
    for (const auto &[field, typed] : phones) {
        const PhoneKey key = MakePhoneKey2(typed);
        text(field, key.digits);
        text((QByteArray(field) + 'N').constData(), key.tail);
    }
}

// --- duplicate warnings --------------------------------------------------

void TFormGWMain2::listNamesakes(const QString &name)
{
    TFormGWMainSeek2 seek(this);
    seek.NameToList = name;
    seek.setWindowTitle(QStringLiteral("고객성명 중복자료 조회"));
    prompts().execDialog(&seek);
}

void TFormGWMain2::checkPhone(TxEdit *phone)
{
    const QString digits = KeepDigits(phone->Text());
    if (digits.size() <= 6)
        return;
    QString message;
    findFirst(DuplicatePhoneCondition(digits), [&](const gwdb::Cursor &c) {
        const bool office = decode(c.text("GWM39")) == QLatin1String("1");
        auto trimmed = [&](const char *f) { return decode(c.text(f)).trimmed(); };
        message = QStringLiteral("이미 존재하는 전화번호입니다. 확인요망\r\r관리번호 : ")
                  + LeftTrimmed(decode(c.paddedText("GWM05"))) + QStringLiteral("\r회원번호 : ")
                  + LeftTrimmed(decode(c.paddedText("GWM19"))) + QStringLiteral("\r고객성명 : ")
                  + decode(c.paddedText("GWM01")) + QStringLiteral("\r고객주소 : ")
                  + trimmed(office ? "GWM22" : "GWM32") + QStringLiteral(" ") + trimmed(office ? "GWM23" : "GWM33")
                  + QStringLiteral("\r휴 대 폰  : ") + decode(c.paddedText("GWM12")) + QStringLiteral("\r전화번호 : ")
                  + trimmed(office ? "GWM27" : "GWM34") + QStringLiteral("\r") + QString(15, QLatin1Char(' '))
                  + shownPhone(trimmed(office ? "GWM27B" : "GWM34B"));
    });
    if (!message.isEmpty())
        ShowInfoMessage(message);
}

// --- a customer started from a call ----------------------------------------

void TFormGWMain2::fillFromCall(const QString &tel, const QString &company, const QString &address1,
                                const QString &address2)
{
    const QString number = FormatPhoneNumber(KeepDigits(tel));
    edit(tel.trimmed().left(2) == QLatin1String("01") ? "xEdit12" : "xEdit34")->SetText(number);
    if (company.isEmpty())
        return;
    // The company and the office address are carried unseen; the address
    // shows as the customer's.
    m_carried.insert("GWM24", company);
    m_carried.insert("GWM22", address1 + QStringLiteral(" ") + address2);
    edit("xEdit32")->SetText(address1 + QStringLiteral(" ") + address2);
}

} // namespace gw
