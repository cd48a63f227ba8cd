// Compiling a syntax tree into an evaluable program, and evaluating it.
//
// Each node of the program returns its value through one of three virtual
// calls (text, number, logical); text values are views (TextRef) into the
// record image, a literal, or the node's own scratch buffer, so that a scan
// allocates nothing per record except for memo reads.

#include "engine/expr.h"

#include "engine/condition.h"
#include "engine/expr_ast.h"
#include "engine/expr_error.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace gwdb {

// Returns the first match, ignoring case, or -1. The position matters beyond the lookup: the
// compiler passes it to memo nodes as the field index for the memo reader.
int ExprSchema::indexOf(QByteArrayView name) const
{
    for (int i = 0; i < fields.size(); ++i) {
        const QByteArray &f = fields[i].name;
        if (f.size() == name.size() && f.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

namespace detail {

namespace {

// A view that owns nothing. It lasts only as long as the record image or literal behind it, or
// until the node that produced it is evaluated again. The default is an empty text with a non-null
// pointer.
struct TextRef {
    const char *p = "";
    qsizetype n = 0;
};

// Tells whether a byte opens a two-byte character; the byte after it then belongs to the same
// character, even if it looks like ASCII.
inline bool isLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Compares left cut to the right text's length with the right text.
inline int comparePrefix(TextRef l, TextRef r)
{
    // The two sides are not interchangeable. "SEOUL CITY" against "SEOUL" gives 0, since only five
    // bytes are compared, but "SEO" against "SEOUL" gives -1. An empty right text therefore equals
    // any left text.
    const qsizetype n = std::min(l.n, r.n);
    if (n > 0) {
        const int c = std::memcmp(l.p, r.p, size_t(n));
        if (c != 0)
            return c;
    }
    return l.n >= r.n ? 0 : -1;
}

// True when `needle` occurs in `hay` on whole characters.
bool containsWhole(TextRef needle, TextRef hay)
{
    // An empty needle is found in any text, and the return here also protects the read of
    // needle.p[0] below.
    if (needle.n == 0)
        return true;
    if (needle.n > hay.n)
        return false;
    // Does the needle end inside a character (a trailing lone lead byte)?
    bool needleBroken = false;
    // Walks the needle by whole characters, because a trail byte can itself lie in the lead range
    // and looking at the last byte alone would not settle the question.
    for (qsizetype i = 0; i < needle.n;) {
        if (isLead(uchar(needle.p[i]))) {
            if (i + 1 >= needle.n) {
                needleBroken = true;
                break;
            }
            i += 2;
        } else {
            ++i;
        }
    }
    const char first = needle.p[0];
    for (qsizetype i = 0; i + needle.n <= hay.n;) {
        // A needle that ends in a lone lead byte may match only at the very end of hay. Anywhere
        // else that byte would be the first half of a complete character, and the match would cut
        // it in two.
        if (hay.p[i] == first && std::memcmp(hay.p + i, needle.p, size_t(needle.n)) == 0
            && (!needleBroken || i + needle.n == hay.n))
            return true;
        // Stepping over whole characters stops a match from starting on a trail byte. Searching
        // for 0x41 in the bytes B0 41 jumps from 0 to 2 and finds nothing, although 0x41 is there.
        i += (isLead(uchar(hay.p[i])) && i + 1 < hay.n) ? 2 : 1;
    }
    return false;
}

// Parses the ASCII number of an N field; blanks or junk give 0.
double parseNumber(const char *p, qsizetype n)
{
    // Works on a bounded view because a field in a record has no closing NUL. "  -12.5" skips two
    // blanks, notes the sign, collects 12 and adds 0.5, giving -12.5. Reading stops at the first
    // character that does not fit, so "12A" gives 12.
    qsizetype i = 0;
    while (i < n && p[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (p[i] == '-' || p[i] == '+')) {
        negative = p[i] == '-';
        ++i;
    }
    double whole = 0;
    bool any = false;
    while (i < n && p[i] >= '0' && p[i] <= '9') {
        whole = whole * 10 + (p[i] - '0');
        ++i;
        any = true;
    }
    if (i < n && p[i] == '.') {
        ++i;
        double scale = 0.1;
        while (i < n && p[i] >= '0' && p[i] <= '9') {
            whole += (p[i] - '0') * scale;
            scale /= 10;
            ++i;
            any = true;
        }
    }
    // A lone sign or point has no digits and counts as 0.
    if (!any)
        return 0;
    return negative ? -whole : whole;
}

// STR(): right-aligned in `width` characters with `decimals` decimals,
// rounded half away from zero; a value that does not fit gives asterisks.
qsizetype formatStr(double value, int width, int decimals, char *out, qsizetype cap)
{
    // Keeps the output inside the caller's buffer, and a width below 1 becomes 1. No NUL is
    // written, so callers must use the returned length.
    width = std::clamp(width, 1, int(cap) - 1);
    decimals = std::clamp(decimals, 0, 15);
    const double scale = std::pow(10.0, decimals);
    // Rounding is done on the magnitude before printing, since printf alone may round a tie to
    // even: 2.5 with no decimals becomes 3, and -2.5 becomes -3.
    double rounded = std::round(std::fabs(value) * scale) / scale;
    if (value < 0)
        rounded = -rounded;
    // -0.4 without decimals rounds to minus zero, which would print as "-0"; the comparison is
    // true for it as well.
    if (rounded == 0)
        rounded = 0;   // no "-0"
    char buf[128];
    const int len = std::snprintf(buf, sizeof buf, "%.*f", decimals, rounded);
    // snprintf returns the length the full text would need, even if buf cut it off, so a huge
    // value also lands here. 12345 in width 3 gives "***".
    if (len < 0 || len > width) {
        std::memset(out, '*', size_t(width));
        return width;
    }
    std::memset(out, ' ', size_t(width - len));
    std::memcpy(out + (width - len), buf, size_t(len));
    return width;
}

// Base of the evaluable tree. A node overrides the call that matches its type; the other calls
// return neutral defaults instead of failing, so the compiler has to check types beforehand.
// Evaluation is const, but some nodes write to mutable buffers, so one program must not be
// evaluated by two threads at the same time.
class Node {
public:
    explicit Node(ExprType t) : type(t) {}
    virtual ~Node() = default;
    virtual TextRef text(const RecordImage &) const { return {}; }
    virtual double number(const RecordImage &) const { return 0; }
    virtual bool logical(const RecordImage &) const { return false; }
    ExprType type;
    int width = -1;   // fixed text width, or -1
    const char *constText = nullptr;   // set by text literals
};

using NodePtr = std::unique_ptr<Node>;

// A field that would reach past the end of the image gives an empty view, which then reads as
// empty text or as the number 0.
inline TextRef fieldView(const RecordImage &r, int offset, int width)
{
    if (offset + width > r.bytes.size())
        return {};
    return {r.bytes.data() + offset, width};
}

class FieldTextNode : public Node {
public:
    FieldTextNode(int offset, int w) : Node(ExprType::Text), m_offset(offset) { width = w; }
    TextRef text(const RecordImage &r) const override { return fieldView(r, m_offset, width); }
private:
    int m_offset;
};

// The record holds only a reference to the memo text, so the reader attached to the image fetches
// the content. Without a reader the text is empty. The fixed width stays -1, because m_width is
// the size of the reference and says nothing about the length of the text. A later evaluation
// replaces m_scratch and ends earlier views.
class FieldMemoNode : public Node {
public:
    FieldMemoNode(int index, int offset, int w)
        : Node(ExprType::Text), m_index(index), m_offset(offset), m_width(w) {}
    TextRef text(const RecordImage &r) const override
    {
        if (!r.memo)
            return {};
        const TextRef ptr = fieldView(r, m_offset, m_width);
        m_scratch = r.memo->readMemo(m_index, QByteArrayView(ptr.p, ptr.n));
        return {m_scratch.constData(), m_scratch.size()};
    }
private:
    int m_index, m_offset, m_width;
    mutable QByteArray m_scratch;
};

class FieldNumberNode : public Node {
public:
    FieldNumberNode(int offset, int w) : Node(ExprType::Number), m_offset(offset), m_width(w) {}
    double number(const RecordImage &r) const override
    {
        const TextRef v = fieldView(r, m_offset, m_width);
        return parseNumber(v.p, v.n);
    }
private:
    int m_offset, m_width;
};

class FieldLogicalNode : public Node {
public:
    explicit FieldLogicalNode(int offset) : Node(ExprType::Logical), m_offset(offset) {}
    bool logical(const RecordImage &r) const override
    {
        if (m_offset >= r.bytes.size())
            return false;
        const char c = r.bytes[m_offset];
        // Any other byte, including the blank of an unset field, counts as false.
        return c == 'T' || c == 't' || c == 'Y' || c == 'y';
    }
private:
    int m_offset;
};

class TextLiteralNode : public Node {
public:
    explicit TextLiteralNode(QByteArray v) : Node(ExprType::Text), m_value(std::move(v))
    {
        width = int(m_value.size());
        // Stays valid for the life of the node, since m_value is not changed after construction.
        constText = m_value.constData();
    }
    TextRef text(const RecordImage &) const override { return {m_value.constData(), m_value.size()}; }
private:
    QByteArray m_value;
};

// The value is public so that StrNode and SubstrNode can recognize a constant argument and work
// out their fixed width while compiling.
class NumberLiteralNode : public Node {
public:
    explicit NumberLiteralNode(double v) : Node(ExprType::Number), value(v) {}
    double number(const RecordImage &) const override { return value; }
    double value;
};

class LogicalLiteralNode : public Node {
public:
    explicit LogicalLiteralNode(bool v) : Node(ExprType::Logical), m_value(v) {}
    bool logical(const RecordImage &) const override { return m_value; }
private:
    bool m_value;
};

// Reads the mark in byte 0 of the record, ahead of the first field. An empty image counts as not
// deleted.
class DeletedNode : public Node {
public:
    DeletedNode() : Node(ExprType::Logical) {}
    bool logical(const RecordImage &r) const override
    {
        return !r.bytes.isEmpty() && r.bytes[0] == '*';
    }
};

class NotNode : public Node {
public:
    explicit NotNode(NodePtr a) : Node(ExprType::Logical), m_a(std::move(a)) {}
    bool logical(const RecordImage &r) const override { return !m_a->logical(r); }
private:
    NodePtr m_a;
};

// The right side is evaluated only when the left is true, so a cheap test on the left can spare a
// memo read on the right.
class AndNode : public Node {
public:
    AndNode(NodePtr a, NodePtr b) : Node(ExprType::Logical), m_a(std::move(a)), m_b(std::move(b)) {}
    bool logical(const RecordImage &r) const override { return m_a->logical(r) && m_b->logical(r); }
private:
    NodePtr m_a, m_b;
};

// The right side is evaluated only when the left is false.
class OrNode : public Node {
public:
    OrNode(NodePtr a, NodePtr b) : Node(ExprType::Logical), m_a(std::move(a)), m_b(std::move(b)) {}
    bool logical(const RecordImage &r) const override { return m_a->logical(r) || m_b->logical(r); }
private:
    NodePtr m_a, m_b;
};

class ConcatNode : public Node {
public:
    ConcatNode(NodePtr a, NodePtr b) : Node(ExprType::Text), m_a(std::move(a)), m_b(std::move(b))
    {
        // The joined width is known only when both parts have one. Padding blanks are kept, so
        // fields of 5 and 3 bytes always give 8.
        if (m_a->width >= 0 && m_b->width >= 0)
            width = m_a->width + m_b->width;
    }
    TextRef text(const RecordImage &r) const override
    {
        const TextRef a = m_a->text(r);
        // The left text is copied before the right side is evaluated, so its view need not survive
        // that call. The string is kept between records to reuse its memory.
        m_scratch.assign(a.p, size_t(a.n));
        const TextRef b = m_b->text(r);
        m_scratch.append(b.p, size_t(b.n));
        return {m_scratch.data(), qsizetype(m_scratch.size())};
    }
private:
    NodePtr m_a, m_b;
    mutable std::string m_scratch;
};

class ArithNode : public Node {
public:
    ArithNode(BinaryOp op, NodePtr a, NodePtr b)
        : Node(ExprType::Number), m_op(op), m_a(std::move(a)), m_b(std::move(b)) {}
    double number(const RecordImage &r) const override
    {
        const double a = m_a->number(r), b = m_b->number(r);
        // Anything but Add means subtract here, because binary() lets no third operator through.
        return m_op == BinaryOp::Add ? a + b : a - b;
    }
private:
    BinaryOp m_op;
    NodePtr m_a, m_b;
};

class NegateNode : public Node {
public:
    explicit NegateNode(NodePtr a) : Node(ExprType::Number), m_a(std::move(a)) {}
    double number(const RecordImage &r) const override { return -m_a->number(r); }
private:
    NodePtr m_a;
};

class StrNode : public Node {
public:
    StrNode(NodePtr v, NodePtr w, NodePtr d)
        : Node(ExprType::Text), m_v(std::move(v)), m_w(std::move(w)), m_d(std::move(d))
    {
        // The cast of a missing width argument gives null, and width becomes -1 until the next
        // test sets it to 10. A literal width such as 8 is known now; a computed one can differ
        // from record to record and stays -1.
        auto *wl = dynamic_cast<NumberLiteralNode *>(m_w.get());
        width = wl ? std::clamp(int(wl->value), 1, 100) : -1;
        if (!m_w)
            width = 10;
    }
    TextRef text(const RecordImage &r) const override
    {
        // Missing arguments mean width 10 and no decimals. The returned view points into m_buf and
        // is overwritten by the next evaluation of this node.
        const int w = m_w ? int(m_w->number(r)) : 10;
        const int d = m_d ? int(m_d->number(r)) : 0;
        const qsizetype n = formatStr(m_v->number(r), w, d, m_buf, sizeof m_buf);
        return {m_buf, n};
    }
private:
    NodePtr m_v, m_w, m_d;
    mutable char m_buf[128];
};

class SubstrNode : public Node {
public:
    SubstrNode(NodePtr s, NodePtr start, NodePtr len)
        : Node(ExprType::Text), m_s(std::move(s)), m_start(std::move(start)), m_len(std::move(len))
    {
        // A fixed width needs literal start and length and a source of fixed width. SUBSTR(f, 8,
        // 5) on a 10-byte field gives min(5, 10 - 8 + 1) = 3, the same length that text() returns.
        auto *st = dynamic_cast<NumberLiteralNode *>(m_start.get());
        auto *ln = m_len ? dynamic_cast<NumberLiteralNode *>(m_len.get()) : nullptr;
        if (st && ln && m_s->width >= 0)
            width = int(std::clamp<double>(std::min<double>(ln->value, m_s->width - st->value + 1), 0,
                                           m_s->width));
    }
    TextRef text(const RecordImage &r) const override
    {
        const TextRef s = m_s->text(r);
        qsizetype start = qsizetype(m_start->number(r));
        // Positions count bytes from 1, and a start below 1 is treated as 1. A start past the end
        // gives empty text.
        if (start < 1)
            start = 1;
        if (start > s.n)
            return {};
        qsizetype len = s.n - (start - 1);
        // A negative length becomes 0, and a length past the end is cut to what is left.
        if (m_len)
            len = std::min<qsizetype>(len, std::max<qsizetype>(0, qsizetype(m_len->number(r))));
        // No copy is made: the result points into the source text and lasts no longer than that
        // does.
        return {s.p + (start - 1), len};
    }
private:
    NodePtr m_s, m_start, m_len;
};

// Defines emptiness by type: zero, false, or text of nothing but blanks, tabs, line ends and NULs.
// A blank number field reads as 0 and so is empty too, just like one that holds a stored 0.
class EmptyNode : public Node {
public:
    explicit EmptyNode(NodePtr a) : Node(ExprType::Logical), m_a(std::move(a)) {}
    bool logical(const RecordImage &r) const override
    {
        switch (m_a->type) {
        case ExprType::Number:
            return m_a->number(r) == 0;
        case ExprType::Logical:
            return !m_a->logical(r);
        case ExprType::Text: {
            const TextRef t = m_a->text(r);
            for (qsizetype i = 0; i < t.n; ++i) {
                const char c = t.p[i];
                if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0')
                    return false;
            }
            return true;
        }
        }
        return true;
    }
private:
    NodePtr m_a;
};

// Except for ExactEqual and Contains, the comparisons cut the left text to the length of the
// right. A field holding "KIM  " equals "KIM", and for the same reason it is not greater than
// "KIM". Swapping the operands can change the result.
class CompareTextNode : public Node {
public:
    CompareTextNode(BinaryOp op, NodePtr a, NodePtr b)
        : Node(ExprType::Logical), m_op(op), m_a(std::move(a)), m_b(std::move(b)) {}
    bool logical(const RecordImage &r) const override
    {
        const TextRef a = m_a->text(r);
        const TextRef b = m_b->text(r);
        switch (m_op) {
        case BinaryOp::ExactEqual:
            // Trailing blanks count here, so "KIM  " and "KIM" differ.
            return a.n == b.n && (a.n == 0 || std::memcmp(a.p, b.p, size_t(a.n)) == 0);
        // Asks whether the left text occurs in the right one, not the reverse.
        case BinaryOp::Contains: return containsWhole(a, b);
        case BinaryOp::Equal: return comparePrefix(a, b) == 0;
        case BinaryOp::NotEqual: return comparePrefix(a, b) != 0;
        case BinaryOp::Less: return comparePrefix(a, b) < 0;
        case BinaryOp::LessEqual: return comparePrefix(a, b) <= 0;
        case BinaryOp::Greater: return comparePrefix(a, b) > 0;
        case BinaryOp::GreaterEqual: return comparePrefix(a, b) >= 0;
        default: return false;
        }
    }
private:
    BinaryOp m_op;
    NodePtr m_a, m_b;
};

class CompareNumberNode : public Node {
public:
    CompareNumberNode(BinaryOp op, NodePtr a, NodePtr b)
        : Node(ExprType::Logical), m_op(op), m_a(std::move(a)), m_b(std::move(b)) {}
    bool logical(const RecordImage &r) const override
    {
        const double a = m_a->number(r), b = m_b->number(r);
        switch (m_op) {
        // Both equality operators mean the same for numbers; the difference between them exists
        // only for text.
        case BinaryOp::Equal: case BinaryOp::ExactEqual: return a == b;
        case BinaryOp::NotEqual: return a != b;
        case BinaryOp::Less: return a < b;
        case BinaryOp::LessEqual: return a <= b;
        case BinaryOp::Greater: return a > b;
        case BinaryOp::GreaterEqual: return a >= b;
        default: return false;
        }
    }
private:
    BinaryOp m_op;
    NodePtr m_a, m_b;
};

class CompareLogicalNode : public Node {
public:
    CompareLogicalNode(BinaryOp op, NodePtr a, NodePtr b)
        : Node(ExprType::Logical), m_op(op), m_a(std::move(a)), m_b(std::move(b)) {}
    bool logical(const RecordImage &r) const override
    {
        const bool eq = m_a->logical(r) == m_b->logical(r);
        // Only the two equality operators and NotEqual get past the compiler for logical values,
        // so everything except NotEqual is a test for equality.
        return m_op == BinaryOp::NotEqual ? !eq : eq;
    }
private:
    BinaryOp m_op;
    NodePtr m_a, m_b;
};

// Turns the syntax tree into nodes by recursion, operands first, so a parent can check the types
// of its finished children. Type errors therefore surface here and not during a scan. Nodes copy
// the offsets and widths they need, so the schema has to live only as long as the compiling.
// readsDeleted gathers over the whole tree.
struct Compiler {
    const ExprSchema &schema;
    bool readsDeleted = false;

    NodePtr compile(const AstNode &n)
    {
        switch (n.kind) {
        case AstKind::Field: return field(n.name);
        case AstKind::Text: return std::make_unique<TextLiteralNode>(n.text);
        case AstKind::Number: return std::make_unique<NumberLiteralNode>(n.number);
        case AstKind::Logical: return std::make_unique<LogicalLiteralNode>(n.logical);
        case AstKind::Call: return call(n);
        case AstKind::Not: {
            NodePtr a = compile(*n.args.at(0));
            expect(*a, ExprType::Logical);
            return std::make_unique<NotNode>(std::move(a));
        }
        case AstKind::Negate: {
            NodePtr a = compile(*n.args.at(0));
            expect(*a, ExprType::Number);
            return std::make_unique<NegateNode>(std::move(a));
        }
        case AstKind::Binary: return binary(n);
        }
        throwInvalidExpression();
    }

    static void expect(const Node &n, ExprType t)
    {
        if (n.type != t)
            throwInvalidExpression();
    }

    NodePtr field(const QByteArray &name)
    {
        // The schema is asked first, so a field named TRUE or FALSE hides the constant of that
        // name.
        const int i = schema.indexOf(name);
        if (i < 0) {
            if (name == "TRUE")
                return std::make_unique<LogicalLiteralNode>(true);
            if (name == "FALSE")
                return std::make_unique<LogicalLiteralNode>(false);
            throwInvalidExpression();
        }
        const ExprField &f = schema.fields[i];
        switch (f.type) {
        // Dates are handled as text. In their usual YYYYMMDD form, byte order is also date order,
        // so the text comparisons work for them.
        case 'C': case 'D':
            return std::make_unique<FieldTextNode>(f.offset, f.width);
        case 'N': case 'F':
            return std::make_unique<FieldNumberNode>(f.offset, f.width);
        case 'L':
            return std::make_unique<FieldLogicalNode>(f.offset);
        case 'M':
            return std::make_unique<FieldMemoNode>(i, f.offset, f.width);
        default:
            throwInvalidExpression();
        }
    }

    // Checks the number of arguments before compiling them, so the index accesses below stay in
    // range. An unknown function name makes the expression invalid.
    NodePtr call(const AstNode &n)
    {
        const size_t argc = n.args.size();
        if (n.name == "DELETED") {
            if (argc != 0)
                throwInvalidExpression();
            // Set wherever DELETED() occurs, even in a branch that evaluation may skip.
            readsDeleted = true;
            return std::make_unique<DeletedNode>();
        }
        if (n.name == "EMPTY") {
            if (argc != 1)
                throwInvalidExpression();
            return std::make_unique<EmptyNode>(compile(*n.args[0]));
        }
        if (n.name == "STR") {
            if (argc < 1 || argc > 3)
                throwInvalidExpression();
            NodePtr v = compile(*n.args[0]);
            expect(*v, ExprType::Number);
            // Arguments left out stay null, which StrNode takes as its defaults.
            NodePtr w, d;
            if (argc >= 2) {
                w = compile(*n.args[1]);
                expect(*w, ExprType::Number);
            }
            if (argc == 3) {
                d = compile(*n.args[2]);
                expect(*d, ExprType::Number);
            }
            return std::make_unique<StrNode>(std::move(v), std::move(w), std::move(d));
        }
        if (n.name == "SUBSTR") {
            if (argc < 2 || argc > 3)
                throwInvalidExpression();
            NodePtr s = compile(*n.args[0]);
            expect(*s, ExprType::Text);
            NodePtr start = compile(*n.args[1]);
            expect(*start, ExprType::Number);
            NodePtr len;
            if (argc == 3) {
                len = compile(*n.args[2]);
                expect(*len, ExprType::Number);
            }
            return std::make_unique<SubstrNode>(std::move(s), std::move(start), std::move(len));
        }
        throwInvalidExpression();
    }

    // Compiles both operands first and then picks the node by operator and operand types. The
    // operators that leave the first switch are comparisons, and they need the same type on both
    // sides.
    NodePtr binary(const AstNode &n)
    {
        NodePtr a = compile(*n.args.at(0));
        NodePtr b = compile(*n.args.at(1));
        switch (n.op) {
        case BinaryOp::Or:
        case BinaryOp::And:
            expect(*a, ExprType::Logical);
            expect(*b, ExprType::Logical);
            if (n.op == BinaryOp::Or)
                return std::make_unique<OrNode>(std::move(a), std::move(b));
            return std::make_unique<AndNode>(std::move(a), std::move(b));
        case BinaryOp::Add:
        case BinaryOp::Subtract:
            if (a->type != b->type)
                throwInvalidExpression();
            // Adding two texts joins them. Subtracting texts, or adding logical values, falls
            // through to the number check and is refused.
            if (a->type == ExprType::Text && n.op == BinaryOp::Add)
                return std::make_unique<ConcatNode>(std::move(a), std::move(b));
            expect(*a, ExprType::Number);
            return std::make_unique<ArithNode>(n.op, std::move(a), std::move(b));
        case BinaryOp::Contains:
            expect(*a, ExprType::Text);
            expect(*b, ExprType::Text);
            return std::make_unique<CompareTextNode>(n.op, std::move(a), std::move(b));
        default:
            break;
        }
        if (a->type != b->type)
            throwInvalidExpression();
        switch (a->type) {
        case ExprType::Text:
            return std::make_unique<CompareTextNode>(n.op, std::move(a), std::move(b));
        case ExprType::Number:
            return std::make_unique<CompareNumberNode>(n.op, std::move(a), std::move(b));
        case ExprType::Logical:
            // Logical values have no order, so less and greater are rejected while compiling.
            if (n.op != BinaryOp::Equal && n.op != BinaryOp::ExactEqual && n.op != BinaryOp::NotEqual)
                throwInvalidExpression();
            return std::make_unique<CompareLogicalNode>(n.op, std::move(a), std::move(b));
        }
        throwInvalidExpression();
    }
};

} // namespace

// The compiled result that an Expr holds through a shared pointer. It keeps the syntax tree as
// well, so syntax() can hand it out after compiling.
class Program {
public:
    NodePtr root;
    AstPtr ast;
    QByteArray source;
    bool readsDeleted = false;
};

} // namespace detail

Expr::Expr() = default;

Expr Expr::build(const detail::AstPtr &ast, const ExprSchema &schema, QByteArray source)
{
    Expr e;
    // Without a tree the Expr has no program, which test() treats as a condition that every record
    // meets.
    if (!ast)
        return e;
    detail::Compiler compiler{schema};
    auto program = std::make_shared<detail::Program>();
    program->root = compiler.compile(*ast);
    program->ast = ast;
    // Valid only after compile() has walked the whole tree.
    program->readsDeleted = compiler.readsDeleted;
    program->source = std::move(source);
    e.m_program = std::move(program);
    return e;
}

Expr Expr::compile(QByteArrayView text, const ExprSchema &schema)
{
    // The source is kept without the blanks around it.
    return build(detail::parseExpression(text), schema, text.trimmed().toByteArray());
}

Expr Expr::compile(const Condition &condition, const ExprSchema &schema)
{
    return build(condition.node(), schema, condition.toText());
}

// An Expr without a program counts as logical, in line with test(), which returns true for it.
ExprType Expr::type() const
{
    return m_program ? m_program->root->type : ExprType::Logical;
}

// Gives -1 for numbers and logical values too, although textInto writes those with 10 characters
// and 1 character.
int Expr::fixedWidth() const
{
    if (!m_program || m_program->root->type != ExprType::Text)
        return -1;
    return m_program->root->width;
}

bool Expr::readsDeleted() const
{
    return m_program && m_program->readsDeleted;
}

QByteArray Expr::source() const
{
    return m_program ? m_program->source : QByteArray();
}

std::shared_ptr<const detail::AstNode> Expr::syntax() const
{
    return m_program ? m_program->ast : nullptr;
}

bool Expr::test(const RecordImage &record) const
{
    if (!m_program)
        return true;
    // A text or number expression can be compiled without error; using it as a condition is what
    // throws.
    if (m_program->root->type != ExprType::Logical)
        detail::throwInvalidExpression();
    return m_program->root->logical(record);
}

// Replaces the content of out. A caller that passes the same array for record after record lets
// its memory be reused.
void Expr::textInto(const RecordImage &record, QByteArray &out) const
{
    out.resize(0);
    if (!m_program)
        return;
    const detail::Node &root = *m_program->root;
    switch (root.type) {
    case ExprType::Text: {
        const detail::TextRef t = root.text(record);
        out.append(t.p, t.n);
        return;
    }
    case ExprType::Number: {
        char buf[32];
        // Numbers come out like STR() with its defaults: 42.5 gives eight blanks and "43", and a
        // value that needs more than 10 characters gives ten asterisks.
        const qsizetype n = detail::formatStr(root.number(record), 10, 0, buf, sizeof buf);
        out.append(buf, n);
        return;
    }
    case ExprType::Logical:
        out.append(root.logical(record) ? 'T' : 'F');
        return;
    }
}

QByteArray Expr::text(const RecordImage &record) const
{
    QByteArray out;
    textInto(record, out);
    return out;
}

// Returns 0 for a missing program or another type, where test() would throw on a wrong type, so
// check type() first if 0 has to be a real result.
double Expr::number(const RecordImage &record) const
{
    if (!m_program || m_program->root->type != ExprType::Number)
        return 0;
    return m_program->root->number(record);
}

} // namespace gwdb
