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

} // namespace

// Reads the boxes once, works out the derived values, then writes them through one CardWriter.
// Each phone box becomes a PhoneKey whose stored(), digits and tail go to three different fields,
// so the shown number and its two search keys come from the same typed text.
void TFormGWMain::writeFields(gwdb::Table &t)
{
    CardWriter w(t, *this);

    const PhoneKey k12 = MakePhoneKey(typed("xEdit12"));
    const PhoneKey k34 = MakePhoneKey(typed("xEdit34"));
    const PhoneKey k34b = MakePhoneKey(typed("xEdit34B"));
    const PhoneKey k35 = MakePhoneKey(typed("xEdit35"));
    const PhoneKey k27 = MakePhoneKey(typed("xEdit27"));
    const PhoneKey k27b = MakePhoneKey(typed("xEdit27B"));
    const PhoneKey k28 = MakePhoneKey(typed("xEdit28"));
    // GWM65 gets all seven phone boxes, the same ones the keys above are made from; a phone box
    // added to the form has to be added in both places.
    const QString gwm65 = PhoneSearchText(typed("xEdit12"), typed("xEdit34"), typed("xEdit27"),
                                          typed("xEdit34B"), typed("xEdit27B"), typed("xEdit28"),
                                          typed("xEdit35"));
    // Built from the same four readings that are written to GWM33, GWM23, GWM32 and GWM22 below.
    // AddressCondition searches GWM66 alone, so an address changed without it would still be found
    // under its old text.
    const QString gwm66 = AddressSearchKey(typedLeft("xEdit33"), typedLeft("xEdit23"), typed("xEdit32"), typed("xEdit22"));
    const int dm = dmTarget();
    // Passes LunarKey the typed date, the state of its check box and what the writer gives as
    // current for the key field.
    auto lunar = [&](const char *date, const char *box, const char *key) {
        return LunarKey(typed(date), check(box)->isChecked(), w.current(key));
    };

    w.text("GWM07", typed("xEdit07"));
    w.text("GWM19", typed("xEdit19"));
    w.text("GWM04", typedLeft("xEdit04"));
    w.text("GWM06", typed("xEdit06").toUpper()); // an upper-case field
    w.text("GWM01", typedLeft("xEdit01"));
    w.text("GWM03", m_sex->currentText());
    w.text("GWM02", typedLeft("xEdit02"));
    // The same dm chooses the postal code here and is stored as GWM39 below, so the code and the
    // recorded target agree.
    w.text("GWM17", DmZip(dm, typed("xEdit21"), typed("xEdit31")));
    w.text("GWM18", JoinEmail(typed("xEdit18"), typed("xEdit18MailSite")).toLower()); // lower-case halves
    w.text("GWM12", k12.stored());
    w.logical("GWM80", check("CheckBox80")->isChecked());
    w.text("GWM14", typedLeft("xEdit14"));
    w.text("GWM09", typedLeft("xEdit09"));
    w.text("GWM08", typedLeft("xEdit08"));
    w.text("GWM20", typedLeft("xEdit20"));
    // All three lunar keys are worked out before any of the GWM50, GWM51 and GWM52 fields is
    // written, so w.current is asked before this method has set them.
    const QString lun50 = lunar("xEdit50", "CheckBox50X", "GWM50LUN");
    const QString lun51 = lunar("xEdit51", "CheckBox51X", "GWM51LUN");
    const QString lun52 = lunar("xEdit52", "CheckBox52X", "GWM52LUN");
    w.text("GWM50", typed("xEdit50"));
    w.logical("GWM50X", check("CheckBox50X")->isChecked());
    w.text("GWM50LUN", lun50);
    w.text("GWM51", typed("xEdit51"));
    w.logical("GWM51X", check("CheckBox51X")->isChecked());
    w.text("GWM51LUN", lun51);
    w.text("GWM52", typed("xEdit52"));
    w.logical("GWM52X", check("CheckBox52X")->isChecked());
    w.text("GWM52LUN", lun52);
    w.text("GWM32", typed("xEdit32"));
    w.text("GWM31", typed("xEdit31"));
    w.text("GWM33", typedLeft("xEdit33"));
    w.text("GWM34", k34.stored());
    w.text("GWM34B", k34b.stored());
    w.text("GWM35", k35.stored());
    w.text("GWM39", QString::number(dm));
    w.text("GWM24", typedLeft("xEdit24"));
    w.text("GWM25", typedLeft("xEdit25"));
    w.text("GWM26", typedLeft("xEdit26"));
    w.text("GWM22", typed("xEdit22"));
    w.text("GWM21", typed("xEdit21"));
    w.text("GWM23", typedLeft("xEdit23"));
    w.text("GWM27", k27.stored());
    w.text("GWM27B", k27b.stored());
    w.text("GWM28", k28.stored());
    w.memo("GWM10", typedLeft("xEdit10"));
    w.memo("GWM15", typedLeft("xEdit15"));
    w.memo("GWM41", typedLeft("xEdit41"));
    w.memo("GWM43", typedLeft("xEdit43"));
    w.text("GWM70", typed("xEdit70"));
    // The field number is what follows the five letters of "xEdit": a box named xEdit56 writes
    // GWM56. The joined name is a temporary that lives until the call ends, so constData() stays
    // valid for it.
    for (const QString &name : counterEdits())
        w.integer(("GWM" + name.mid(5).toLatin1()).constData(), counterValue(name));
    w.text("GWM65", gwm65);
    w.text("GWM66", gwm66);
    // Pairs each key field with its number. PhoneKeyRecords seeks tags of these same names, so a
    // field left out here could not be found by phone.
    const std::pair<const char *, const PhoneKey *> keys[] = {
        {"CID12", &k12}, {"CID34", &k34}, {"CID34B", &k34b}, {"CID35", &k35},
        {"CID27", &k27}, {"CID27B", &k27b}, {"CID28", &k28}};
    for (const auto &[field, key] : keys)
        w.text(field, key->digits);
    // The tail field is the key field's name plus N, so CID34B gives CID34BN, the name the quick
    // search uses for four-digit tails.
    for (const auto &[field, key] : keys)
        w.text((QByteArray(field) + 'N').constData(), key->tail);
}

// --- duplicate warnings --------------------------------------------------

void TFormGWMain::checkMemberNumber()
{
    // Warns only: nothing is returned and the typed number stays in its box, so saving is not
    // stopped from here.
    const QString number = edit("xEdit19")->Text();
    // An empty number is no duplicate, so the seek is skipped for it.
    if (IsBlankDate(number))
        return;
    if (!SeekKey(m_scope, QStringLiteral("GWM19"), number.trimmed(), true))
        return;
    // SeekKey has left the scope's cursor on the record it found; the whole message is read from
    // there, so nothing may move that cursor in between.
    const gwdb::Cursor &c = m_scope.cursor();
    ShowInfoMessage(foundOpening(QStringLiteral("이미 존재하는 회원번호입니다. 확인요망"), c, true)
                    + QStringLiteral("고객주소 : ") + foundAddress(c) + QStringLiteral("\r휴 대 폰  : ")
                    + decode(c.paddedText("GWM12")) + QStringLiteral("\r전화번호 : ")
                    + decode(c.paddedText(foundPhoneField(c))));
}

// Builds the text from the record the cursor stands on and neither moves it nor shows anything;
// the caller positions it first. Each \r begins a new line of the message.
QString TFormGWMain::duplicatePhoneMessage(const gwdb::Cursor &c) const
{
    auto ph = [&](const char *f) { return shownPhone(decode(c.paddedText(f))); };
    // The texts come padded to their field width, so the blanks ending the first part would stand
    // between the two; the joined text goes through SqueezeChar because of them.
    auto joined = [&](const char *a1, const char *a2) {
        return SqueezeChar(decode(c.paddedText(a1)) + decode(c.paddedText(a2)), QLatin1Char(' '));
    };
    return foundOpening(QStringLiteral("이미 존재하는 전화번호입니다. 확인요망"), c) + QStringLiteral("고객성명 : ")
           + decode(c.paddedText("GWM01")) + QStringLiteral("\r휴 대 폰  : ") + decode(c.paddedText("GWM12"))
           + QStringLiteral("\r회사주소 : ") + joined("GWM22", "GWM23") + QStringLiteral("\r전화번호 : ")
           + ph("GWM27") + ph("GWM27B") + QStringLiteral("\r자택주소 : ") + joined("GWM32", "GWM33")
           + QStringLiteral("\r전화번호 : ") + ph("GWM34") + ph("GWM34B") + QStringLiteral("\r팩스번호 : ")
           + ph("GWM35") + ph("GWM28");
}

// Shows the namesakes for information: the dialog's chosen record number is not read afterwards,
// so the form stays on its record.
void TFormGWMain::listNamesakes(const QString &name)
{
    TFormGWMainSeek seek(this);
    // Must be set before the dialog runs: a filled NameToList turns the name search into one on
    // GWM01 alone and makes the list read-only.
    seek.NameToList = name;
    seek.setWindowTitle(QStringLiteral("고객성명 중복자료 조회"));
    prompts().execDialog(&seek);
}

// --- a customer started from a call ----------------------------------------

void TFormGWMain::fillFromCall(const QString &tel, const QString &company, const QString &address1,
                               const QString &address2)
{
    const QString number = FormatPhoneNumber(KeepDigits(tel));
    // Numbers beginning with 01 go to the mobile box, others to the office phone: 010-1234-5678
    // fills xEdit12, 02-123-4567 fills xEdit27. The test looks at the trimmed text as received,
    // not at the formatted number.
    edit(tel.trimmed().left(2) == QLatin1String("01") ? "xEdit12" : "xEdit27")->SetText(number);
    // Without a company the addresses are ignored too, and whatever those three boxes hold is
    // kept.
    if (company.isEmpty())
        return;
    edit("xEdit24")->SetText(company);
    edit("xEdit22")->SetText(address1);
    edit("xEdit23")->SetText(address2);
}

} // namespace gw
