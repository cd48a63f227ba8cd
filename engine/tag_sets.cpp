#include "engine/tag_sets.h"

#include "engine/engine_error.h"
#include "engine/engine_settings.h"
#include "engine/expr.h"
#include "engine/expr_ast.h"

#include <algorithm>

namespace gwdb {

using detail::AstKind;
using detail::AstNode;
using detail::BinaryOp;

struct TagPlan::Node {
    enum Kind { Range, Empty, And, Or };
    Kind kind = Empty;
    KeyRange range;
    std::vector<std::shared_ptr<const Node>> parts;
};

namespace {

using NodePtr = std::shared_ptr<const TagPlan::Node>;

// A candidate set that covers more than this share of the table (and more
// than a few blocks of records) is left to the walk, which reads the
// records in large blocks.
constexpr qint64 kWorthDivisor = 4;
constexpr qint64 kAlwaysWorth = 1024;

NodePtr rangeNode(int order, KeyEdge low, KeyEdge high)
{
    auto n = std::make_shared<TagPlan::Node>();
    n->kind = TagPlan::Node::Range;
    n->range = {order, std::move(low), std::move(high)};
    return n;
}

NodePtr emptyNode()
{
    return std::make_shared<TagPlan::Node>();
}

KeyEdge open() { return {}; }
KeyEdge before(const QByteArray &key) { return {KeyEdge::BeforeKey, key}; }
KeyEdge after(const QByteArray &key) { return {KeyEdge::AfterPrefix, key}; }

bool isEmptyChar(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

// Can no empty value of the field meet `field op value`? (Tags with the
// condition !EMPTY(field) hold only filled values.)
bool excludesEmpty(BinaryOp op, const QByteArray &value)
{
    switch (op) {
    case BinaryOp::Equal:
    case BinaryOp::ExactEqual:
        return std::any_of(value.begin(), value.end(), [](char c) { return !isEmptyChar(c); });
    case BinaryOp::Greater:
    case BinaryOp::GreaterEqual:
        return !value.isEmpty() && uchar(value[0]) > uchar(' ');
    default:
        return false;
    }
}

// Entries of a text tag whose key begins with a field `width` bytes wide,
// meeting `field op value` under the xBase text rule (the field cut to the
// value's length; a field shorter than the value compares as its whole
// bytes, then as less).
NodePtr textRange(int order, int width, BinaryOp op, const QByteArray &value)
{
    const bool fits = value.size() <= width;
    const QByteArray cut = value.left(width);
    switch (op) {
    case BinaryOp::Equal:
        return fits ? rangeNode(order, before(value), after(value)) : emptyNode();
    case BinaryOp::ExactEqual:
        return value.size() == width ? rangeNode(order, before(value), after(value)) : emptyNode();
    case BinaryOp::Less:
        return fits ? rangeNode(order, open(), before(value)) : rangeNode(order, open(), after(cut));
    case BinaryOp::LessEqual:
        return rangeNode(order, open(), after(cut));
    case BinaryOp::Greater:
        return rangeNode(order, after(cut), open());
    case BinaryOp::GreaterEqual:
        return fits ? rangeNode(order, before(value), open()) : rangeNode(order, after(cut), open());
    default:
        return nullptr;
    }
}

// Entries of a tag whose keys are single values (numbers, logicals).
NodePtr valueRange(int order, BinaryOp op, const QByteArray &key)
{
    switch (op) {
    case BinaryOp::Equal:
    case BinaryOp::ExactEqual:
        return rangeNode(order, before(key), after(key));
    case BinaryOp::Less:
        return rangeNode(order, open(), before(key));
    case BinaryOp::LessEqual:
        return rangeNode(order, open(), after(key));
    case BinaryOp::Greater:
        return rangeNode(order, after(key), open());
    case BinaryOp::GreaterEqual:
        return rangeNode(order, before(key), open());
    default:
        return nullptr;
    }
}

BinaryOp mirrored(BinaryOp op)
{
    switch (op) {
    case BinaryOp::Less: return BinaryOp::Greater;
    case BinaryOp::LessEqual: return BinaryOp::GreaterEqual;
    case BinaryOp::Greater: return BinaryOp::Less;
    case BinaryOp::GreaterEqual: return BinaryOp::LessEqual;
    default: return op;
    }
}

bool numberLiteral(const AstNode &n, double &out)
{
    if (n.kind == AstKind::Number) {
        out = n.number;
        return true;
    }
    if (n.kind == AstKind::Negate && n.args.at(0)->kind == AstKind::Number) {
        out = -n.args[0]->number;
        return true;
    }
    return false;
}

struct Planner {
    const CompoundIndex &index;
    const ExprSchema &schema;

    // The first tag whose key is (or begins with) field `f` and whose
    // condition the term implies.
    int tagFor(int f, bool wholeKey, KeyType type, bool termExcludesEmpty) const
    {
        for (int order = 1; order <= index.tagCount(); ++order) {
            const TagShape &s = index.shape(order);
            if (s.field != f || (wholeKey && !s.wholeKey) || index.keyType(order) != type)
                continue;
            if (s.condition == TagShape::Condition::Other)
                continue;
            if (s.condition == TagShape::Condition::NotEmptyField && !termExcludesEmpty)
                continue;
            if (type == KeyType::Text && s.fieldWidth > CompoundIndex::kMaxKeyLength)
                continue;
            return order;
        }
        return 0;
    }

    int fieldOf(const AstNode &n) const
    {
        return n.kind == AstKind::Field ? schema.indexOf(n.name) : -1;
    }

    NodePtr logicalField(const AstNode &n, bool value) const
    {
        const int f = fieldOf(n);
        if (f < 0 || schema.fields[f].type != 'L')
            return nullptr;
        const int order = tagFor(f, true, KeyType::Logical, false);
        return order ? valueRange(order, BinaryOp::Equal, QByteArray(1, value ? 'T' : 'F')) : nullptr;
    }

    NodePtr compare(const AstNode &n) const
    {
        const AstNode &l = *n.args.at(0);
        const AstNode &r = *n.args.at(1);
        BinaryOp op = n.op;
        const int lf = fieldOf(l);
        // Text: the field on the left (the rule reads the right side as the prefix).
        if (lf >= 0 && r.kind == AstKind::Text && schema.fields[lf].type == 'C') {
            const int order = tagFor(lf, false, KeyType::Text, excludesEmpty(op, r.text));
            return order ? textRange(order, schema.fields[lf].width, op, r.text) : nullptr;
        }
        // Numbers: the field on either side.
        double number = 0;
        int f = lf;
        if (f >= 0 && numberLiteral(r, number)) {
        } else if ((f = fieldOf(r)) >= 0 && numberLiteral(l, number)) {
            op = mirrored(op);
        } else {
            f = -1;
        }
        if (f >= 0 && (schema.fields[f].type == 'N' || schema.fields[f].type == 'F')) {
            const int order = tagFor(f, true, KeyType::Number, false);
            return order ? valueRange(order, op, CompoundIndex::encodeNumberKey(number)) : nullptr;
        }
        if (lf >= 0 && r.kind == AstKind::Logical
            && (op == BinaryOp::Equal || op == BinaryOp::ExactEqual))
            return logicalField(l, r.logical);
        return nullptr;
    }

    NodePtr plan(const AstNode &n) const
    {
        switch (n.kind) {
        case AstKind::Field:
            return logicalField(n, true);
        case AstKind::Not:
            return n.args.at(0)->kind == AstKind::Field ? logicalField(*n.args[0], false) : nullptr;
        case AstKind::Binary:
            break;
        default:
            return nullptr;
        }
        switch (n.op) {
        case BinaryOp::And:
        case BinaryOp::Or: {
            NodePtr a = plan(*n.args.at(0));
            NodePtr b = plan(*n.args.at(1));
            if (n.op == BinaryOp::And && (!a || !b))
                return a ? a : b;   // one side narrows; the other is tested on the records
            if (!a || !b)
                return nullptr;     // .OR. with a side no tag answers: every record may meet it
            auto node = std::make_shared<TagPlan::Node>();
            node->kind = n.op == BinaryOp::And ? TagPlan::Node::And : TagPlan::Node::Or;
            node->parts = {a, b};
            return node;
        }
        case BinaryOp::Equal:
        case BinaryOp::ExactEqual:
        case BinaryOp::Less:
        case BinaryOp::LessEqual:
        case BinaryOp::Greater:
        case BinaryOp::GreaterEqual:
            return compare(n);
        default:
            return nullptr;
        }
    }
};

// Upper bound of the records a node can give.
qint64 estimate(const TagPlan::Node &n, const TagReader &reader)
{
    switch (n.kind) {
    case TagPlan::Node::Empty:
        return 0;
    case TagPlan::Node::Range:
        return reader.count(n.range);
    case TagPlan::Node::And: {
        qint64 best = -1;
        for (const NodePtr &p : n.parts) {
            const qint64 e = estimate(*p, reader);
            best = best < 0 ? e : std::min(best, e);
        }
        return std::max<qint64>(best, 0);
    }
    case TagPlan::Node::Or: {
        qint64 sum = 0;
        for (const NodePtr &p : n.parts)
            sum += estimate(*p, reader);
        return sum;
    }
    }
    return 0;
}

// Candidates of a node, unsorted and possibly repeated. An .AND. takes its
// narrowest side only: the whole condition is tested on every record anyway.
void gather(const TagPlan::Node &n, const TagReader &reader, std::vector<quint32> &out)
{
    switch (n.kind) {
    case TagPlan::Node::Empty:
        return;
    case TagPlan::Node::Range:
        reader.records(n.range, out);
        return;
    case TagPlan::Node::And: {
        const TagPlan::Node *best = nullptr;
        qint64 bestCount = 0;
        for (const NodePtr &p : n.parts) {
            const qint64 e = estimate(*p, reader);
            if (!best || e < bestCount) {
                best = p.get();
                bestCount = e;
            }
        }
        if (best)
            gather(*best, reader, out);
        return;
    }
    case TagPlan::Node::Or:
        for (const NodePtr &p : n.parts)
            gather(*p, reader, out);
        return;
    }
}

} // namespace

TagPlan TagPlan::make(const AstNode *condition, const CompoundIndex &index, const ExprSchema &schema)
{
    TagPlan plan;
    if (condition)
        plan.m_root = Planner{index, schema}.plan(*condition);
    return plan;
}

bool TagPlan::collect(const CompoundIndex &index, quint32 records, std::vector<quint32> &out) const
{
    out.clear();
    if (!m_root || !EngineSettings::deletedInvisible())
        return false;
    bool worth = false;
    try {
        const bool inStep = index.readInStep([&](const TagReader &reader) {
            out.clear();
            const qint64 e = estimate(*m_root, reader);
            worth = e <= kAlwaysWorth || e * kWorthDivisor <= qint64(records);
            if (worth)
                gather(*m_root, reader, out);
        });
        if (!inStep || !worth)
            return false;
    } catch (const EngineError &e) {
        // A damaged index is reported by the moves that need its order; a
        // filter can still be answered by the walk.
        if (e.kind() != ErrorKind::IndexError)
            throw;
        return false;
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return true;
}

} // namespace gwdb
