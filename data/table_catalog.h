#pragma once
// The tables of the system as data. A table family (one structure, created
// by one creator and refilled by one converter) is described once: its
// fields, its maximum field count and its converter's field tests, copies
// and exceptions. A table file names its family, its folder, its tags and
// its order after opening. The generic creator, opener and converter below
// read those descriptions; the named Create<Family>Structure,
// Open<Table> and Convert<Family>Table routines are thin entry points.

#include "data/table_framework.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace gw {

// One old-layout test of a converter: true only when the old table has the
// field with exactly this type letter.
struct FieldTest {
    QString field;
    char type = 'C';
};

// One field the converter copies by name, when the test named `when` holds
// (empty: always). The value is read by the old field's type and written by
// the new field's type: text cut to the new width on a whole character,
// numbers whole or with their decimals, logicals, memo texts.
struct FieldCopy {
    QString field;
    QString when;
};

class ConvertRecord;

struct ConverterDescription {
    QList<FieldTest> tests;
    QList<FieldCopy> copies;          // in copy order
    // Per-record rules the copies cannot say (joins, phone keys). Runs after
    // the copies, before the post.
    std::function<void(ConvertRecord &)> perRecord;
    // Runs once on the new table after the loop (only for older layouts).
    std::function<void(DataTable &newTable)> afterLoop;
    // A test that must hold for an old record to be carried at all; when it
    // fails nothing is appended.
    QString requiredTest;
    // Memo test and area: when the old table lacks this memo field the
    // converter reports ShowConvertProblem(area + "(" + old file + ")").
    QString memoTest;
    QString problemArea;
    // False for a working table whose rows are never carried.
    bool carriesRows = true;
};

struct TableFamily {
    QString name;                     // for messages and tests
    int maxFieldCount = 0;
    QList<gwdb::FieldDef> fields;     // creation order
    ConverterDescription converter;
};

struct TableFile {
    QString fileName;                 // "GWM.DBF"
    QString subFolder;                // "MONTH", "COIN", "TIME" or empty
    const TableFamily *family = nullptr;
    QList<gwdb::TagDef> tags;         // creation order; empty: no index
    int orderAfterOpen = 0;
    // The opener keeps the name the caller's table already holds (the
    // file name above is the default when it holds none).
    bool callerNamesTable = false;

    TableDescription description() const;
    bool hasMemo() const;
};

// One record of a conversion: the old record, the new record being written
// and the results of the family's tests.
class ConvertRecord {
public:
    ConvertRecord(gwdb::Cursor &oldRecord, gwdb::Table &newRecord, const QHash<QString, bool> &tests,
                  QStringList *lostValues = nullptr)
        : m_old(oldRecord), m_new(newRecord), m_tests(tests), m_lost(lostValues) {}

    bool test(const QString &field) const { return m_tests.value(field.toUpper(), false); }
    bool oldHas(const QString &field) const;

    // Old values; a field the old table lacks reads blank (0, false).
    QByteArray oldPadded(const QString &field) const;   // text blank-padded, memo text
    QByteArray oldTrimmed(const QString &field) const;  // trailing blanks removed
    QString oldString(const QString &field) const;      // decoded, trailing blanks removed
    qint64 oldInteger(const QString &field) const;
    bool oldLogical(const QString &field) const;

    // New values (a field the new table lacks is ignored).
    void setText(const QString &field, const QByteArray &cp949);
    void setString(const QString &field, const QString &text);
    void setLogical(const QString &field, bool value);
    // Copies one field by the copy rule.
    void copy(const QString &field);

    gwdb::Cursor &oldRecord() { return m_old; }
    gwdb::Table &newRecord() { return m_new; }

private:
    gwdb::Cursor &m_old;
    gwdb::Table &m_new;
    const QHash<QString, bool> &m_tests;
    QStringList *m_lost;   // numbers left blank: "record n FIELD value"
};

// --- signatures the maintenance lists hold --------------------------------
using TableOpener = void (*)(DataTable &table);
using TableCreator = bool (*)(DataTable &table, const QString &path);
using TableConverter = int (*)(DataTable &newTable, DataTable &oldTable);

// --- the generic routines ----------------------------------------------------
// Creator: the empty table (and its memo file) at path, replacing a file
// there. False when the creation cannot start (no such folder).
bool CreateFamilyStructure(const TableFamily &family, const QString &path);
// Creates the table only when no file of that name (any case) exists.
// False when it had to be created and could not be.
bool CreateFamilyStructureIfMissing(const TableFamily &family, const QString &path);

// Opener: the table file in the data folder (GetServerFolder()) or the
// given folder; a missing or unusable .NSX is built with the listed tags
// under a short exclusive open; then shared, the order after opening, the
// first record. Engine errors reach the caller.
void OpenTableFile(DataTable &table, const TableFile &file);
void OpenTableFile(DataTable &table, const TableFile &file, const QString &dataFolder);

// Copies the open table to target unless a table of that name is there or
// appears meanwhile: the copy is made under a name of its own and linked to
// the target's name, which never replaces a file. Of two workstations
// creating the same table at once one wins; the other opens the winner's
// table. True when this call made the target.
bool CopyTableIfAbsent(gwdb::Table &source, const QString &target);

// Opens folder/target, first copying the template table of that folder to
// it when it is missing, with the file's tags and order.
void OpenFromTemplate(DataTable &table, const TableFile &templateFile,
                      const QString &folder, const QString &targetName);

// Converter: one new record per old record in natural order. When the old
// table already has the current structure every field is copied unchanged;
// otherwise the family's tests, copies and rules apply. Always 1.
int ConvertFamilyTable(DataTable &newTable, DataTable &oldTable, const TableFamily &family);

// The conversion-problem report. The system check installs the routine that
// shows its message (naming its safety folder); without one nothing is shown.
// lostValues empty: old memo texts were not carried over. Otherwise each
// entry names an old value that did not fit its new field and was left
// blank ("레코드 12  GWM58  123456789012"), so the user can take it from
// the safety copy.
using ConvertProblemHook = std::function<void(const QString &area, const QStringList &lostValues)>;
void SetConvertProblemHook(ConvertProblemHook hook);
void ShowConvertProblem(const QString &area, const QStringList &lostValues = {});

// Field and tag helpers for the descriptions.
namespace tabledef {
gwdb::TagDef Tag(const char *name, const char *key = nullptr, const char *condition = nullptr,
                 bool descending = false);
// A tag holding only the records where the field is filled: key = name,
// condition "!EMPTY(name)" (the phone keys and a few others).
gwdb::TagDef FilledTag(const char *name);
gwdb::FieldDef Text(const char *name, int width);
gwdb::FieldDef Number(const char *name, int width, int decimals = 0);
gwdb::FieldDef Memo(const char *name);
gwdb::FieldDef Logical(const char *name, int width = 1);
// Copies of the named fields, each unconditional (test null) or tied to a
// field test of the converter.
void addCopies(ConverterDescription &c, const char *test, std::initializer_list<const char *> names);
} // namespace tabledef

// Case-insensitive existence of name in folder; the existing path, or
// folder/name when missing.
QString ExistingPath(const QString &folder, const QString &name, bool *exists = nullptr);

} // namespace gw
