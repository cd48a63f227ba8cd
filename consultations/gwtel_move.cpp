#include "consultations/gwtel_move.h"

#include "core/cp949.h"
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
        const QString n = QString::fromLatin1(name);
        const int s = from.fieldIndexOrThrow(n);
        const int d = to.fieldIndexOrThrow(n);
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

} // namespace

quint32 MoveConsultation(gwdb::Table &from, quint32 recno, gwdb::Table &to, const gwdb::Condition &stillMatches)
{
    quint32 copy = 0;
    try {
        from.editRecord(recno, [&] {
            if (!stillThere(from, stillMatches))
                return;
            copy = to.appendRecord([&] { copyRecord(from, to); });
            // The marker and the delete mark go to the file in one write: a
            // failed delete leaves the source as it was.
            from.setText(from.fieldIndexOrThrow(u"GWT07"), cp949::encode(RecordForm::deletedMarker()));
            from.markDeleted();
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
    return copy;
}

} // namespace gw
