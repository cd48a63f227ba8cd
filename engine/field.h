#pragma once
// Field descriptors of a dBASE table and the conversions between a field's
// bytes inside a record image and values (CP949 text bytes, numbers,
// logicals). Record images start with the delete byte at offset 0; a field's
// offset counts from the start of the image.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

namespace gwdb {

// One field as a creator declares it. Widths count bytes. A logical field is
// stored one byte wide whatever width is declared here; a memo field is 10.
struct FieldDef {
    QString name;      // up to 10 ASCII characters; stored upper-case
    char type = 'C';   // 'C', 'N', 'M', 'L', 'D'
    int width = 1;
    int decimals = 0;
};

// One field as the table stores it.
struct Field {
    QString name;      // upper-case, as stored
    QByteArray latin1Name;   // the same name as bytes (expressions name fields so)
    char type = 'C';
    int width = 0;     // bytes on disk
    int decimals = 0;
    int offset = 0;    // from the start of the record image (delete byte = 0)
};

// Memo pointer kept in a 10-byte memo field.
struct MemoRef {
    quint32 length = 0;     // bytes of text
    quint32 block = 0;      // first block; 0 = no memo
    bool isEmpty() const { return block == 0 || length == 0; }
};

namespace fieldcodec {

// Raw field bytes (a view into the record image).
inline QByteArrayView raw(const Field &f, const char *record)
{
    return QByteArrayView(record + f.offset, f.width);
}

// Text bytes with trailing blanks (and NULs) removed.
QByteArray text(const Field &f, const char *record);
// Whole number: blank reads 0; a decimal part is rounded half away from zero.
qint64 integer(const Field &f, const char *record);
// Number with decimals: blank reads 0.
double number(const Field &f, const char *record);
// 'T','t','Y','y' read true; any declared width (the first non-blank byte counts).
bool logical(const Field &f, const char *record);
// Memo pointer of an 'M' field (blanks, zeros or type 0x2020 = no memo). The
// memo file checks the pointer when it reads.
MemoRef memoRef(const Field &f, const char *record);
// True when the field holds only blanks (or NULs).
bool isBlank(const Field &f, const char *record);

// Writers into a record image. Text is cut on a whole CP949 character and
// padded with blanks. Numbers that do not fit throw ValueTooLarge.
void setText(const Field &f, char *record, QByteArrayView bytes);
void setInteger(const Field &f, char *record, qint64 value);
void setNumber(const Field &f, char *record, double value);
void setLogical(const Field &f, char *record, bool value);
void setMemoRef(const Field &f, char *record, const MemoRef &ref);
void setBlank(const Field &f, char *record);

// Formats a number the way a field of this width/decimals stores it
// (right-aligned, "." decimal point); throws ValueTooLarge if it does not fit.
QByteArray formatNumber(double value, int width, int decimals, const QString &fieldName);

// Cut length (<= maxBytes) that never splits a double-byte CP949 character.
int safeCut(QByteArrayView bytes, int maxBytes);

} // namespace fieldcodec

} // namespace gwdb
