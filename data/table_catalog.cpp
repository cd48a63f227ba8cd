/*
 * Builds, opens and refills database tables from the descriptions that a TableFamily and a
 * TableFile hold. Opening turns a TableFile into a TableDescription for OpenDescribedTable; a new
 * file comes from the family's fields or from a copy of a template table. Conversion walks the old
 * table with a cursor and appends to the new one, copying fields unchanged when the structures
 * match and otherwise working through a ConvertRecord. That object shares the test results and the
 * list of lost values with the loop, which reports the losses through the problem hook afterwards.
 */
#include "data/table_catalog.h"

#include "core/cp949.h"
#include "core/paths.h"
#include "core/server_folder.h"
#include "engine/engine_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <unistd.h>

namespace gw {

namespace {

ConvertProblemHook &problemHook()
{
    // A function-local static is built at first use and starts out empty; setting and calling the
    // hook both reach this one object.
    static ConvertProblemHook hook;
    return hook;
}

int oldIndex(const gwdb::Cursor &old, const QString &field)
{
    return old.fieldIndex(field.toLatin1());
}

// Writes value into field i of the new record, by the new field's type.
// A number too large for its new field leaves it blank rather than ending
// the whole conversion; false then, for the report.
bool writeNumber(gwdb::Table &t, int i, double value, bool whole)
{
    try {
        if (whole)
            t.setInteger(i, qRound64(value));
        else
            t.setNumber(i, value);
        return true;
    } catch (const gwdb::EngineError &e) {
        // Any other kind of engine error is passed on; ConvertFamilyTable then unlocks the new
        // table and ends the conversion.
        if (e.kind() != gwdb::ErrorKind::ValueTooLarge)
            throw;
        t.setBlank(i);
        return false;
    }
}

// Every field of the new table copied unchanged from the field of the same
// name (the structures compare equal: same names, types and widths; a
// logical of another width carries its value).
void copyUnchanged(gwdb::Cursor &old, gwdb::Table &dst)
{
    const gwdb::Table &src = old.table();
    const QByteArray &image = old.record();
    for (int i = 0; i < dst.fieldCount(); ++i) {
        const gwdb::Field &f = dst.field(i);
        const int j = src.fieldIndex(f.name);
        if (j < 0)
            continue;
        const gwdb::Field &g = src.field(j);
        // The record bytes of a memo tell where its text lies in the old memo file and mean
        // nothing in the new one, so the text itself is read and stored again.
        if (f.type == 'M') {
            const QByteArray memo = old.memo(g.name.toLatin1());
            if (memo.isEmpty())
                dst.setBlank(i);
            else
                dst.setMemo(i, memo);
        } else if (f.type == 'L') {
            dst.setLogical(i, old.logical(g.name.toLatin1()));
        } else if (g.width == f.width) {
            // Equal widths let the stored bytes move as they are, padding included, without
            // decoding or number formatting.
            dst.setRaw(i, QByteArrayView(image.constData() + g.offset, g.width));
        }
    }
}

} // namespace

// --- descriptions ------------------------------------------------------------

TableDescription TableFile::description() const
{
    TableDescription d;
    d.fileName = fileName;
    d.subFolder = subFolder;
    d.maxFieldCount = family ? family->maxFieldCount : 0;
    if (family)
        d.fields = family->fields;
    d.tags = tags;
    d.orderAfterOpen = orderAfterOpen;
    return d;
}

bool TableFile::hasMemo() const
{
    if (!family)
        return false;
    for (const gwdb::FieldDef &f : family->fields) {
        if (f.type == 'M')
            return true;
    }
    return false;
}

namespace tabledef {

gwdb::TagDef Tag(const char *name, const char *key, const char *condition, bool descending)
{
    gwdb::TagDef t;
    t.name = name;
    t.keyExpr = key ? QByteArray(key) : QByteArray(name);
    t.condition = condition ? QByteArray(condition) : QByteArray();
    t.descending = descending;
    return t;
}

gwdb::TagDef FilledTag(const char *name)
{
    // Tag copies the condition into its own QByteArray, so the temporary built here has to live
    // just until the call returns. GWM58 gives "!EMPTY(GWM58)".
    return Tag(name, name, QByteArray("!EMPTY(" + QByteArray(name) + ")").constData());
}

gwdb::FieldDef Text(const char *name, int width)
{
    return {QString::fromLatin1(name), 'C', width, 0};
}

gwdb::FieldDef Number(const char *name, int width, int decimals)
{
    return {QString::fromLatin1(name), 'N', width, decimals};
}

gwdb::FieldDef Memo(const char *name)
{
    return {QString::fromLatin1(name), 'M', 10, 0};
}

gwdb::FieldDef Logical(const char *name, int width)
{
    return {QString::fromLatin1(name), 'L', width, 0};
}

void addCopies(ConverterDescription &c, const char *test, std::initializer_list<const char *> names)
{
    // A null test is stored as an empty name, which ConvertFamilyTable reads as unconditional.
    // Entries are appended, so several calls build one copy list in call order.
    for (const char *n : names)
        c.copies.append({QLatin1String(n), test ? QLatin1String(test) : QString()});
}

} // namespace tabledef

QString ExistingPath(const QString &folder, const QString &name, bool *exists)
{
    const QString path = FindPath(folder, name);
    const bool found = QFileInfo::exists(path);
    if (exists)
        *exists = found;
    return path;
}

// --- one record of a conversion --------------------------------------------

bool ConvertRecord::oldHas(const QString &field) const
{
    return oldIndex(m_old, field) >= 0;
}

QByteArray ConvertRecord::oldPadded(const QString &field) const
{
    const int j = oldIndex(m_old, field);
    if (j < 0)
        return {};
    const QByteArray name = field.toLatin1();
    if (m_old.table().field(j).type == 'M')
        return m_old.memo(name);
    return m_old.paddedText(name);
}

QByteArray ConvertRecord::oldTrimmed(const QString &field) const
{
    QByteArray v = oldPadded(field);
    // Trailing NUL bytes go along with the blanks, while leading blanks stay.
    while (!v.isEmpty() && (v.endsWith(' ') || v.endsWith('\0')))
        v.chop(1);
    return v;
}

QString ConvertRecord::oldString(const QString &field) const
{
    return cp949::decode(oldTrimmed(field));
}

qint64 ConvertRecord::oldInteger(const QString &field) const
{
    const int j = oldIndex(m_old, field);
    if (j < 0)
        return 0;
    // Numeric fields are rounded, so 2.5 gives 3. Other types are parsed as decimal text trimmed
    // at both ends: " 0012 " gives 12, and text that is no integer gives 0.
    const char type = m_old.table().field(j).type;
    if (type == 'N' || type == 'F')
        return qRound64(m_old.number(field.toLatin1()));
    return oldTrimmed(field).trimmed().toLongLong();
}

bool ConvertRecord::oldLogical(const QString &field) const
{
    if (!oldHas(field))
        return false;
    return m_old.logical(field.toLatin1());
}

void ConvertRecord::setText(const QString &field, const QByteArray &cp949)
{
    const int i = m_new.fieldIndex(field);
    if (i < 0)
        return;
    if (m_new.field(i).type == 'M') {
        if (cp949.trimmed().isEmpty())
            m_new.setBlank(i);
        else
            m_new.setMemo(i, cp949);
    } else {
        m_new.setText(i, cp949);
    }
}

void ConvertRecord::setString(const QString &field, const QString &text)
{
    setText(field, cp949::encode(text));
}

void ConvertRecord::setLogical(const QString &field, bool value)
{
    const int i = m_new.fieldIndex(field);
    if (i >= 0)
        m_new.setLogical(i, value);
}

void ConvertRecord::copy(const QString &field)
{
    const int i = m_new.fieldIndex(field);
    const int j = oldIndex(m_old, field);
    if (i < 0 || j < 0)
        return;
    // The new field's type picks the way of writing, the old one's the way of reading, so a text
    // field holding " 42" can fill a numeric field with 42.
    const gwdb::Field &f = m_new.field(i);
    const char oldType = m_old.table().field(j).type;
    switch (f.type) {
    case 'M':
        setText(field, oldTrimmed(field));
        break;
    case 'N':
    case 'F': {
        const double value = (oldType == 'N' || oldType == 'F')
            ? m_old.number(field.toLatin1())
            : oldTrimmed(field).trimmed().toDouble();
        // writeNumber runs before m_lost is looked at, so the field is written even when the
        // caller collects no losses. One arg call fills in both name and value, which keeps a
        // percent sign in the value from being read as a place marker.
        if (!writeNumber(m_new, i, value, f.decimals == 0) && m_lost)
            m_lost->append(QStringLiteral("레코드 %1  %2  %3")
                               .arg(m_old.recno())
                               .arg(f.name, cp949::decode(oldTrimmed(field).trimmed())));
        break;
    }
    case 'L':
        m_new.setLogical(i, oldLogical(field));
        break;
    default:
        m_new.setText(i, oldPadded(field));
        break;
    }
}

// --- generic creator, opener, converter ---------------------------------------

bool CreateFamilyStructure(const TableFamily &family, const QString &path)
{
    TableDescription d;
    d.maxFieldCount = family.maxFieldCount;
    d.fields = family.fields;
    return CreateDescribedStructure(d, path);
}

bool CreateFamilyStructureIfMissing(const TableFamily &family, const QString &path)
{
    const QFileInfo info(path);
    bool exists = false;
    // The search ignores case, so an existing gwm.dbf counts as GWM.DBF and is not created a
    // second time.
    const QString existing = ExistingPath(info.absolutePath(), info.fileName(), &exists);
    if (exists)
        return true;
    return CreateFamilyStructure(family, existing);
}

void OpenTableFile(DataTable &table, const TableFile &file)
{
    OpenTableFile(table, file, GetServerFolder());
}

void OpenTableFile(DataTable &table, const TableFile &file, const QString &dataFolder)
{
    // d is a copy, so clearing names below leaves the catalog entry as it was. An emptied file
    // name lets the name the table already holds stand.
    TableDescription d = file.description();
    if (file.callerNamesTable && !table.tableName().isEmpty())
        d.fileName.clear();
    QString folder = dataFolder;
    if (!d.subFolder.isEmpty()) {
        // The subfolder is resolved here and then cleared so that it is not added twice: MONTH
        // under /data gives the folder /data/MONTH.
        folder = FindPath(dataFolder, d.subFolder);
        d.subFolder.clear();
    }
    OpenDescribedTable(table, d, folder);
}

bool CopyTableIfAbsent(gwdb::Table &source, const QString &target)
{
    const QFileInfo info(target);
    // The temporary file lies beside the target because a hard link cannot cross file systems.
    // Process ids can repeat between workstations, so a random number is added, as in
    // .4711-9f3c-GWM.DBF.
    const QString temp = JoinPath(info.absolutePath(),
                                  QStringLiteral(".%1-%2-%3")
                                      .arg(QCoreApplication::applicationPid())
                                      .arg(QRandomGenerator::global()->generate(), 0, 16)
                                      .arg(info.fileName()));
    const QString tempMemo = gwdb::Table::memoPathFor(temp);
    // The destructor removes both temporary names on success, on a lost race and on an exception.
    // A linked target keeps its data, since removing one name leaves the other hard link in place.
    struct Cleanup {
        QString a, b;
        ~Cleanup()
        {
            QFile::remove(a);
            QFile::remove(b);
        }
    } cleanup{temp, tempMemo};
    source.copyTo(temp);
    auto linkTo = [](const QString &from, const QString &to) {
        // link tests for the name and creates it in one step, so no other workstation can slip in
        // between. EEXIST yields false; other failures raise an IoError.
        if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
            return true;
        if (errno != EEXIST)
            throw gwdb::EngineError(gwdb::ErrorKind::IoError,
                                    QStringLiteral("테이블 파일을 만들 수 없습니다: %1")
                                        .arg(QFileInfo(to).fileName()));
        return false;
    };
    // The memo file first, so that the table never appears without it.
    if (QFileInfo(tempMemo).isFile())
        linkTo(tempMemo, gwdb::Table::memoPathFor(target));
    return linkTo(temp, target);
}

void OpenFromTemplate(DataTable &table, const TableFile &templateFile, const QString &folder,
                      const QString &targetName)
{
    table.close();
    // The template opens first: a missing template is the engine's error.
    {
        DataTable tmpl;
        tmpl.setFolder(folder);
        tmpl.setTableName(templateFile.fileName);
        tmpl.open(gwdb::OpenMode::Shared);
        bool exists = false;
        const QString target = ExistingPath(folder, targetName, &exists);
        // The result is not needed: when another workstation linked the target first, its table is
        // the one opened below.
        if (!exists)
            CopyTableIfAbsent(tmpl.table(), target);
        tmpl.close();
    }
    // Tags and order come from the template's entry, name and folder from the caller.
    TableDescription d = templateFile.description();
    d.fileName = targetName;
    d.subFolder.clear();
    OpenDescribedTable(table, d, folder);
}

int ConvertFamilyTable(DataTable &newTable, DataTable &oldTable, const TableFamily &family)
{
    const ConverterDescription &c = family.converter;
    if (!c.carriesRows)
        return 1;
    gwdb::Table &dst = newTable.table();
    const gwdb::Table &src = oldTable.table();
    const bool current = CompareStructures(src, dst);

    // Names are upper-cased here and in ConvertRecord::test, so their case in a description does
    // not matter.
    QHash<QString, bool> tests;
    for (const FieldTest &t : c.tests)
        tests.insert(t.field.toUpper(), src.fieldType(t.field) == t.type);
    // Matching structures carry their rows whatever requiredTest says. Otherwise a requiredTest
    // that is not listed in c.tests reads as false, and nothing is appended.
    const bool carry = current || c.requiredTest.isEmpty() || tests.value(c.requiredTest.toUpper());

    gwdb::Cursor old(oldTable.table());
    int converted = 0;
    QStringList lostValues;
    // With carry false the loop body is skipped, but afterLoop below still runs.
    for (bool ok = carry && old.first(); ok; ok = old.next()) {
        dst.appendBlank();
        try {
            if (current) {
                copyUnchanged(old, dst);
            } else {
                ConvertRecord record(old, dst, tests, &lostValues);
                for (const FieldCopy &f : c.copies) {
                    if (f.when.isEmpty() || record.test(f.when))
                        record.copy(f.field);
                }
                if (c.perRecord)
                    c.perRecord(record);
            }
            dst.post();
        } catch (...) {
            // The normal unlock below is skipped on an exception, so the lock is dropped here
            // before the error travels on.
            dst.unlock();
            throw;
        }
        dst.unlock();
        ++converted;
    }
    // Unchanged copies refit no numbers, so there are no losses to report, and afterLoop is meant
    // for older layouts.
    if (current)
        return 1;
    if (c.afterLoop)
        c.afterLoop(newTable);
    const QString oldFile = QFileInfo(src.path()).fileName();
    // Nothing is reported when no record was carried, as no memo text was left behind by the loop.
    if (converted > 0 && !c.memoTest.isEmpty() && !tests.value(c.memoTest.toUpper()))
        ShowConvertProblem(c.problemArea + QLatin1Char('(') + oldFile + QLatin1Char(')'));
    if (!lostValues.isEmpty())
        ShowConvertProblem(c.problemArea.isEmpty() ? oldFile
                                                   : c.problemArea + QLatin1Char('(') + oldFile + QLatin1Char(')'),
                           lostValues);
    return 1;
}

void SetConvertProblemHook(ConvertProblemHook hook)
{
    problemHook() = std::move(hook);
}

void ShowConvertProblem(const QString &area, const QStringList &lostValues)
{
    // Calling an empty std::function would throw, so without a hook the report is dropped.
    if (problemHook())
        problemHook()(area, lostValues);
}

} // namespace gw
