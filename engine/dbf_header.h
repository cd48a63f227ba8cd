#pragma once
// dBASE III+ table header: the 32-byte file header, 32-byte field
// descriptors and the 0x0D terminator. Parsing validates everything a
// damaged file could get wrong, so the engine never reads outside a record.

#include "engine/field.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace gwdb {

struct DbfHeader {
    // Offsets inside the 32-byte file header.
    static constexpr int kVersionAt = 0;
    static constexpr int kDateAt = 1;        // YY MM DD of the last update
    static constexpr int kCountAt = 4;       // record count, LE 32
    static constexpr int kHeaderLenAt = 8;   // LE 16
    static constexpr int kRecordLenAt = 10;  // LE 16
    static constexpr int kEncryptedAt = 15;  // 1 = legacy table cipher
    static constexpr int kChangeAt = 16;     // change counter, LE 32 (multi-user area)
    static constexpr int kCodePageAt = 29;   // language driver byte

    static constexpr quint8 kVersionPlain = 0x03;
    static constexpr quint8 kVersionMemo = 0xE5;
    static constexpr quint8 kCodePageKorean = 0x4E;
    static constexpr char kEndMark = 0x1A;

    quint8 version = kVersionPlain;
    quint32 recordCount = 0;
    int headerLength = 0;
    int recordLength = 0;
    bool encrypted = false;
    quint8 codePage = kCodePageKorean;
    QList<Field> fields;

    // Parses the first bytes of a file (at least the whole header).
    // Returns an empty string on success, else what is wrong (for the log;
    // the caller raises DamagedFile).
    static QString parse(const QByteArray &bytes, DbfHeader &out);
    // Reads the header length from the first 32 bytes (0 when too short).
    static int headerLengthOf(const QByteArray &first32);

    // Builds a header for a new table from a field list; throws
    // InvalidArgument for a bad list. Logical fields become 1 byte, memo 10.
    static DbfHeader fromDefinitions(const QList<FieldDef> &defs);
    QByteArray toBytes() const;   // whole header incl. terminator

    bool hasMemo() const;
};

} // namespace gwdb
