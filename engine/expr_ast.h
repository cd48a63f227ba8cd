#pragma once
// Syntax tree shared by the xBase parser and the condition builder; compiled
// into an evaluable program by Expr::compile. Internal to the engine.

#include <QByteArray>

#include <memory>
#include <vector>

namespace gwdb::detail {

struct AstNode;
using AstPtr = std::shared_ptr<const AstNode>;

enum class AstKind { Field, Text, Number, Logical, Call, Not, Negate, Binary };

enum class BinaryOp {
    Or, And,
    Equal, ExactEqual, NotEqual, Less, LessEqual, Greater, GreaterEqual,
    Contains,   // left $ right
    Add, Subtract
};

struct AstNode {
    AstKind kind = AstKind::Logical;
    BinaryOp op = BinaryOp::And;
    QByteArray name;        // field name, or function name upper-cased
    QByteArray text;        // text literal value
    double number = 0;      // number literal value
    bool logical = false;   // logical literal value
    std::vector<AstPtr> args;
};

AstPtr makeField(const QByteArray &name);
AstPtr makeText(const QByteArray &value);
AstPtr makeNumber(double value);
AstPtr makeLogical(bool value);
AstPtr makeCall(const QByteArray &upperName, std::vector<AstPtr> args);
AstPtr makeNot(AstPtr operand);
AstPtr makeNegate(AstPtr operand);
AstPtr makeBinary(BinaryOp op, AstPtr left, AstPtr right);

// Parses xBase text; throws EngineError("Invalid Query Expression").
// Blank text gives a null pointer.
AstPtr parseExpression(QByteArrayView text);

// xBase text of a tree (fully parenthesised, texts quoted with quoteText).
QByteArray formatExpression(const AstNode &node);

} // namespace gwdb::detail
