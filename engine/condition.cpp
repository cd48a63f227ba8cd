/*
 * Builds condition trees from field names and literal value nodes, and joins them with And, Or and
 * Not. The factories check each field name before making a node from it, while parse() hands its
 * whole text to the expression parser. A null tree stands for the empty condition, so the
 * operators deal with it before making a node. They return a new Condition and leave their
 * operands as they were.
 */
#include "engine/condition.h"

#include "engine/expr_ast.h"
#include "engine/expr_error.h"

namespace gwdb {

namespace {

using detail::AstPtr;
using detail::BinaryOp;

// Field names are program constants; anything but a plain name is refused so
// that a wrong argument can never turn into an expression.
AstPtr fieldNode(QByteArrayView field)
{
    if (field.isEmpty() || field.size() > 64)
        detail::throwInvalidExpression();
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        // A digit is accepted from the second byte on, so GWM01 passes while 1GWM and "GWM 01"
        // throw.
        if (!letter && !(digit && i > 0))
            detail::throwInvalidExpression();
    }
    return detail::makeField(field.toByteArray());
}

BinaryOp toBinary(CompareOp op)
{
    switch (op) {
    case CompareOp::Equal: return BinaryOp::Equal;
    case CompareOp::NotEqual: return BinaryOp::NotEqual;
    case CompareOp::Less: return BinaryOp::Less;
    case CompareOp::LessEqual: return BinaryOp::LessEqual;
    case CompareOp::Greater: return BinaryOp::Greater;
    case CompareOp::GreaterEqual: return BinaryOp::GreaterEqual;
    case CompareOp::ExactEqual: return BinaryOp::ExactEqual;
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return BinaryOp::Equal;
}

} // namespace

Condition Condition::compare(QByteArrayView field, CompareOp op, const QByteArray &text)
{
    return Condition(detail::makeBinary(toBinary(op), fieldNode(field), detail::makeText(text)));
}

// Without this overload a string literal would pick the bool one, because pointer to bool is a
// standard conversion and QByteArray needs a user-defined one.
Condition Condition::compare(QByteArrayView field, CompareOp op, const char *text)
{
    return compare(field, op, QByteArray(text));
}

Condition Condition::compare(QByteArrayView field, CompareOp op, double number)
{
    return Condition(detail::makeBinary(toBinary(op), fieldNode(field), detail::makeNumber(number)));
}

// The value travels as a double, which holds integers exactly up to 2^53 in magnitude.
Condition Condition::compare(QByteArrayView field, CompareOp op, qint64 number)
{
    return compare(field, op, double(number));
}

// Keeps a plain int from being ambiguous between the double, qint64 and bool overloads.
Condition Condition::compare(QByteArrayView field, CompareOp op, int number)
{
    return compare(field, op, double(number));
}

Condition Condition::compare(QByteArrayView field, CompareOp op, bool logical)
{
    return Condition(detail::makeBinary(toBinary(op), fieldNode(field), detail::makeLogical(logical)));
}

Condition Condition::compareSubstr(QByteArrayView field, int start, int length, CompareOp op,
                                   const QByteArray &text)
{
    std::vector<AstPtr> args{fieldNode(field), detail::makeNumber(start), detail::makeNumber(length)};
    return Condition(detail::makeBinary(toBinary(op), detail::makeCall("SUBSTR", std::move(args)),
                                        detail::makeText(text)));
}

Condition Condition::contains(const QByteArray &text, QByteArrayView field)
{
    // The searched-for text is the left operand, as in text $ field, so the order matters.
    return Condition(detail::makeBinary(BinaryOp::Contains, detail::makeText(text), fieldNode(field)));
}

// Tests the field's value, unlike isEmpty(), which asks whether the condition itself has a tree.
Condition Condition::empty(QByteArrayView field)
{
    return Condition(detail::makeCall("EMPTY", {fieldNode(field)}));
}

Condition Condition::notEmpty(QByteArrayView field)
{
    return !empty(field);
}

Condition Condition::deleted()
{
    return Condition(detail::makeCall("DELETED", {}));
}

Condition Condition::notDeleted()
{
    return !deleted();
}

Condition Condition::parse(QByteArrayView programText)
{
    return Condition(detail::parseExpression(programText));
}

Condition Condition::operator&&(const Condition &other) const
{
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    return Condition(detail::makeBinary(BinaryOp::And, m_node, other.m_node));
}

// An empty operand is dropped although alone it matches every record: empty || X gives X, so
// alternatives can be gathered starting from Condition().
Condition Condition::operator||(const Condition &other) const
{
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    return Condition(detail::makeBinary(BinaryOp::Or, m_node, other.m_node));
}

// Negating the empty condition leaves it empty, so it still matches every record rather than none.
Condition Condition::operator!() const
{
    if (isEmpty())
        return *this;
    return Condition(detail::makeNot(m_node));
}

QByteArray Condition::toText() const
{
    return m_node ? detail::formatExpression(*m_node) : QByteArray();
}

} // namespace gwdb
