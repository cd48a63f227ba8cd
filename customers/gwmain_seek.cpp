/*
 * Turns a typed text into a list of customer record numbers and lets the user pick one. search()
 * chooses the route by item: conditions go through tryCondition, phone numbers through the key
 * tags, and both end in tryRecords, which hands the numbers to the base dialog with a function
 * that makes the text of a row. The code item goes by a key lookup of its own instead.
 * PhoneKeyRecords stands outside the class because the delivery edition's search uses it too. The
 * dialog's routes work on its own m_table, so the caller's cursor is not moved.
 */
#include "customers/gwmain_seek.h"

#include "core/cp949.h"
#include "core/text_routines.h"
#include "customers/gwmain_seek_conditions.h"
#include "data/tables_customer.h"
#include "engine/engine_error.h"
#include "engine/engine_settings.h"
#include "engine/field.h"
#include "engine/index.h"
#include "engine/table.h"

#include <algorithm>
#include <vector>

namespace gw {

namespace {

// The position in this list is the item number search() switches on, counted from 0, so the order
// here and the cases there must change together.
const QStringList &items()
{
    static const QStringList l = {QStringLiteral("1. 고객성명+분류+직장상호(%)"),
                                  QStringLiteral("2. 휴대폰+전화/팩스번호(F/4)"),
                                  QStringLiteral("3. 자택주소+직장주소(%)"),
                                  QStringLiteral("4. 주민등록번호"),
                                  QStringLiteral("5. 관리번호"),
                                  QStringLiteral("6. 회원번호")};
    return l;
}

const QStringList &columns()
{
    static const QStringList l = {
        QStringLiteral("관리번호"), QStringLiteral("고객성명"), QStringLiteral("고객분류"), QStringLiteral("코드"),
        QStringLiteral("회원번호"), QStringLiteral("구분일자"), QStringLiteral("휴대폰"), QStringLiteral("직장상호"),
        QStringLiteral("직장전화"), QStringLiteral("자택전화"), QStringLiteral("직장(시/구/동)"),
        QStringLiteral("직장(번지/호)"), QStringLiteral("자택(시/구/동)"), QStringLiteral("자택(번지/호)")};
    return l;
}

// Runs parallel to columns(): entry n is the field shown under heading n, fourteen in both.
const char *const kColumnFields[] = {"GWM05", "GWM01", "GWM04", "GWM06", "GWM19", "GWM07", "GWM12",
                                     "GWM24", "GWM27", "GWM34", "GWM22", "GWM23", "GWM32", "GWM33"};

} // namespace

TFormGWMainSeek::TFormGWMainSeek(QWidget *parent)
    : SearchDialog(QStringLiteral("FormGWMainSeek"), QStringLiteral("빠른검색"), items(), columns(), parent)
{
    setOwnTable(m_table, OpenCustomerTable);
    // Hands over the address, not the text: callers fill NameToList only after construction, as
    // listNamesakes does.
    setPresetName(&NameToList);
}

TFormGWMainSeek::~TFormGWMainSeek() = default;

bool TFormGWMainSeek::tryCondition(const gwdb::Condition &condition)
{
    return tryRecords(MatchingRecords(m_table, condition));
}

QList<quint32> PhoneKeyRecords(DataTable &table, bool tails, const QString &value)
{
    static const char *const keys[] = {"CID12", "CID34", "CID34B", "CID27", "CID27B", "CID35", "CID28"};
    static const char *const tailKeys[] = {"CID12N", "CID34N", "CID34BN", "CID27N", "CID27BN", "CID35N", "CID28N"};
    // The tags hold encoded bytes, so the value is encoded once and compared as bytes throughout.
    const QByteArray v = cp949::encode(value);
    // The phone keys have tags holding only the filled keys: the entries
    // beginning with the value, in each of the seven tags, are what the
    // condition "any key = value" finds. They are taken from the tags in one
    // read of the index, without reading a record; when the index cannot
    // answer right now (behind its table), by seeks and moves of a cursor.
    std::vector<quint32> found;
    gwdb::CompoundIndex *index = table.index();
    bool byTag = false;
    // The direct read needs an index, a value that is not empty and the engine setting that hides
    // deleted records; otherwise the cursor below does the work.
    if (index && !v.isEmpty() && gwdb::EngineSettings::deletedInvisible()) {
        std::vector<int> orders;
        // An order of 0 means the index has no such tag. It is left out, and the count of seven
        // below then fails, so an incomplete index never gives a partial answer.
        for (const char *tag : tails ? tailKeys : keys)
            if (const int order = index->orderOf(QByteArray(tag)))
                orders.push_back(order);
        try {
            byTag = orders.size() == 7 && index->readInStep([&](const gwdb::TagReader &reader) {
                found.clear();
                // The range runs from just before the value to just after the last key beginning
                // with it: 0212 takes in 0212 and 02123456 but not 0213.
                for (int order : orders)
                    reader.records({order, {gwdb::KeyEdge::BeforeKey, v}, {gwdb::KeyEdge::AfterPrefix, v}}, found);
            });
        } catch (const gwdb::EngineError &e) {
            // Only an index error leads to the slower way; other engine errors go on to the
            // caller.
            if (e.kind() != gwdb::ErrorKind::IndexError)
                throw;
            byTag = false;
        }
    }
    if (!byTag) {
        // A direct read that broke off may have left some numbers behind, so the list starts empty
        // again.
        found.clear();
        gwdb::Cursor c(table.table(), table.index());
        for (const char *tag : tails ? tailKeys : keys) {
            c.setOrder(QByteArray(tag));
            c.seek(v);
            // The tag is sorted, so the matching keys stand together and the first one with
            // another beginning ends the walk.
            while (!c.eof() && c.recno() && c.paddedText(tag).startsWith(v)) {
                found.push_back(c.recno());
                if (!c.next())
                    break;
            }
        }
    }
    // A customer may match by several phones: 7, 3, 7 becomes 3, 7. Sorting comes first because
    // unique only drops neighbours that are equal.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return QList<quint32>(found.begin(), found.end());
}

bool TFormGWMainSeek::tryPhoneTags(bool tails, const QString &value)
{
    return tryRecords(PhoneKeyRecords(m_table, tails, value));
}

bool TFormGWMainSeek::tryRecords(const QList<quint32> &recnos)
{
    // A short phone tail may match thousands: only the rows in view read
    // their records.
    auto rowTexts = [this, fields = std::vector<int>()](quint32 recno) mutable {
        QStringList values;
        QByteArray image;
        // The record as it is now (the dialog may have closed meanwhile).
        if (!m_table.isOpen() || !m_table.table().readRecord(recno, image))
            return values;
        // The field positions are looked up for the first row and kept inside the function for the
        // later ones.
        if (fields.empty())
            for (const char *f : kColumnFields)
                fields.push_back(m_table.table().fieldIndexOrThrow(QString::fromLatin1(f)));
        for (size_t i = 0; i < fields.size(); ++i) {
            const QByteArrayView raw = gwdb::fieldcodec::raw(m_table.table().field(fields[i]), image.constData());
            QString v = cp949::decode(raw.data(), raw.size());
            // The member number is shown with at most ten characters.
            if (qstrcmp(kColumnFields[i], "GWM19") == 0)
                v = v.left(10);
            values << v;
        }
        return values;
    };
    // Choosing a record is allowed only while NameToList is empty.
    return chooseOrList(recnos, rowTexts, NameToList.isEmpty(), ListRows::InView);
}

void TFormGWMainSeek::search(int item, const QString &s)
{
    m_table.cursor().clearFilter();
    bool found = false;
    switch (item) {
    case 0:
        if (!NameToList.isEmpty()) {
            found = tryCondition(NamesakeCondition(s));
            break;
        }
        found = tryCondition(NameClassCompanyCondition(s));
        // No name matched, but the text holds exactly four digits, so it is tried as a phone tail.
        // On success the dialog switches to the phone item, to show what was really searched.
        if (!found && KeepDigits(s).size() == 4) {
            found = tryPhoneTags(true, KeepDigits(s));
            if (found)
                setSearchItem(1);
        }
        break;
    case 1:
        // Four characters are looked up among the tails, other lengths as the beginning of a full
        // key. If no phone matches, the text is tried as a name and the item switched back.
        found = tryPhoneTags(s.size() == 4, s);
        if (!found) {
            found = tryCondition(NameClassCompanyCondition(s));
            if (found)
                setSearchItem(0);
        }
        break;
    case 2:
        found = tryCondition(AddressCondition(s));
        break;
    case 3:
        found = tryCondition(FieldEqualsCondition("GWM08", s));
        break;
    case 4:
        // The code is padded on the left to ten characters, so 123 is sought as seven blanks and
        // 123. This route carries its own message, hence the return past showNotFound.
        chooseByKey(m_table, QStringLiteral("GWM05"), PadLeftWith(s, 10, QLatin1Char(' ')),
                    QStringLiteral("관리번호가 없습니다. 찾을 자료를 다시 입력하세요"));
        return;
    case 5:
        found = tryCondition(FieldEqualsCondition("GWM19", s));
        break;
    default:
        break;
    }
    if (!found)
        showNotFound();
}

} // namespace gw
