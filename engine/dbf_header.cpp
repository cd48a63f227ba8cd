/*
 * Converts between the on-disk table header and the DbfHeader struct, in both directions. For an
 * existing table, headerLengthOf finds from the first 32 bytes how long the header is, and parse
 * turns the whole header into fields with record offsets, checking them as it goes. For a new
 * table, fromDefinitions normalizes and checks a field list and works out the lengths, and toBytes
 * then lays out the result. Parse reports a problem as returned text, while fromDefinitions
 * throws. Both count field offsets from 1, because byte 0 of a record holds the deletion mark.
 */
#include "engine/dbf_header.h"
#include "engine/table_io.h"

#include "engine/engine_error.h"

#include <QDate>
#include <QSet>

#include <cstring>

namespace gwdb {

using io::le32;
using io::le16;
using io::putLe32;
using io::putLe16;

namespace {

// Expects a name that is already trimmed and in upper case; lower-case letters are refused. Ten
// characters is the limit because the name slot has 11 bytes and toBytes keeps the last one as a
// NUL.
bool validName(const QString &n)
{
    if (n.isEmpty() || n.size() > 10)
        return false;
    for (QChar c : n) {
        const ushort u = c.unicode();
        if (!((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'))
            return false;
    }
    return true;
}

[[noreturn]] void badDefinition(const QString &what)
{
    throw EngineError(ErrorKind::InvalidArgument,
                      QStringLiteral("테이블 구조가 올바르지 않습니다: %1").arg(what));
}

} // namespace

// The value is returned as stored, without a range check; parse does that check once the whole
// header is there.
int DbfHeader::headerLengthOf(const QByteArray &first32)
{
    if (first32.size() < 32)
        return 0;
    return le16(first32.constData() + kHeaderLenAt);
}

QString DbfHeader::parse(const QByteArray &bytes, DbfHeader &out)
{
    if (bytes.size() < 32)
        return QStringLiteral("header shorter than 32 bytes");
    const char *h = bytes.constData();
    // Resets a reused object, so fields from an earlier parse cannot mix with the new ones. After
    // an error the object stays partly filled and must not be used.
    out = DbfHeader();
    out.version = quint8(h[kVersionAt]);
    out.recordCount = le32(h + kCountAt);
    out.headerLength = le16(h + kHeaderLenAt);
    out.recordLength = le16(h + kRecordLenAt);
    out.encrypted = h[kEncryptedAt] != 0;
    out.codePage = quint8(h[kCodePageAt]);
    // 33 is the 32-byte file header plus the terminator. The upper bound is what lets the loop
    // below index up to headerLength without leaving the buffer.
    if (out.headerLength < 33 || out.headerLength > bytes.size())
        return QStringLiteral("bad header length");
    if (out.recordLength < 1)
        return QStringLiteral("bad record length");
    // Field descriptors until the 0x0D terminator.
    int offset = 1;
    QSet<QString> names;
    for (int pos = 32;; pos += 32) {
        if (pos >= out.headerLength)
            return QStringLiteral("no field terminator");
        // Tested before the room for a full descriptor, since the terminator takes one byte. With
        // one field headerLength can be 65: the descriptor fills 32 to 63 and the terminator sits
        // at 64.
        if (h[pos] == 0x0D)
            break;
        if (pos + 32 > out.headerLength)
            return QStringLiteral("field descriptor cut off");
        const char *d = h + pos;
        Field f;
        int nameLen = 0;
        // A name may fill all 11 bytes with no NUL, so the length has to be bounded here.
        while (nameLen < 11 && d[nameLen] != '\0')
            ++nameLen;
        f.name = QString::fromLatin1(d, nameLen).trimmed().toUpper();
        f.latin1Name = f.name.toLatin1();
        f.type = char(std::toupper(static_cast<unsigned char>(d[11])));
        f.width = static_cast<unsigned char>(d[16]);
        f.decimals = static_cast<unsigned char>(d[17]);
        // The decimals byte serves as the high byte of a text width: bytes 44 and 1 give 44 + 256
        // = 300.
        if (f.type == 'C' && f.decimals > 0)   // Clipper-style long text width
            f.width += 256 * f.decimals, f.decimals = 0;
        f.offset = offset;
        if (f.name.isEmpty() || f.width < 1)
            return QStringLiteral("bad field descriptor %1").arg((pos - 32) / 32 + 1);
        for (QChar c : f.name)
            if (c.unicode() < 0x20 || c.unicode() > 0x7E)
                return QStringLiteral("bad field name %1").arg((pos - 32) / 32 + 1);
        switch (f.type) {
        case 'C': case 'N': case 'F': case 'L': case 'D': case 'M':
            break;
        default:
            return QStringLiteral("unknown field type %1").arg(int(f.type));
        }
        if (f.type == 'M' && f.width != 10 && f.width != 4)
            return QStringLiteral("bad memo width");
        if ((f.type == 'N' || f.type == 'F') && (f.width > 32 || f.decimals >= f.width))
            return QStringLiteral("bad numeric width");
        if (names.contains(f.name))
            return QStringLiteral("duplicate field name");
        names.insert(f.name);
        offset += f.width;
        out.fields.append(f);
    }
    if (out.fields.isEmpty())
        return QStringLiteral("no fields");
    // This equality puts the end of the last field exactly at the end of the record. Widths 10 and
    // 5 need a record length of 1 + 10 + 5 = 16.
    if (offset != out.recordLength)
        return QStringLiteral("record length does not match fields");
    return {};
}

DbfHeader DbfHeader::fromDefinitions(const QList<FieldDef> &defs)
{
    if (defs.isEmpty())
        badDefinition(QStringLiteral("필드가 없습니다"));
    // Also keeps the header length within its 16-bit slot: 1000 fields take 32 + 32000 + 1 = 32033
    // bytes.
    if (defs.size() > 1000)
        badDefinition(QStringLiteral("필드가 너무 많습니다"));
    DbfHeader h;
    int offset = 1;
    QSet<QString> names;
    for (const FieldDef &d : defs) {
        Field f;
        // Normalized before the checks, so "name" and " NAME" count as duplicates.
        f.name = d.name.trimmed().toUpper();
        f.latin1Name = f.name.toLatin1();
        f.type = char(std::toupper(static_cast<unsigned char>(d.type)));
        f.width = d.width;
        f.decimals = d.decimals;
        if (!validName(f.name))
            badDefinition(d.name);
        if (names.contains(f.name))
            badDefinition(d.name);
        names.insert(f.name);
        switch (f.type) {
        case 'C':
            if (f.width < 1 || f.width > 254)
                badDefinition(d.name);
            f.decimals = 0;
            break;
        case 'N':
            // Decimals need room for the point and one digit before it: width 5 allows at most 3,
            // as in 1.234.
            if (f.width < 1 || f.width > 20 || f.decimals < 0 || (f.decimals > 0 && f.decimals > f.width - 2))
                badDefinition(d.name);
            break;
        case 'L':
            f.width = 1;   // stored one byte whatever width is declared
            f.decimals = 0;
            break;
        case 'D':
            f.width = 8;
            f.decimals = 0;
            break;
        case 'M':
            f.width = 10;
            f.decimals = 0;
            break;
        default:
            badDefinition(d.name);
        }
        f.offset = offset;
        offset += f.width;
        h.fields.append(f);
    }
    // After the loop offset equals the whole record length, which the file stores in 16 bits.
    if (offset > 0xFFFF)
        badDefinition(QStringLiteral("레코드가 너무 깁니다"));
    h.recordLength = offset;
    h.headerLength = 32 + 32 * int(defs.size()) + 1;
    // Must follow the loop, because hasMemo looks through the fields just added.
    h.version = h.hasMemo() ? kVersionMemo : kVersionPlain;
    return h;
}

bool DbfHeader::hasMemo() const
{
    for (const Field &f : fields)
        if (f.type == 'M')
            return true;
    return false;
}

QByteArray DbfHeader::toBytes() const
{
    // Zero filling pads the names with NULs and clears the bytes not set below. headerLength must
    // match the number of fields, since the writes below step 32 bytes per field and then add the
    // terminator.
    QByteArray b(headerLength, '\0');
    char *h = b.data();
    h[kVersionAt] = char(version);
    const QDate today = QDate::currentDate();
    h[kDateAt] = char(today.year() % 100);
    h[kDateAt + 1] = char(today.month());
    h[kDateAt + 2] = char(today.day());
    putLe32(h + kCountAt, recordCount);
    putLe16(h + kHeaderLenAt, quint16(headerLength));
    putLe16(h + kRecordLenAt, quint16(recordLength));
    h[kEncryptedAt] = encrypted ? 1 : 0;
    h[kCodePageAt] = char(codePage);
    int pos = 32;
    for (const Field &f : fields) {
        char *d = h + pos;
        const QByteArray n = f.name.toLatin1().left(10);
        std::memcpy(d, n.constData(), size_t(n.size()));
        d[11] = f.type;
        d[16] = char(f.width & 0xFF);
        // Splits a text width the way parse joins it: 300 becomes 44 in byte 16 and 1 here.
        d[17] = char(f.type == 'C' ? (f.width >> 8) : f.decimals);
        pos += 32;
    }
    h[pos] = 0x0D;
    return b;
}

} // namespace gwdb
