/*
 * Lets an edit that began from a copy of a record be stored later without undoing what another
 * workstation stored meanwhile. begin() notes the record's bytes, its memo texts and the values to
 * compare. write() opens the record again, checks that it is still the same one, has the caller
 * set its values and compares three states: noted, stored and set. The policy in the options then
 * decides whether the result is stored or left unwritten, and the outcome's lists say which side
 * changed what. rebase() and writeOwnChange() move the note forward, so that a later write
 * compares against the right base.
 */
#include "data/guarded_edit.h"

#include "data/guarded_edit_texts.h"
#include "engine/table.h"

#include <algorithm>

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

} // namespace

QByteArray GuardOutcome::merged() const
{
    // Only the bytes of the values this side changed: the written ones,
    // those changed on both sides, and what follows from them.
    QByteArray image = stored;
    // The spans noted by begin() are used, so no table is needed here. For a value in both, mine
    // is taken even when TheirsWin left the other side's in the file.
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
    // Values may share a caption, as the two home address fields of a desk customer do, and are
    // then named once; a value without a caption is left out.
    for (const GuardedValue &v : values)
        if (!v.caption.isEmpty() && !names.contains(v.caption))
            names.append(v.caption);
    return names;
}

RecordChangedElsewhere::RecordChangedElsewhere() : UserError(guardtext::ChangedElsewhere()) {}

RecordChangedElsewhere::RecordChangedElsewhere(GuardOutcome outcome, GuardKind kind)
    : UserError(guardtext::ChangedElsewhere()),
      m_outcome(std::make_shared<const GuardOutcome>(std::move(outcome))),
      m_kind(kind)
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

QString GuardResult::message() const
{
    // The text follows kind, not wrote: a merge-first result is Merged with nothing stored and has
    // no message, so a caller must look at wrote as well.
    switch (kind) {
    case GuardKind::Gone:
        return guardtext::GoneMessage(gone);
    case GuardKind::Asked:
    case GuardKind::Refused:
        return guardtext::ChangedElsewhere();
    case GuardKind::Written:
    case GuardKind::Merged:
        break;
    }
    return {};
}

void RaiseUnwritten(const GuardResult &result)
{
    // Goes by wrote, so a merge-first result, whose kind is Merged, is raised too.
    if (result.wrote)
        return;
    if (result.kind == GuardKind::Gone)
        throw RecordGoneElsewhere(result.gone);
    throw RecordChangedElsewhere(result.outcome, result.kind);
}

// --- the note -------------------------------------------------------------------

QList<GuardedValue> GuardedEdit::everyField(const gwdb::Table &table, const QStringList &derived)
{
    QList<GuardedValue> values;
    QHash<QString, int> at;
    for (int i = 0; i < table.fieldCount(); ++i) {
        const gwdb::Field &f = table.field(i);
        const QString &name = f.name;
        // A logical field named like an earlier field plus X joins that field's value: A at index
        // 3 and AX at index 7 become one value {3, 7}, so a change to either is a change to both.
        // If no such field came earlier, it gets a value of its own.
        if (f.type == 'L' && name.endsWith(QLatin1Char('X'))) {
            const auto date = at.constFind(name.chopped(1));
            if (date != at.cend()) {
                values[*date].fields.append(i);
                continue;
            }
        }
        at.insert(name, int(values.size()));
        GuardedValue v({i}, {}, derived.contains(name, Qt::CaseInsensitive));
        values.append(v);
    }
    return values;
}

// --- the note -------------------------------------------------------------------

void GuardedEdit::begin(const gwdb::Table &table, quint32 recno, int keyField, QList<GuardedValue> values)
{
    QByteArray image;
    // A failed read becomes an empty image, for which the other begin() leaves the note cleared.
    if (recno == 0 || !table.readRecord(recno, image))
        image.clear();
    begin(table, recno, image, keyField, std::move(values));
}

void GuardedEdit::begin(const gwdb::Table &table, quint32 recno, const QByteArray &image, int keyField,
                        QList<GuardedValue> values)
{
    clear();
    // The former note is already dropped here, so a deleted record leaves no note rather than the
    // old one.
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
    // Needs m_image and m_values in place. The texts are kept with the note because
    // compareAndSet() takes the base text of a memo from m_memos, not from the image.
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

QByteArray GuardedEdit::normalised(const gwdb::Table &table, int field, QByteArrayView bytes)
{
    const gwdb::Field &f = table.field(field);
    QByteArray v = bytes.toByteArray();
    switch (f.type) {
    case 'N':
    case 'F': {
        v = v.trimmed();
        if (v.isEmpty())
            return QByteArrayLiteral("0");
        bool ok = false;
        // Numbers are compared at the field's own decimals: with two, 1.5 and 1.50 both become
        // 1.50 and count as unchanged.
        const double n = v.toDouble(&ok);
        // A value that is no number (an overflow's stars) compares as it is.
        return ok ? QByteArray::number(n, 'f', f.decimals) : v;
    }
    case 'L':
        return QByteArrayView("TtYy").contains(v.isEmpty() ? ' ' : v.at(0)) ? QByteArrayLiteral("T")
                                                                           : QByteArrayLiteral("F");
    case 'D':
        v = v.trimmed();
        return v == "00000000" ? QByteArray() : v;
    case 'M': {
        // A memo as its editor writes it: one kind of line end, no
        // trailing blank lines or spaces.
        v.replace("\r\n", "\n");
        // Must follow the replacement of the pairs; the other way round, each pair would turn into
        // two line ends.
        v.replace('\r', '\n');
        qsizetype end = v.size();
        while (end > 0 && (v.at(end - 1) == ' ' || v.at(end - 1) == '\n' || v.at(end - 1) == '\t'))
            --end;
        v.truncate(end);
        return v;
    }
    default: {
        // Text: trailing blanks are padding; a text of blanks and mask
        // punctuation only is what an untouched masked box writes for blank.
        qsizetype end = v.size();
        while (end > 0 && v.at(end - 1) == ' ')
            --end;
        v.truncate(end);
        // An untouched phone mask of blanks and dashes compares as blank, while 02-555 keeps its
        // dash. Leading blanks count, so a code padded on the left differs from the same code
        // unpadded.
        const bool onlyMask = std::all_of(v.cbegin(), v.cend(), [](char c) {
            return c == ' ' || c == '.' || c == '-' || c == ':' || c == '/';
        });
        return onlyMask ? QByteArray() : v;
    }
    }
}

QByteArray GuardedEdit::valueIn(const gwdb::Table &table, const QByteArray &image, int field,
                                const QHash<int, QByteArray> *memos) const
{
    const gwdb::Field &f = table.field(field);
    if (f.type != 'M')
        return normalised(table, field, bytesOf(f, image));
    if (memos)
        return normalised(table, field, memos->value(field));
    return normalised(table, field, table.memoAt(field, image));
}

// --- the check under the lock ---------------------------------------------------

void GuardedEdit::checkSameRecord(const gwdb::Table &table, const Options &options) const
{
    const QByteArray &stored = table.record();
    // A record past the end, or one of another length: the file is not the
    // one the edit read.
    if (stored.isEmpty() || stored.size() != m_image.size())
        throw RecordGoneElsewhere(GoneReason::Replaced);
    if (stored.at(0) == '*')
        throw RecordGoneElsewhere(options.deletedReason ? options.deletedReason(table, stored) : GoneReason::Deleted);
    if (options.goneMark && options.goneMark(table, stored))
        throw RecordGoneElsewhere(GoneReason::Deleted);
    // The key is compared byte for byte, not normalised. A key field of -1 skips the test, as the
    // desk customer notes do, whose save settles a changed code itself.
    if (m_keyField >= 0) {
        const gwdb::Field &f = table.field(m_keyField);
        if (bytesOf(f, stored) != bytesOf(f, m_image))
            throw RecordGoneElsewhere(GoneReason::Rekeyed);
    }
}

GuardResult GuardedEdit::write(gwdb::Table &table, const std::function<void()> &set, const Options &options) const
{
    if (!isSet())
        throw GuardMisuse("guarded write without a note of the record it began from");
    GuardResult result;
    try {
        table.editRecord(m_recno, [&] {
            // Runs before the record is checked, so also for a deleted or re-keyed one; the desk
            // save relies on this to write its entry even when the customer is gone.
            if (options.first)
                options.first();
            result = compareAndSet(table, set, options);
            // A record that would be stored as it is, or one not to be
            // written: nothing goes to the file.
            if (!result.wrote || table.record() == result.outcome.stored)
                table.cancel();
        });
    } catch (const RecordGoneElsewhere &gone) {
        // Only a gone record is turned into a result, with an empty outcome; other exceptions pass
        // on to the caller.
        result = GuardResult{};
        result.kind = GuardKind::Gone;
        result.gone = gone.reason();
    }
    return result;
}

GuardResult GuardedEdit::compareAndSet(gwdb::Table &table, const std::function<void()> &set,
                                       const Options &options) const
{
    checkSameRecord(table, options);
    GuardResult result;
    GuardOutcome &o = result.outcome;
    o.base = m_image;
    // Bytes and memo texts are taken before set() changes the current record; afterwards the other
    // side's values could not be told from this side's.
    o.stored = table.record();
    for (auto m = m_memos.cbegin(); m != m_memos.cend(); ++m)
        o.storedMemos.insert(m.key(), table.memo(m.key()));

    set();
    o.mine = table.record();

    auto value = [&](const GuardedValue &v, const QByteArray &image, const QHash<int, QByteArray> *memos) {
        QByteArray all;
        // The zero byte keeps joined fields apart: without it, AB with C and A with BC would
        // compare as equal.
        for (const int i : v.fields)
            all += valueIn(table, image, i, memos) + '\0';
        return all;
    };
    // A value left as it was is written back as stored, bytes and all.
    auto keepStored = [&](const GuardedValue &v) {
        for (const int i : v.fields)
            table.setRaw(i, bytesOf(table.field(i), o.stored));
    };
    const GuardPolicy policy = options.policy;
    bool anyTheirs = false;
    for (const GuardedValue &v : m_values) {
        if (v.derived)
            continue;   // made again from the merged values
        const QByteArray base = value(v, o.base, &m_memos);
        const QByteArray theirs = value(v, o.stored, &o.storedMemos);
        const QByteArray mine = value(v, o.mine, nullptr);
        const bool mineChanged = mine != base;
        const bool theirsChanged = theirs != base;
        anyTheirs = anyTheirs || theirsChanged;
        // With A noted: stored B and set A keeps B; stored A and set C writes C; stored B and set
        // C is a conflict; stored B and set B keeps the stored bytes.
        if (!mineChanged) {
            if (theirsChanged)
                o.theirs.append(v);
            // set() may have put its old copy over a newer value, so the stored bytes must go back
            // even though this side changed nothing.
            keepStored(v);
        } else if (!theirsChanged) {
            o.written.append(v);
        } else if (mine != theirs) {
            o.both.append(v);
        } else {
            // Both changed it alike: the stored bytes stand. A refusing
            // writer refuses over any change elsewhere.
            keepStored(v);
            if (policy == GuardPolicy::Refuse)
                o.theirs.append(v);
        }
    }
    // Derived values go with what this side wrote in a merged entry.
    for (const GuardedValue &v : m_values)
        if (v.derived)
            o.written.append(v);
    // One value changed elsewhere refuses the whole write, even if this side never touched it;
    // changes to derived values do not count. With wrote still false, write() cancels the edit.
    if (policy == GuardPolicy::Refuse && anyTheirs) {
        result.kind = GuardKind::Refused;
        return result;
    }
    if (policy == GuardPolicy::Ask && !o.both.isEmpty()) {
        result.kind = GuardKind::Asked;
        return result;
    }
    result.kind = anyTheirs ? GuardKind::Merged : GuardKind::Written;
    // Only values changed elsewhere and left alone here hold the write back; conflicts alone do
    // not.
    if (options.mergeFirst && !o.theirs.isEmpty())
        return result;   // the writer writes again from the merged record
    // The conflicts stay listed in both, so the caller can still name the fields whose typed
    // values were not stored.
    if (policy == GuardPolicy::TheirsWin)
        for (const GuardedValue &v : std::as_const(o.both))
            keepStored(v);
    // Runs once the record holds the merged values, so what it computes matches what is stored.
    // The written list it gets includes the derived values even when this side changed nothing.
    if (options.derive)
        options.derive(o);
    // Marked last, so a deletion passes the same checks and policy as a change.
    if (options.remove)
        table.markDeleted();
    result.wrote = true;
    return result;
}

GuardResult GuardedEdit::writeOwnChange(gwdb::Table &table, const std::function<void()> &change)
{
    if (!isSet())
        throw GuardMisuse("guarded write without a note of the record it began from");
    QByteArray before;
    QByteArray after;
    QHash<int, QByteArray> memos;
    GuardResult result;
    try {
        table.editRecord(m_recno, [&] {
            // Only the record's identity is checked; values changed elsewhere do not stop this
            // write.
            checkSameRecord(table, {});
            before = table.record();
            change();
            after = table.record();
            for (auto m = m_memos.cbegin(); m != m_memos.cend(); ++m)
                if (bytesOf(table.field(m.key()), before) != bytesOf(table.field(m.key()), after))
                    memos.insert(m.key(), table.memo(m.key()));
        });
    } catch (const RecordGoneElsewhere &gone) {
        result.kind = GuardKind::Gone;
        result.gone = gone.reason();
        return result;
    }
    result.wrote = true;
    if (before.size() != after.size() || m_image.size() != after.size())
        return result;
    // Only the bytes this change altered enter the note. If another workstation stored a new name
    // and this change sets a flag, the note gets the flag but keeps the old name, so a later
    // write() still sees the name as changed elsewhere.
    for (qsizetype i = 0; i < after.size(); ++i)
        if (before.at(i) != after.at(i))
            m_image[i] = after.at(i);
    m_memos.insert(memos);
    return result;
}

void GuardedEdit::rebase(const GuardOutcome &outcome)
{
    if (!isSet() || outcome.stored.size() != m_image.size())
        return;
    // The stored record becomes the base. With A noted, B stored and C typed, the first write
    // finds a conflict; after this, B is the base and C is simply this side's change.
    m_image = outcome.stored;
    m_memos.insert(outcome.storedMemos);
}

} // namespace gw
