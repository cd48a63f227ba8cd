#include "consultations/gwtel_move.h"

#include "core/cp949.h"
#include "data/table_framework.h"
#include "engine/cursor.h"
#include "engine/expr.h"
#include "engine/table.h"
#include "foundation/record_form.h"

namespace gw {

namespace {

// The fields a move carries (the bulk close's list).
const char *const kMoved[] = {"GWT05", "GWT07", "GWT50", "GWT51", "GWT52", "GWT53", "GWT31", "GWT32",
                              "GWT33", "GWT04", "GWT01", "GWT12", "GWT34", "GWT10", "GWT11", "GWT40",
                              "GWT41", "GWT60", "GWT61", "GWT62", "GWT63", "GWT88", "CID12", "CID34",
                              "CID12N", "CID34N"};

int fieldOf(const gwdb::Table &t, const char *name)
{
    return t.fieldIndexOrThrow(QString::fromLatin1(name));
}

// Whether the current record of t (as just read under its lock) is still
// one to move.
bool stillThere(const gwdb::Table &t, const gwdb::Condition &condition)
{
    if (t.isDeleted())
        return false;
    if (condition.isEmpty())
        return true;
    const gwdb::Expr test = gwdb::Expr::compile(condition, gwdb::schemaOf(t));
    return test.test(gwdb::RecordImage{t.record()});
}

void copyRecord(gwdb::Table &from, gwdb::Table &to)
{
    for (const char *name : kMoved) {
        const int s = fieldOf(from, name);
        const int d = fieldOf(to, name);
        switch (from.field(s).type) {
        case 'M':
            to.setMemo(d, from.memo(s));
            break;
        case 'N':
            to.setInteger(d, from.integer(s));
            break;
        default:
            to.setText(d, from.text(s));
        }
    }
}

// Whether the current records of a and b hold the same moved fields.
bool sameMoved(const gwdb::Table &a, const gwdb::Table &b)
{
    for (const char *name : kMoved) {
        const int i = fieldOf(a, name);
        const int j = fieldOf(b, name);
        const bool same = a.field(i).type == 'M' ? a.memo(i) == b.memo(j)
                          : a.field(i).type == 'N' ? a.integer(i) == b.integer(j)
                                                   : a.text(i) == b.text(j);
        if (!same)
            return false;
    }
    return true;
}

// The current record of t: a copy on its way from the source `source`.
bool onItsWay(const gwdb::Table &t, quint32 source)
{
    return !t.isDeleted() && t.text(fieldOf(t, "GWT98")) == "Y" && t.integer(fieldOf(t, "GWT70")) == source;
}

void markOnItsWay(gwdb::Table &copy, quint32 source)
{
    copy.setText(fieldOf(copy, "GWT98"), "Y");
    copy.setInteger(fieldOf(copy, "GWT70"), source);
}

// The source's one write: the marker, the copy it went to, the delete mark.
void deleteMovedSource(gwdb::Table &from, quint32 copy)
{
    from.setText(fieldOf(from, "GWT07"), cp949::encode(RecordForm::deletedMarker()));
    from.setInteger(fieldOf(from, "GWT70"), copy);
    from.markDeleted();
}

enum class Settle { Leave, Arrive, Withdraw };

// The copy's last write: arrived (marks cleared) or withdrawn (deleted).
// Nothing when someone else settled it first.
void settleCopy(gwdb::Table &to, quint32 copy, quint32 source, Settle how)
{
    if (how == Settle::Leave)
        return;
    to.editRecord(copy, [&] {
        if (!onItsWay(to, source))
            return;
        if (how == Settle::Withdraw) {
            to.markDeleted();
            return;
        }
        // Blank again, as on a record never moved.
        to.setBlank(fieldOf(to, "GWT98"));
        to.setBlank(fieldOf(to, "GWT70"));
    });
}

// Decides one copy on its way by its source, under the source's lock.
bool settleOne(gwdb::Table &to, quint32 copy, gwdb::Table &from)
{
    to.go(copy);
    if (to.recno() != copy)
        return false;
    const qint64 source = to.integer(fieldOf(to, "GWT70"));
    if (source <= 0 || !onItsWay(to, quint32(source)))
        return false;
    Settle how = Settle::Arrive;
    if (quint32(source) <= from.refreshRecordCount()) {
        from.editRecord(quint32(source), [&] {
            // The copy again, now that no move of its source can be under way.
            to.go(copy);
            if (!onItsWay(to, quint32(source))) {
                how = Settle::Leave;
                return;
            }
            if (from.isDeleted()) {
                how = from.integer(fieldOf(from, "GWT70")) == copy ? Settle::Arrive : Settle::Withdraw;
                return;
            }
            if (!sameMoved(from, to)) {
                how = Settle::Withdraw;
                return;
            }
            deleteMovedSource(from, copy);
        });
    }
    settleCopy(to, copy, quint32(source), how);
    return how != Settle::Leave;
}

int settleAll(DataTable &copies, DataTable &sources)
{
    gwdb::Cursor c(copies.table(), copies.index());
    c.setFilter(gwdb::Condition::compare("GWT98", gwdb::CompareOp::Equal, "Y") && gwdb::Condition::notDeleted());
    int settled = 0;
    for (const quint32 copy : c.matchingRecnos())
        settled += settleOne(copies.table(), copy, sources.table()) ? 1 : 0;
    return settled;
}

} // namespace

quint32 MoveConsultation(gwdb::Table &from, quint32 recno, gwdb::Table &to, const gwdb::Condition &stillMatches)
{
    quint32 copy = 0;
    try {
        from.editRecord(recno, [&] {
            if (!stillThere(from, stillMatches))
                return;
            copy = to.appendRecord([&] {
                copyRecord(from, to);
                markOnItsWay(to, recno);
            });
            // The marker and the delete mark go to the file in one write: a
            // failed delete leaves the source as it was.
            deleteMovedSource(from, copy);
        });
    } catch (...) {
        // The copy of a record that could not leave its table goes again.
        if (copy) {
            try {
                to.editRecord(copy, [&to] { to.markDeleted(); });
            } catch (...) {
            }
        }
        throw;
    }
    if (copy)
        settleCopy(to, copy, recno, Settle::Arrive);
    return copy;
}

int RepairConsultationMoves(DataTable &open, DataTable &closed)
{
    return settleAll(closed, open) + settleAll(open, closed);
}

bool LeftByMove(const gwdb::Table &table, const QByteArray &image)
{
    const gwdb::Field &f = table.field(fieldOf(table, "GWT70"));
    return image.startsWith('*') && image.mid(f.offset, f.width).trimmed().toLongLong() > 0;
}

} // namespace gw
