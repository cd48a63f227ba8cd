#include "data/guarded_edit.h"

#include "data/guarded_edit_texts.h"
#include "engine/table.h"

#include <cstdio>
#include <cstdlib>

namespace gw {

// --- the outcome and the errors -------------------------------------------------

namespace {

// The field's bytes of an image, or nothing for an image of another length.
QByteArrayView bytesOf(const gwdb::Field &f, const QByteArray &image)
{
    if (image.size() < f.offset + f.width)
        return {};
    return QByteArrayView(image).sliced(f.offset, f.width);
}

// The fields of the table as one value each, a date and its calendar flag
// (GWM50 and GWM50X) as one.
QList<GuardedValue> everyField(const gwdb::Table &table)
{
    QList<GuardedValue> values;
    QHash<QString, int> at;
    for (int i = 0; i < table.fieldCount(); ++i) {
        const gwdb::Field &f = table.field(i);
        const QString &name = f.name;
        if (f.type == 'L' && name.endsWith(QLatin1Char('X'))) {
            const auto date = at.constFind(name.chopped(1));
            if (date != at.cend()) {
                values[*date].fields.append(i);
                continue;
            }
        }
        at.insert(name, int(values.size()));
        values.append(GuardedValue{{i}, {}, {}});
    }
    return values;
}

} // namespace

QByteArray GuardOutcome::merged() const
{
    // Only the bytes of the values this side changed: the written ones and
    // those changed on both sides.
    QByteArray image = stored;
    for (const QList<GuardedValue> *list : {&written, &both})
        for (const GuardedValue &v : *list)
            for (const auto &[offset, width] : v.spans)
                if (image.size() >= offset + width && mine.size() >= offset + width)
                    image.replace(offset, width, mine.mid(offset, width));
    return image;
}

QStringList GuardOutcome::captions(const QList<GuardedValue> &values)
{
    QStringList names;
    for (const GuardedValue &v : values)
        if (!v.caption.isEmpty() && !names.contains(v.caption))
            names.append(v.caption);
    return names;
}

RecordChangedElsewhere::RecordChangedElsewhere() : UserError(guardtext::ChangedElsewhere()) {}

RecordChangedElsewhere::RecordChangedElsewhere(GuardOutcome outcome)
    : UserError(guardtext::ChangedElsewhere()), m_outcome(std::make_shared<const GuardOutcome>(std::move(outcome)))
{
}

RecordGoneElsewhere::RecordGoneElsewhere() : RecordGoneElsewhere(GoneReason::DeletedOrRekeyed) {}

RecordGoneElsewhere::RecordGoneElsewhere(GoneReason reason)
    : UserError(guardtext::GoneMessage(reason)), m_reason(reason)
{
}

QString RecordGoneElsewhere::happened(GoneReason reason)
{
    return guardtext::GoneHappened(reason);
}

// --- the note -------------------------------------------------------------------

void GuardedEdit::begin(const gwdb::Table &table, quint32 recno, int keyField, QList<GuardedValue> values)
{
    QByteArray image;
    if (recno == 0 || !table.readRecord(recno, image))
        image.clear();
    begin(table, recno, image, keyField, std::move(values));
}

void GuardedEdit::begin(const gwdb::Table &table, quint32 recno, const QByteArray &image, int keyField,
                        QList<GuardedValue> values)
{
    clear();
    if (recno == 0 || image.isEmpty() || image.at(0) == '*')
        return;
    m_recno = recno;
    m_image = image;
    m_keyField = keyField;
    m_values = values.isEmpty() ? everyField(table) : std::move(values);
    for (GuardedValue &v : m_values) {
        v.spans.clear();
        for (const int i : v.fields)
            v.spans.append({table.field(i).offset, table.field(i).width});
    }
    noteMemos(table);
}

void GuardedEdit::clear()
{
    m_recno = 0;
    m_image.clear();
    m_keyField = -1;
    m_values.clear();
    m_memos.clear();
}

void GuardedEdit::noteMemos(const gwdb::Table &table)
{
    m_memos.clear();
    for (const GuardedValue &v : std::as_const(m_values))
        for (const int i : v.fields)
            if (table.field(i).type == 'M')
                m_memos.insert(i, table.memoAt(i, m_image));
}

QByteArray GuardedEdit::valueIn(const gwdb::Table &table, const QByteArray &image, int field,
                                const QHash<int, QByteArray> *memos) const
{
    const gwdb::Field &f = table.field(field);
    if (f.type != 'M')
        return bytesOf(f, image).toByteArray();
    if (memos)
        return memos->value(field);
    return table.memoAt(field, image);
}

// --- the check under the lock ---------------------------------------------------

void GuardedEdit::checkSameRecord(const gwdb::Table &table, const DeletedReason &deletedReason) const
{
    if (!isSet())
        return;
    RequireRecordEdit(table, m_recno);
    const QByteArray &stored = table.record();
    // A record past the end, or one of another length: the file is not the
    // one the edit read.
    if (stored.isEmpty() || stored.size() != m_image.size())
        throw RecordGoneElsewhere(GoneReason::Replaced);
    if (stored.at(0) == '*')
        throw RecordGoneElsewhere(deletedReason ? deletedReason(table, stored) : GoneReason::Deleted);
    if (m_keyField >= 0) {
        const gwdb::Field &f = table.field(m_keyField);
        if (bytesOf(f, stored) != bytesOf(f, m_image))
            throw RecordGoneElsewhere(GoneReason::Rekeyed);
    }
}

GuardOutcome GuardedEdit::apply(gwdb::Table &table, const std::function<void()> &set, GuardPolicy policy,
                                bool mergeFirst, const DeletedReason &deletedReason) const
{
    GuardOutcome o;
    if (!isSet()) {
        set();
        return o;
    }
    checkSameRecord(table, deletedReason);
    o.base = m_image;
    o.stored = table.record();
    for (auto m = m_memos.cbegin(); m != m_memos.cend(); ++m)
        o.storedMemos.insert(m.key(), table.memo(m.key()));

    set();
    o.mine = table.record();

    auto value = [&](const GuardedValue &v, const QByteArray &image, const QHash<int, QByteArray> *memos) {
        QByteArray all;
        for (const int i : v.fields)
            all += valueIn(table, image, i, memos) + '\0';
        return all;
    };
    auto keepStored = [&](const GuardedValue &v) {
        for (const int i : v.fields)
            table.setRaw(i, bytesOf(table.field(i), o.stored));
    };
    // A field the writer does not set holds the stored value: changed
    // elsewhere, it reads as the same value on both sides, and stays.
    bool anyTheirs = false;
    for (const GuardedValue &v : m_values) {
        const QByteArray base = value(v, o.base, &m_memos);
        const QByteArray theirs = value(v, o.stored, &o.storedMemos);
        const QByteArray mine = value(v, o.mine, nullptr);
        const bool mineChanged = mine != base;
        const bool theirsChanged = theirs != base;
        anyTheirs = anyTheirs || theirsChanged;
        if (!mineChanged) {
            if (theirsChanged) {
                o.theirs.append(v);
                keepStored(v);   // what the writer set may be the value it began from
            }
        } else if (!theirsChanged) {
            o.written.append(v);
        } else if (mine != theirs) {
            o.both.append(v);
        } else if (policy == GuardPolicy::Refuse) {
            // Changed elsewhere, to what this side holds: left as stored by
            // a set that writes only some values, or set to the same. A
            // refusing writer refuses over any change elsewhere.
            o.theirs.append(v);
        }
    }
    const bool refused = policy == GuardPolicy::Refuse && anyTheirs;
    const bool asked = policy == GuardPolicy::Ask && !o.both.isEmpty();
    if (refused || asked || (mergeFirst && !o.theirs.isEmpty()))
        throw RecordChangedElsewhere(o);
    if (policy == GuardPolicy::TheirsWin)
        for (const GuardedValue &v : std::as_const(o.both))
            keepStored(v);
    return o;
}

QList<GuardedValue> GuardedEdit::storedOtherwise(const gwdb::Table &table,
                                                 QHash<int, QByteArray> &storedMemos) const
{
    for (auto m = m_memos.cbegin(); m != m_memos.cend(); ++m)
        storedMemos.insert(m.key(), table.memo(m.key()));
    QList<GuardedValue> changed;
    for (const GuardedValue &v : m_values) {
        for (const int i : v.fields) {
            if (valueIn(table, m_image, i, &m_memos) != valueIn(table, table.record(), i, &storedMemos)) {
                changed.append(v);
                break;
            }
        }
    }
    return changed;
}

void GuardedEdit::checkAhead(gwdb::Table &table, const std::function<void()> &set,
                             const DeletedReason &deletedReason) const
{
    if (!isSet())
        return;
    table.editRecord(m_recno, [&] {
        checkSameRecord(table, deletedReason);
        QHash<int, QByteArray> storedMemos;
        if (storedOtherwise(table, storedMemos).isEmpty())
            return;   // what set writes is the write: nothing to compare it with
        apply(table, set, GuardPolicy::Ask, true, deletedReason);
        table.cancel();   // the write comes later, in its place in the batch
    });
}

void GuardedEdit::checkUnchanged(const gwdb::Table &table, const DeletedReason &deletedReason) const
{
    if (!isSet())
        return;
    checkSameRecord(table, deletedReason);
    GuardOutcome o;
    o.theirs = storedOtherwise(table, o.storedMemos);
    if (o.theirs.isEmpty())
        return;
    o.base = m_image;
    o.stored = table.record();
    o.mine = m_image;
    throw RecordChangedElsewhere(o);
}

void GuardedEdit::writeOwnChange(gwdb::Table &table, const std::function<void()> &change)
{
    if (!isSet())
        return;
    QByteArray before;
    QByteArray after;
    QHash<int, QByteArray> memos;
    table.editRecord(m_recno, [&] {
        checkSameRecord(table);
        before = table.record();
        change();
        after = table.record();
        for (auto m = m_memos.cbegin(); m != m_memos.cend(); ++m)
            if (bytesOf(table.field(m.key()), before) != bytesOf(table.field(m.key()), after))
                memos.insert(m.key(), table.memo(m.key()));
    });
    if (before.size() != after.size() || m_image.size() != after.size())
        return;
    for (qsizetype i = 0; i < after.size(); ++i)
        if (before.at(i) != after.at(i))
            m_image[i] = after.at(i);
    m_memos.insert(memos);
}

void GuardedEdit::rebase(const GuardOutcome &outcome)
{
    if (!isSet() || outcome.stored.size() != m_image.size())
        return;
    m_image = outcome.stored;
    m_memos.insert(outcome.storedMemos);
}

void RequireRecordEdit(const gwdb::Table &table, quint32 recno)
{
    if (table.isRecordLocked(recno))
        return;
    std::fprintf(stderr, "guarded edit: record %u of %s written outside Table::editRecord\n", unsigned(recno),
                 qPrintable(table.path()));
    std::abort();
}

} // namespace gw
