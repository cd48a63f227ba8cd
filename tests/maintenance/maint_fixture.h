/*
 * Builds a throwaway data folder with known contents and gives tests the means to compare it
 * before and after a command. Constructing a Fixture creates the folders and fills each table
 * through fillTable, so that row values follow from the row number and a tag. Its entries then
 * pair registered names with openers that build an index over the first field. A test takes a
 * snapshot, runs a command and compares a second snapshot byte for byte. Holder adds a separate
 * process that keeps one table open for as long as the object lives.
 */
#pragma once
// A small data folder for the maintenance tests: registered tables with
// Korean text and memo texts, the folder tables of COIN, TIME, DATA,
// MONTH and IMAGE, the pick lists and postal codes, the shared settings,
// and a helper process that holds a table open like another workstation.

#include "core/cp949.h"
#include "data/table_framework.h"
#include "engine/table.h"
#include "maintenance/maint_common.h"
#include "tests/support/test_folders.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

namespace maint_test {

// The order matters: fillTable writes by position and adds memo text only when the fourth field is
// of type M. GWM02 at 20 wide, with no fifth field, is what makes this layout differ from the one
// the system check tests register.
inline QList<gwdb::FieldDef> customerFields()
{
    return {{QStringLiteral("GWM01"), 'C', 10, 0},
            {QStringLiteral("GWM02"), 'C', 20, 0},
            {QStringLiteral("GWM03"), 'N', 8, 2},
            {QStringLiteral("GWM04"), 'M', 10, 0}};
}

inline QList<gwdb::FieldDef> plainFields()
{
    return {{QStringLiteral("CODE"), 'C', 6, 0}, {QStringLiteral("NAME"), 'C', 20, 0},
            {QStringLiteral("AMOUNT"), 'N', 10, 0}};
}

inline void fillTable(const QString &path, const QList<gwdb::FieldDef> &fields, int rows,
                      const QString &tag)
{
    // The table is created closed and then opened shared, and each row is posted and unlocked
    // before the next is appended. With rows at 0 the loop is skipped and an empty table with its
    // structure remains.
    gwdb::Table::create(path, fields);
    gwdb::Table t;
    t.open(path, gwdb::OpenMode::Shared);
    for (int i = 1; i <= rows; ++i) {
        t.appendBlank();
        // Row 3 gets the key 0003; the padding makes text order match row order.
        t.setText(0, QByteArray::number(i).rightJustified(4, '0'));
        // Text is stored as CP949 bytes, so row 3 with the tag 고객 holds 홍길동3 고객 in 12 bytes,
        // within the 20 the field allows.
        t.setText(1, cp949::encode(QStringLiteral("홍길동%1 ").arg(i) + tag));
        if (fields.size() > 2)
            t.setNumber(2, i * 1.5);
        // The size test comes first, since the plain layout has three fields and no index 3.
        if (fields.size() > 3 && fields[3].type == 'M')
            t.setMemo(3, cp949::encode(QStringLiteral("메모 %1 %2").arg(tag).arg(i)));
        t.post();
        t.unlock();
    }
    t.close();
}

// The entries the fixture registers (a part of the main window's list;
// GWD is registered but missing from the folder).
inline QStringList registeredEntries()
{
    return {QStringLiteral("QNEVENT.DBF"), QStringLiteral("GWM.DBF/SMT"),
            QStringLiteral("GWN.DBF/SMT"), QStringLiteral("GWDL.DBF"),
            QStringLiteral("GWD.DBF/SMT")};
}

struct Fixture {
    gw::test::TestFolders folders;
    // Paths are made by plain concatenation, so this must end with a separator.
    QString data;

    Fixture()
    {
        folders.useDataFolder();
        data = folders.dataFolder();
        QDir d(data);
        // These folders must exist before the tables inside them are created below.
        for (const char *sub : {"COIN", "TIME", "DATA", "MONTH", "IMAGE", "LOG"})
            d.mkpath(QString::fromLatin1(sub));
        fillTable(data + "QNEVENT.DBF", plainFields(), 3, QStringLiteral("이벤트"));
        fillTable(data + "GWM.DBF", customerFields(), 5, QStringLiteral("고객"));
        fillTable(data + "GWN.DBF", customerFields(), 2, QStringLiteral("직원"));
        fillTable(data + "GWDL.DBF", plainFields(), 4, QStringLiteral("라인"));
        fillTable(data + "QNWITH.DBF", plainFields(), 3, QStringLiteral("목록"));
        fillTable(data + "POSTCODE.DBF", plainFields(), 6, QStringLiteral("우편"));
        fillTable(data + "COIN/DB000123.DBF", customerFields(), 2, QStringLiteral("계좌"));
        fillTable(data + "COIN/QNCOIN.DBF", plainFields(), 0, QString());
        fillTable(data + "TIME/QN0001.DBF", plainFields(), 2, QStringLiteral("일정"));
        fillTable(data + "TIME/QNTIME.DBF", plainFields(), 0, QString());
        fillTable(data + "DATA/ABC.DBF", plainFields(), 1, QStringLiteral("짧은"));
        fillTable(data + "DATA/LONGNAME123.DBF", plainFields(), 1, QStringLiteral("긴"));
        fillTable(data + "MONTH/QN2501.DBF", plainFields(), 2, QStringLiteral("근태"));
        writeFile(data + QStringLiteral("IMAGE/홍길동 사진 2025.jpg"), QByteArray(3000, 'x'));
        writeFile(data + "IMAGE/OLD.BAK", "bak");
        writeFile(data + "LOG/QNUSER.INI", "[SERVER]\r\nOWNER=test\r\n");
    }

    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        // Opening for writing alone replaces an existing file, and the bytes are flushed when the
        // QFile goes out of scope.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }

    QList<gw::MaintTableEntry> entries() const
    {
        QList<gw::MaintTableEntry> out;
        for (const QString &e : registeredEntries()) {
            gw::MaintTableEntry m;
            m.entry = e;
            // The name without its suffix, as in GWM.DBF from GWM.DBF/SMT, is captured by value
            // because the opener outlives this loop step.
            const QString file = gw::EntryTableFile(e);
            m.opener = [file](gw::DataTable &t, const QString &folder) {
                t.setFolder(folder);
                t.setTableName(file);
                t.openWithIndex({{"CODE1", file.startsWith("GWM") || file.startsWith("GWN")
                                               ? QByteArray("GWM01")
                                               : QByteArray("CODE"),
                                  {}, false}});
            };
            out.append(m);
        }
        return out;
    }
};

// Every file under folder (relative path -> bytes), hidden work folders
// included so leftovers show; paths beginning with one of skip are left out.
inline QMap<QString, QByteArray> snapshot(const QString &folder, const QStringList &skip = {})
{
    // File contents are held whole in a map sorted by path, so two snapshots compare with ==.
    // Directories are not recorded, so an empty folder leaves no trace.
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        bool skipped = false;
        for (const QString &s : skip)
            skipped = skipped || rel.startsWith(s);
        if (skipped)
            continue;
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        out.insert(rel, f.readAll());
    }
    return out;
}

// Another workstation holding a table open (a helper process).
class Holder {
public:
    // Blocks until the helper has printed its first line, so ready() tells at once whether the
    // table is really held; an error line or a timeout leaves it false.
    explicit Holder(const QString &table)
    {
        m_process.start(QStringLiteral(GW_TEST_BINARY_DIR "/maint_table_holder"), {table});
        m_process.waitForStarted(10000);
        m_process.waitForReadyRead(10000);
        m_ready = m_process.readAllStandardOutput().startsWith("ready");
    }
    ~Holder()
    {
        // The helper waits in a line read, so a newline lets it close the table and exit. Waiting
        // for that means the table is free once the scope ends; a helper still running after ten
        // seconds is killed.
        m_process.write("\n");
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
    bool ready() const { return m_ready; }

private:
    QProcess m_process;
    bool m_ready = false;
};

} // namespace maint_test
