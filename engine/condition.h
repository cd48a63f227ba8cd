#pragma once
// The condition builder: record conditions built from a field, an operator
// and a value held as data, never spliced into expression text. A built
// Condition is the same syntax tree the xBase parser produces, so it follows
// exactly the comparison rules of expr.h (text `=` is a prefix match over the
// value's length; a value ending in a blank matches that whole padded field
// value; `$` is containment on whole characters).
//
//   using gwdb::Condition; using gwdb::CompareOp;
//   Condition c = (Condition::compare("GWM01", CompareOp::Equal, name)
//                  || Condition::contains(name, "GWM24"))
//                 && Condition::notDeleted();
//   cursor.setFilter(c);
//
// Field names and the fixed texts given to parse() are program constants;
// values (the outside input) only ever enter as data.

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace gwdb {

namespace detail { struct AstNode; }

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, ExactEqual };

class Condition {
public:
    // The empty condition: every record matches.
    Condition() = default;

    // field <op> value
    static Condition compare(QByteArrayView field, CompareOp op, const QByteArray &text);
    static Condition compare(QByteArrayView field, CompareOp op, const char *text);
    static Condition compare(QByteArrayView field, CompareOp op, double number);
    static Condition compare(QByteArrayView field, CompareOp op, qint64 number);
    static Condition compare(QByteArrayView field, CompareOp op, int number);
    static Condition compare(QByteArrayView field, CompareOp op, bool logical);
    // SUBSTR(field, start, length) <op> text  (start 1-based, bytes)
    static Condition compareSubstr(QByteArrayView field, int start, int length,
                                   CompareOp op, const QByteArray &text);
    // text $ field: the field contains the text.
    static Condition contains(const QByteArray &text, QByteArrayView field);
    // EMPTY(field) / !EMPTY(field)
    static Condition empty(QByteArrayView field);
    static Condition notEmpty(QByteArrayView field);
    // DELETED() / !DELETED()
    static Condition deleted();
    static Condition notDeleted();
    // A fixed condition text written in the program (never outside input).
    // Throws EngineError("Invalid Query Expression") when malformed.
    static Condition parse(QByteArrayView programText);

    bool isEmpty() const { return !m_node; }

    // Composition; an empty operand leaves the other unchanged.
    Condition operator&&(const Condition &other) const;
    Condition operator||(const Condition &other) const;
    Condition operator!() const;
    Condition &operator&=(const Condition &other) { return *this = *this && other; }
    Condition &operator|=(const Condition &other) { return *this = *this || other; }

    // xBase text of the condition (values quoted with quoteText); empty for
    // the empty condition. Parsing it gives the same condition.
    QByteArray toText() const;

    std::shared_ptr<const detail::AstNode> node() const { return m_node; }

private:
    explicit Condition(std::shared_ptr<const detail::AstNode> node) : m_node(std::move(node)) {}
    std::shared_ptr<const detail::AstNode> m_node;
};

} // namespace gwdb
