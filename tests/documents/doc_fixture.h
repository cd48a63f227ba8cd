#pragma once
// A temporary data folder with every table, scripted prompts, every right
// granted, a fixed clock, and helpers that add trading parties and document
// lines and read GWD.DBF / GWDL.DBF back with dbfread (memos from the
// memo file's bytes).

#include "core/clock.h"
#include "core/cp949.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "data/table_framework.h"
#include "data/tables_accounts.h"
#include "engine/engine_error.h"
#include "engine/engine_settings.h"
#include "engine/table.h"
#include "foundation/record_form.h"
#include "foundation/txedit.h"
#include "tests/support/dbfread.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QApplication>
#include <QFileInfo>
#include <QtEndian>
#include <QJsonArray>
#include <QJsonObject>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace gw::test {

// Another workstation's edit of a record this window just added: refused
// (after a short wait) while the window still holds the record's lock.
inline bool EditableElsewhere(const QString &dbfPath, quint32 recno, const char *field)
{
    gwdb::EngineSettings::setLockTimeoutMs(300);
    bool ok = true;
    try {
        gwdb::Table other;
        other.open(dbfPath);
        other.editRecord(recno, [&] { other.setText(other.fieldIndexOrThrow(QString::fromLatin1(field)), "X"); });
    } catch (const gwdb::EngineError &) {
        ok = false;
    }
    gwdb::EngineSettings::setLockTimeoutMs(60000);
    return ok;
}

class DocFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        folders.useDataFolder();
        data = folders.dataFolder();
        CreateMissingTables(data);
        session().clearCidPopupHolds();
        RecordForm::setRightChecker([](const QString &) { return true; });
        setClock([] { return QDateTime(QDate(2026, 12, 17), QTime(10, 0)); });
    }
    void TearDown() override
    {
        RecordForm::setRightChecker({});
        setClock({});
    }

    using Row = QList<QPair<QString, QString>>;
    void appendRows(void (*open)(DataTable &), const QList<Row> &rows)
    {
        DataTable t;
        open(t);
        for (const Row &row : rows) {
            const quint32 recno = t.table().appendBlank();
            for (const auto &[field, value] : row)
                t.table().setText(t.table().fieldIndexOrThrow(field), cp949::encode(value));
            t.table().unlock(recno);
        }
        t.close();
    }
    void addParty(const QString &key, const QString &name, const QString &ceo = {}, const QString &regNo = {})
    {
        appendRows(OpenDocumentTable, {{{"GWD01", key}, {"GWD03", name}, {"GWD04", ceo}, {"GWD12", regNo}}});
    }
    // One line: party key, document number (both padded), price, quantity.
    void addLine(const QString &party, const QString &number, const QString &item, int price, int quantity,
                 const QString &date = QStringLiteral("20261217"))
    {
        const qint64 supply = qint64(price) * quantity;
        appendRows(OpenDocumentLineTable,
                   {{{"LST01", party}, {"LST02", number}, {"LST10", date.left(4)}, {"LST11", date.mid(4, 2)},
                     {"LST12", date.mid(6, 2)}, {"LST13", item}, {"LST15", QString::number(price)},
                     {"LST16", QString::number(quantity)}, {"LST17", QString::number(supply)},
                     {"LST18", QStringLiteral("10")}, {"LST19", QString::number(supply / 10)}}});
    }

    QJsonArray records(const QString &file)
    {
        // GWD.DBF has a memo file: raw reading; its text fields still decode.
        const QJsonObject o = testsupport::readDbf(data + file, file.startsWith(QLatin1String("GWD.")));
        EXPECT_TRUE(o.value(QStringLiteral("ok")).toBool()) << o.value(QStringLiteral("error")).toString().toStdString();
        return o.value(QStringLiteral("records")).toArray();
    }
    // The bytes of a record's memo as stored in the table's .SMT file: the
    // record's 10-byte memo reference (type, length, first block; little
    // endian) as dbfread reads it, the block size from the memo file's
    // header. Empty when the record has no memo.
    QByteArray storedMemo(const QString &file, int row, const char *name)
    {
        const QJsonArray rows = testsupport::readDbf(data + file, true).value(QStringLiteral("records")).toArray();
        const QByteArray ref = QByteArray::fromHex(field(rows.at(row), name).toLatin1());
        if (ref.size() != 10 || ref.count(' ') == 10 || ref.count('\0') == 10)
            return {};
        const QByteArray smt = testsupport::readAll(data + QFileInfo(file).completeBaseName() + QStringLiteral(".SMT"));
        const auto le32 = [](const QByteArray &b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); };
        const qint64 start = qint64(le32(ref, 6)) * le32(smt, 4);
        return smt.mid(start, le32(ref, 2));
    }
    static QString field(const QJsonValue &record, const char *name)
    {
        const QJsonValue v = record.toObject().value(QLatin1String(name));
        return v.isDouble() ? QString::number(qint64(v.toDouble())) : v.toString();
    }

    // Keys as a user presses them: into the focused control of the window.
    static void press(QWidget *window, Qt::Key key)
    {
        QWidget *w = QApplication::focusWidget();
        QTest::keyClick(w && w->window() == window->window() ? w : window, key);
    }
    // Types text into the focused widget: Latin characters as key clicks,
    // Korean ones as the input method's committed text.
    static void typeText(QWidget *widget, const QString &text)
    {
        for (const QChar ch : text) {
            if (ch.unicode() < 128) {
                QTest::keyClicks(widget, QString(ch));
            } else {
                QInputMethodEvent event;
                event.setCommitString(QString(ch));
                QApplication::sendEvent(widget, &event);
            }
        }
    }
    // Puts the caret into an edit and types over its text there.
    static void typeInto(TxEdit *edit, const QString &text)
    {
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        typeText(edit, text);
        ASSERT_EQ(QApplication::focusWidget(), edit);
    }
    static QString mode(QWidget *form) { return form->findChild<QLabel *>(QStringLiteral("LabelMain"))->text(); }

    TestFolders folders;
    ScriptedPrompts prompts;
    QString data;
};

} // namespace gw::test
