#include "table.h"
namespace gwdb {
struct Table::Impl {};
Table::Table() : d(new Impl) {}
Table::~Table() = default;
[[noreturn]] static void notYet() { throw EngineError(ErrorKind::InvalidArgument, QStringLiteral("not implemented")); }
void Table::create(const QString &path, const QList<FieldDef> &fields,
                       const QByteArray &password) { notYet(); }
bool Table::tryOpenExclusive(const QString &path, const QByteArray &password) { notYet(); }
QString Table::memoPathFor(const QString &dbfPath) { notYet(); }
void Table::open(const QString &path, OpenMode mode,
              const QByteArray &password) { notYet(); }
void Table::close() { notYet(); }
bool Table::isOpen() const { notYet(); }
bool Table::isExclusive() const { notYet(); }
QString Table::path() const { notYet(); }
QString Table::memoPath() const { notYet(); }
bool Table::hasMemo() const { notYet(); }
bool Table::isEncrypted() const { notYet(); }
int Table::fieldCount() const { notYet(); }
const Field & Table::field(int index) const { notYet(); }
const QList<Field> & Table::fields() const { notYet(); }
int Table::fieldIndex(QStringView name) const { notYet(); }
int Table::fieldIndexOrThrow(QStringView name) const { notYet(); }
char Table::fieldType(QStringView name) const { notYet(); }
int Table::recordLength() const { notYet(); }
int Table::headerLength() const { notYet(); }
quint8 Table::versionByte() const { notYet(); }
quint8 Table::codePageByte() const { notYet(); }
quint32 Table::recordCount() const { notYet(); }
quint32 Table::refreshRecordCount() { notYet(); }
quint32 Table::changeCounter() const { notYet(); }
bool Table::readRecord(quint32 recno, QByteArray &out) const { notYet(); }
quint32 Table::readRecords(quint32 first, quint32 n, QByteArray &out) const { notYet(); }
void Table::go(quint32 recno) { notYet(); }
quint32 Table::recno() const { notYet(); }
const QByteArray & Table::record() const { notYet(); }
bool Table::isDirty() const { notYet(); }
bool Table::first() { notYet(); }
bool Table::last() { notYet(); }
bool Table::skip(qint64 n) { notYet(); }
bool Table::eof() const { notYet(); }
bool Table::bof() const { notYet(); }
QByteArrayView Table::rawBytes(int field) const { notYet(); }
QByteArray Table::text(int field) const { notYet(); }
QByteArray Table::paddedText(int field) const { notYet(); }
qint64 Table::integer(int field) const { notYet(); }
double Table::number(int field) const { notYet(); }
bool Table::logical(int field) const { notYet(); }
QByteArray Table::memo(int field) const { notYet(); }
bool Table::isDeleted() const { notYet(); }
void Table::setText(int field, QByteArrayView cp949) { notYet(); }
void Table::setInteger(int field, qint64 value) { notYet(); }
void Table::setNumber(int field, double value) { notYet(); }
void Table::setLogical(int field, bool value) { notYet(); }
void Table::setMemo(int field, QByteArrayView cp949) { notYet(); }
void Table::setBlank(int field) { notYet(); }
void Table::setRaw(int field, QByteArrayView bytes) { notYet(); }
quint32 Table::appendBlank() { notYet(); }
void Table::lockRecord() { notYet(); }
void Table::lockRecord(quint32 recno) { notYet(); }
bool Table::isRecordLocked(quint32 recno) const { notYet(); }
void Table::post() { notYet(); }
void Table::unlock() { notYet(); }
void Table::unlock(quint32 recno) { notYet(); }
void Table::cancel() { notYet(); }
void Table::markDeleted() { notYet(); }
void Table::recall() { notYet(); }
void Table::lockHeader() { notYet(); }
void Table::unlockHeader() { notYet(); }
void Table::lockTable() { notYet(); }
void Table::unlockTable() { notYet(); }
void Table::pack() { notYet(); }
void Table::zap() { notYet(); }
void Table::copyTo(const QString &targetPath) { notYet(); }
void Table::addObserver(TableObserver *observer) { notYet(); }
void Table::removeObserver(TableObserver *observer) { notYet(); }
}
