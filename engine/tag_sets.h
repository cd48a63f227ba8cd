#pragma once
// Record sets answered through the tags: the records that can meet a
// condition, taken from the tags of a compound index instead of a walk over
// every record.
//
// A plan holds the terms of a condition that a tag answers:
//   field = "text"   (the xBase prefix rule: keys that begin with the text),
//   field == "text", field < <= > >= "text" on a tag whose key is the field
//   or begins with it; the same operators against a number on a tag whose
//   key is a numeric field (either side), a logical field alone or negated;
//   .AND. of terms (the narrowest term is used) and .OR. of terms (the union;
//   every side must be answerable).
// A tag with the condition !DELETED() serves every term; a tag with
// !EMPTY(field) only terms that no empty value of the field can meet; other
// conditional tags are not used. Descending tags serve like ascending ones.
//
// The set is a superset of the matching records: the caller reads those
// records and tests the whole condition on each, so the result equals the
// walk's. No set is given (the caller walks) when the plan is empty, when
// deleted records are shown (tags never hold them), when the index is not in
// step with its table (stale, left marked, a writer between its record and
// its keys), or when the set would cover so much of the table that the walk
// reads less.

#include "engine/index.h"

#include <memory>
#include <vector>

namespace gwdb {

struct ExprSchema;
namespace detail { struct AstNode; }

class TagPlan {
public:
    TagPlan() = default;
    // Plans a logical condition over the tags of `index`.
    static TagPlan make(const detail::AstNode *condition, const CompoundIndex &index,
                        const ExprSchema &schema);

    bool isNull() const { return !m_root; }

    // Fills `out` with the candidate record numbers (ascending, distinct)
    // and returns true; false when the caller must walk the records.
    // `records` is the table's record count.
    bool collect(const CompoundIndex &index, quint32 records, std::vector<quint32> &out) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_root;
};

} // namespace gwdb
