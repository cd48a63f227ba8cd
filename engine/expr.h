#pragma once
// xBase expressions over table records: tag keys, tag conditions, filters and
// counts.
//
// An expression is compiled once against a table's field list (ExprSchema)
// and then evaluated against record images (RecordImage: the raw record bytes
// as stored in the .DBF, delete byte first). Evaluation allocates nothing for
// field reads, comparisons, `$` and SUBSTR(); only concatenation, STR() and
// memo reads fill per-expression scratch buffers, which are reused. An Expr is
// therefore cheap to copy (copies share the compiled program) but one compiled
// program must not be evaluated from two threads at once.
//
// The language (function names and .and./.or./.not./.T./.F. in any case):
//   fields of type C, N, L, D (as text), M (memo text through a MemoReader)
//   text literals in "..." or '...'; inside them the delimiter doubled stands
//   for itself ("a""b" is a"b), see quote.h; number literals 12, 1.5
//   .T. .F. and the words True / False (when no field has that name)
//   +  (text concatenation, number addition), -  (numbers), unary -
//   =  ==  <>  #  !=  <  <=  >  >=  $
//   .not. / !   .and.   .or.   parentheses
//   STR(n[,width[,decimals]])  SUBSTR(text,start[,length])  EMPTY(x)
//   DELETED()
// Precedence, highest first: unary -, + -, comparisons and $, .not./!,
// .and., .or. (so `!EMPTY(A) .and. B = "x"` is `(!EMPTY(A)) .and. (B = "x")`).
//
// Text comparison (the system's record-condition rule): `=` is true when the
// left text begins with the right text, compared over the right text's length
// (an empty right text is always equal); <, <=, >, >=, <> compare the left
// text cut to the right text's length the same way, in plain byte order
// (CP949 byte order). `==` compares whole values. `$` is true when the left
// text occurs in the right one starting and ending on whole characters (never
// across a double-byte boundary; lead bytes 0x81..0xFE). An empty left text
// is contained in every text.
//
// A malformed expression, an unknown field or function, or operands of
// mismatched types raise EngineError with the message "Invalid Query
// Expression".

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <memory>

namespace gwdb {

class Condition;

// One field as an expression sees it.
struct ExprField {
    QByteArray name;    // upper-case as stored in the header
    char type = 'C';    // 'C', 'N', 'L', 'D', 'M'
    int width = 0;      // bytes in the record
    int decimals = 0;
    int offset = 0;     // from the start of the record image (delete byte = 0)
};

// The field list an expression is compiled against.
struct ExprSchema {
    QList<ExprField> fields;
    // Index of the field named `name` (any case), or -1.
    int indexOf(QByteArrayView name) const;
};

// Reads the text of a memo field of the record being evaluated.
class MemoReader {
public:
    virtual ~MemoReader() = default;
    // fieldBytes: the memo field's bytes in the record image (block pointer).
    virtual QByteArray readMemo(int fieldIndex, QByteArrayView fieldBytes) const = 0;
};

// A record as stored: bytes[0] is the delete mark ('*' = deleted).
struct RecordImage {
    QByteArrayView bytes;
    const MemoReader *memo = nullptr;   // null: memo fields read as empty
};

enum class ExprType { Text, Number, Logical };

namespace detail { class Program; struct AstNode; }

class Expr {
public:
    // A null expression: no condition. test() is true for every record.
    Expr();

    // Compiles xBase text. Throws EngineError("Invalid Query Expression").
    // Blank text gives a null expression.
    static Expr compile(QByteArrayView text, const ExprSchema &schema);
    // Compiles a built condition (an empty condition gives a null expression).
    static Expr compile(const Condition &condition, const ExprSchema &schema);

    bool isNull() const { return !m_program; }
    ExprType type() const;
    // Bytes of a text result when every record gives the same length (a
    // field, fields joined with +, STR(), SUBSTR() with a literal length),
    // else -1. Number and logical results: -1.
    int fixedWidth() const;
    // True when the expression reads DELETED().
    bool readsDeleted() const;
    QByteArray source() const;
    // The syntax tree the expression was compiled from (null for a null
    // expression); the engine's planners read it.
    std::shared_ptr<const detail::AstNode> syntax() const;

    // A logical expression's value; a null expression gives true.
    // Throws EngineError when the expression is not logical.
    bool test(const RecordImage &record) const;
    // The text of a text expression; numbers as STR(); logicals "T"/"F".
    QByteArray text(const RecordImage &record) const;
    void textInto(const RecordImage &record, QByteArray &out) const;
    // A number expression's value (0 for other types).
    double number(const RecordImage &record) const;

private:
    static Expr build(const std::shared_ptr<const detail::AstNode> &ast, const ExprSchema &schema,
                      QByteArray source);
    std::shared_ptr<const detail::Program> m_program;
};

} // namespace gwdb
