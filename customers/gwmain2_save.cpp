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
    // Only trailing blanks are cut from a number with digits; its separators are stored as typed.
    return KeepDigits(text).isEmpty() ? QString() : TrimRight(text);
}

} // namespace

// Values come from two sources: the edits on the form (typed, typedLeft) and m_carried, which
// holds the fields this form does not show. The carried ones are written back along with the rest,
// so a field missing from m_carried is written from an empty value.
void TFormGWMain2::writeFields(gwdb::Table &t)
{
    CardWriter w(t, *this);
    auto carried = [this](const char *f) { return m_carried.value(f); };
    auto carriedLeft = [this](const char *f) { return LeftTrimmed(m_carried.value(f)); };

    const QString m12 = typedPhone(typed("xEdit12"));
    const QString m34 = typedPhone(typed("xEdit34"));
    const QString m34b = typedPhone(typed("xEdit34B"));
    // The phone search text is built from the same values that are written to the phone fields
    // below. A phone field added to one place has to be added to the other, or searches miss it.
    const QString gwm65 = PhoneSearchText(m12, m34, carried("GWM27"), m34b, carried("GWM27B"), carried("GWM28"),
                                          carried("GWM35"));
    // Like the phone text, this key is derived from the address values being saved, two typed and
    // two carried, so it follows each edit of the address.
    const QString gwm66 = AddressSearchKey2(typed("xEdit33"), carried("GWM23"), typed("xEdit32"), carried("GWM22"));
    QString name, site;
    SplitEmail(carried("GWM18"), name, site);

    w.text("GWM07", typed("xEdit07"));
    w.text("GWM19", carried("GWM19"));
    w.text("GWM04", carriedLeft("GWM04"));
    w.text("GWM01", typedLeft("xEdit01"));
    w.text("GWM02", carriedLeft("GWM02"));
    w.text("GWM06", carried("GWM06"));
    w.text("GWM03", carried("GWM03"));
    // m_dm goes into this choice of zip and is itself stored in GWM39 below, so the two fields
    // agree within one save.
    w.text("GWM17", DmZip(m_dm, carried("GWM21"), carried("GWM31")));
    // With nothing to join, GWM18 is not written at all, unlike the other text fields, which are
    // written even when empty.
    if (const QString mail = JoinEmail(name, site); !mail.isEmpty())
        w.text("GWM18", mail);
    w.text("GWM12", m12);
    w.text("GWM34", m34);
    w.text("GWM34B", m34b);
    w.text("GWM35", carried("GWM35"));
    w.logical("GWM80", check("CheckBox80")->isChecked());
    for (const char *f : {"GWM14", "GWM09", "GWM08", "GWM20"})
        w.text(f, carriedLeft(f));
    w.text("GWM50", carried("GWM50"));
    w.text("GWM51", typed("xEdit51"));
    w.text("GWM52", carried("GWM52"));
    w.text("GWM32", typed("xEdit32"));
    w.text("GWM31", carried("GWM31"));
    w.text("GWM33", typedLeft("xEdit33"));
    w.text("GWM39", QString::number(m_dm));
    for (const char *f : {"GWM24", "GWM25", "GWM26"})
        w.text(f, carriedLeft(f));
    w.text("GWM22", carried("GWM22"));
    w.text("GWM21", carried("GWM21"));
    w.text("GWM23", carriedLeft("GWM23"));
    for (const char *f : {"GWM27", "GWM27B", "GWM28"})
        w.text(f, carried(f));
    w.memo("GWM10", typedLeft("xEdit10"));
    w.memo("GWM15", typedLeft("xEdit15"));
    w.memo("GWM41", typedLeft("xEdit41"));
    w.memo("GWM43", typedLeft("xEdit43"));
    w.text("GWM70", typed("xEdit70"));
    // The carried amounts go back as loaded, their signs kept.
    w.integer("GWM55", m_carriedAmounts.value("GWM55"));
    // The one amount of the three that is typed here. KeepDigits removes the grouping, so "1,234"
    // is stored as 1234.
    w.integer("GWM56", StrToIntSafe(KeepDigits(typed("xEdit56"))));
    w.integer("GWM57", m_carriedAmounts.value("GWM57"));
    w.text("GWM65", gwm65);
    w.text("GWM66", gwm66);
    // Pairs each caller-number key with the phone it is made from. GWM28 and GWM35 have no key
    // here, though both take part in the search text GWM65.
    const std::pair<const char *, QString> phones[] = {{"CID12", m12},
                                                       {"CID34", m34},
                                                       {"CID27", carried("GWM27")},
                                                       {"CID34B", m34b},
                                                       {"CID27B", carried("GWM27B")}};
    for (const auto &[field, typed] : phones) {
        // One phone fills two fields: its digits go to the named field and its tail to the same
        // name with an N, so CID34B is joined by CID34BN. Empty phones go through the same two
        // writes, so the key of a number since removed is overwritten.
        const PhoneKey key = MakePhoneKey2(typed);
        w.text(field, key.digits);
        w.text((QByteArray(field) + 'N').constData(), key.tail);
    }
}

// --- duplicate warnings --------------------------------------------------

void TFormGWMain2::listNamesakes(const QString &name)
{
    // The list is for looking only: neither the dialog's result nor a found record is read, so the
    // form stays on its record.
    TFormGWMainSeek2 seek(this);
    seek.NameToList = name;
    seek.setWindowTitle(QStringLiteral("고객성명 중복자료 조회"));
    prompts().execDialog(&seek);
}

QString TFormGWMain2::duplicatePhoneMessage(const gwdb::Cursor &c) const
{
    // The lines are parted by "\r". foundPhoneField chooses which phone column to quote; the
    // second call, with true, gives the column whose value is shown through shownPhone, on a line
    // of its own behind 15 blanks.
    return foundOpening(QStringLiteral("이미 존재하는 전화번호입니다. 확인요망"), c) + QStringLiteral("고객성명 : ")
           + decode(c.paddedText("GWM01")) + QStringLiteral("\r고객주소 : ") + foundAddress(c)
           + QStringLiteral("\r휴 대 폰  : ") + decode(c.paddedText("GWM12")) + QStringLiteral("\r전화번호 : ")
           + foundText(c, foundPhoneField(c)) + QStringLiteral("\r") + QString(15, QLatin1Char(' '))
           + shownPhone(foundText(c, foundPhoneField(c, true)));
}

// --- a customer started from a call ----------------------------------------

void TFormGWMain2::fillFromCall(const QString &tel, const QString &company, const QString &address1,
                                const QString &address2)
{
    // The number is reduced to its digits and formatted anew, so the separators the caller's
    // number came with do not matter.
    const QString number = FormatPhoneNumber(KeepDigits(tel));
    // A number starting with "01" goes to the mobile edit and others to xEdit34: "01012345678"
    // fills xEdit12, "021234567" fills xEdit34.
    edit(tel.trimmed().left(2) == QLatin1String("01") ? "xEdit12" : "xEdit34")->SetText(number);
    // Without a company the address parts are ignored too, even when they are given.
    if (company.isEmpty())
        return;
    // The company and the office address are carried unseen; the address
    // shows as the customer's.
    m_carried.insert("GWM24", company);
    // Nothing is stored yet: the carried values reach the table when writeFields runs, which puts
    // this text into GWM22 and the edit's copy into GWM32.
    m_carried.insert("GWM22", address1 + QStringLiteral(" ") + address2);
    edit("xEdit32")->SetText(address1 + QStringLiteral(" ") + address2);
}

} // namespace gw
