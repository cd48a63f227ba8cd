#include "consultations/gwtel_move.h"

#include "core/cp949.h"
#include "engine/table.h"
#include "foundation/record_form.h"

namespace gw {

namespace {

// The fields a move carries (the bulk close's list).
const char *const kMoved[] = {"GWT05", "GWT07", "GWT50", "GWT51", "GWT52", "GWT53", "GWT31", "GWT32",
                              "GWT33", "GWT04", "GWT01", "GWT12", "GWT34", "GWT10", "GWT11", "GWT40",
                              "GWT41", "GWT60", "GWT61", "GWT62", "GWT63", "GWT88", "CID12", "CID34",
                              "CID12N", "CID34N"};

} // namespace

quint32 MoveConsultation(gwdb::Table &from, quint32 recno, gwdb::Table &to)
{
    from.lockRecord(recno);
    quint32 copy = 0;
    try {
        copy = to.appendRecord([&] {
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
        });
        to.unlock(copy);
        from.setText(from.fieldIndexOrThrow(u"GWT07"), cp949::encode(RecordForm::deletedMarker()));
        from.post();
        from.markDeleted();
        from.unlock(recno);
    } catch (...) {
        from.cancel();
        from.unlock(recno);
        if (copy) {
            try {
                to.lockRecord(copy);
                to.markDeleted();
                to.unlock(copy);
            } catch (...) {
                to.cancel();
                to.unlock(copy);
            }
        }
        throw;
    }
    return copy;
}

} // namespace gw
