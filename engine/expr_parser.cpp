// xBase expression text -> syntax tree (recursive descent), and back.

#include "engine/expr_ast.h"
#include "engine/expr_error.h"
#include "engine/quote.h"

#include <cstdlib>

namespace gwdb::detail {

// The name is upper-cased here because the parser passes it as typed, while ExprField names are
// stored in upper case. The words True and False also arrive here as field nodes, as the lexer
// only treats the dotted forms as logical literals.
AstPtr makeField(const QByteArray &name)
{
    auto n = std::make_shared<AstNode>();
    n->kind = AstKind::Field;
    n->name = name.toUpper();
    return n;
}

// The value is the literal's content with the outer quotes gone and doubled quotes already reduced
// to one; formatExpression hands it to quoteText to get literal syntax back.
AstPtr makeText(const QByteArray &value)
{
    auto n = std::make_shared<AstNode>();
    n->kind = AstKind::Text;
    n->text = value;
    return n;
}

AstPtr makeNumber(double value)
{
    auto n = std::make_shared<AstNode>();
    n->kind = AstKind::Number;
    n->number = value;
    return n;
}

AstPtr makeLogical(bool value)
{
    auto n = std::make_shared<AstNode>();
    n->kind = AstKind::Logical;
    n->logical = value;
    return n;
}

// Upper-cases again although the parameter is called upperName: the parser passes the spelling
// from the text, so `str(` and `STR(` must become the same name here. Neither the function name
// nor the argument count is checked at this point.
AstPtr makeCall(const QByteArray &upperName, std::vector<AstPtr> args)
{
    auto n = std::make_shared<AstNode>();
    n->kind = AstKind::Call;
    n->name = upperName.toUpper();
    n->args = std::move(args);
    return n;
}

// The single operand goes to args[0], where formatExpression dereferences it without a test, so it
// must not be null. The same holds for makeNegate.
AstPtr makeNot(AstPtr operand)
{
    auto n = std::make_shared<AstNode>();
    n->kind = AstKind::Not;
    n->args.push_back(std::move(operand));
    return n;
}

AstPtr makeNegate(AstPtr operand)
{
    auto n = std::make_shared<AstNode>();
    n->kind = AstKind::Negate;
    n->args.push_back(std::move(operand));
    return n;
}

// The order in args is fixed: args[0] is the left operand and args[1] the right. Subtract,
// Contains and the ordering comparisons depend on it, and neither operand may be null.
AstPtr makeBinary(BinaryOp op, AstPtr left, AstPtr right)
{
    auto n = std::make_shared<AstNode>();
    n->kind = AstKind::Binary;
    n->op = op;
    n->args.push_back(std::move(left));
    n->args.push_back(std::move(right));
    return n;
}

namespace {

// Comparison, arithmetic and `$` operators share the kind Op and are told apart by the token's
// text; the logical connectives have kinds of their own.
enum class Tok { End, Ident, Text, Number, LParen, RParen, Comma,
                 And, Or, Not, True, False, Op };

struct Token {
    Tok kind = Tok::End;
    QByteArray text;     // identifier, literal value, operator spelling
    double number = 0;
};

// Only ASCII letters and the underscore can start a name. A double-byte character outside a text
// literal therefore matches no token and ends in the error at the bottom of next().
bool isIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isIdentChar(char c) { return isIdentStart(c) || isDigit(c); }

// Cuts the text into tokens on demand, moving m_i past each one. It judges single tokens only;
// whether their sequence makes sense is left to Parser.
class Lexer {
public:
    explicit Lexer(QByteArrayView text) : m_s(text) {}

    // Returns the next token, or End once the text is used up; further calls then keep returning
    // End. The order of the tests matters: a dot followed by a digit must be taken as a number
    // before the dotted words are tried.
    Token next()
    {
        while (m_i < m_s.size() && (m_s[m_i] == ' ' || m_s[m_i] == '\t'
                                    || m_s[m_i] == '\r' || m_s[m_i] == '\n'))
            ++m_i;
        Token t;
        if (m_i >= m_s.size())
            return t;
        const char c = m_s[m_i];
        if (c == '"' || c == '\'') {
            // A doubled delimiter inside the literal stands for one delimiter.
            ++m_i;
            // Copies byte by byte. That suits CP949 text, because no trail byte has the value of
            // either quote character. Running out of text before the closing quote is an error.
            for (;;) {
                if (m_i >= m_s.size())
                    throwInvalidExpression();
                if (m_s[m_i] == c) {
                    if (m_i + 1 < m_s.size() && m_s[m_i + 1] == c) {
                        t.text.append(c);
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                t.text.append(m_s[m_i++]);
            }
            t.kind = Tok::Text;
            return t;
        }
        if (isDigit(c) || (c == '.' && m_i + 1 < m_s.size() && isDigit(m_s[m_i + 1]))) {
            const qsizetype start = m_i;
            while (m_i < m_s.size() && isDigit(m_s[m_i]))
                ++m_i;
            // The dot belongs to the number only when a digit follows. In `1.and.X` the number
            // ends after 1 and the dot is left to open `.and.`, whereas `1.5` is read whole.
            if (m_i + 1 < m_s.size() && m_s[m_i] == '.' && isDigit(m_s[m_i + 1])) {
                ++m_i;
                while (m_i < m_s.size() && isDigit(m_s[m_i]))
                    ++m_i;
            }
            // strtod needs a terminating NUL, which a view into the middle of the text does not
            // have, so the digits are copied first.
            const QByteArray digits = m_s.sliced(start, m_i - start).toByteArray();
            t.kind = Tok::Number;
            t.number = std::strtod(digits.constData(), nullptr);
            return t;
        }
        if (c == '.') {
            // .AND. .OR. .NOT. .T. .F. (any case)
            qsizetype j = m_i + 1;
            while (j < m_s.size() && isIdentStart(m_s[j]))
                ++j;
            // The closing dot is part of the word: `.and` without it is rejected, and so are
            // blanks inside the dots.
            if (j >= m_s.size() || m_s[j] != '.')
                throwInvalidExpression();
            const QByteArray word = m_s.sliced(m_i + 1, j - m_i - 1).toByteArray().toUpper();
            m_i = j + 1;
            // Besides .T. and .F., the spellings .Y. and .N. are accepted as true and false.
            if (word == "AND") t.kind = Tok::And;
            else if (word == "OR") t.kind = Tok::Or;
            else if (word == "NOT") t.kind = Tok::Not;
            else if (word == "T" || word == "Y") t.kind = Tok::True;
            else if (word == "F" || word == "N") t.kind = Tok::False;
            else throwInvalidExpression();
            return t;
        }
        if (isIdentStart(c)) {
            const qsizetype start = m_i;
            while (m_i < m_s.size() && isIdentChar(m_s[m_i]))
                ++m_i;
            t.kind = Tok::Ident;
            t.text = m_s.sliced(start, m_i - start).toByteArray();
            return t;
        }
        // Steps over the first character now, so the cases below look at m_i to see whether a
        // second one extends the operator. The longer spelling has to win: `<=` read as `<` and
        // `=` would break the comparison.
        ++m_i;
        switch (c) {
        case '(': t.kind = Tok::LParen; return t;
        case ')': t.kind = Tok::RParen; return t;
        case ',': t.kind = Tok::Comma; return t;
        case '!':
            if (m_i < m_s.size() && m_s[m_i] == '=') {
                ++m_i;
                t.kind = Tok::Op;
                // `!=` and `#` are both turned into `<>`, so the parser has a single spelling of
                // not-equal to recognise.
                t.text = "<>";
                return t;
            }
            t.kind = Tok::Not;
            return t;
        case '=':
            t.kind = Tok::Op;
            t.text = "=";
            if (m_i < m_s.size() && m_s[m_i] == '=') {
                ++m_i;
                t.text = "==";
            }
            return t;
        case '<':
            t.kind = Tok::Op;
            t.text = "<";
            if (m_i < m_s.size() && (m_s[m_i] == '=' || m_s[m_i] == '>')) {
                t.text.append(m_s[m_i]);
                ++m_i;
            }
            return t;
        case '>':
            t.kind = Tok::Op;
            t.text = ">";
            if (m_i < m_s.size() && m_s[m_i] == '=') {
                ++m_i;
                t.text = ">=";
            }
            return t;
        case '#': t.kind = Tok::Op; t.text = "<>"; return t;
        case '$': case '+': case '-':
            t.kind = Tok::Op;
            t.text = QByteArray(1, c);
            return t;
        default:
            throwInvalidExpression();
        }
    }

private:
    // A view, not a copy: the caller's bytes must stay alive and unchanged while tokens are being
    // read.
    QByteArrayView m_s;
    qsizetype m_i = 0;
};

// Recursive descent with one token of lookahead and one method for each precedence level, each
// calling the next tighter one for its operands. On entry m_tok is the first token of the
// construct, and on return it is the first token after it; every method must keep to this.
class Parser {
public:
    // The first token is loaded here because each parse method expects m_tok to be filled. The
    // members have been initialised by the time the body runs, so advance() can already use the
    // counter.
    explicit Parser(QByteArrayView text) : m_lex(text) { advance(); }

    AstPtr parseAll()
    {
        AstPtr e = parseOr();
        // Anything left after a complete expression is an error; `A = 1 B` stops here at B.
        if (m_tok.kind != Tok::End)
            throwInvalidExpression();
        return e;
    }

private:
    void advance()
    {
        m_tok = m_lex.next();
        if (++m_tokens > 10000)   // bounds the depth of long .or. chains too
            throwInvalidExpression();
    }
    // The kind is tested as well as the text, so that a text literal "=" is not mistaken for the
    // operator.
    bool isOp(const char *op) const { return m_tok.kind == Tok::Op && m_tok.text == op; }

    // Nesting is bounded so that a hostile text cannot exhaust the stack.
    struct Depth {
        // parseOr, parseNot and parseUnary share this count. The outermost parseOr takes one
        // level, so 199 nested parentheses pass and the 200th throws. When the constructor throws,
        // the destructor does not run, but the exception also ends the parse.
        explicit Depth(int &d) : m_d(d) { if (++m_d > 200) throwInvalidExpression(); }
        ~Depth() { --m_d; }
        int &m_d;
    };

    AstPtr parseOr()
    {
        Depth guard(m_depth);
        AstPtr left = parseAnd();
        // Looping rather than recursing makes the chain group to the left: `A .or. B .or. C`
        // becomes `(A .or. B) .or. C`. The parser's stack stays flat, yet each further operator
        // deepens the tree that formatExpression later walks recursively.
        while (m_tok.kind == Tok::Or) {
            advance();
            left = makeBinary(BinaryOp::Or, left, parseAnd());
        }
        return left;
    }

    AstPtr parseAnd()
    {
        AstPtr left = parseNot();
        while (m_tok.kind == Tok::And) {
            advance();
            left = makeBinary(BinaryOp::And, left, parseNot());
        }
        return left;
    }

    // Calls itself for its operand, so `!!A` works, and ends in parseCompare, so `!A = B` means
    // `!(A = B)`. A level is counted only when a not is present.
    AstPtr parseNot()
    {
        if (m_tok.kind == Tok::Not) {
            Depth guard(m_depth);
            advance();
            return makeNot(parseNot());
        }
        return parseCompare();
    }

    // Comparisons can be chained and group to the left: `A = B = C` compares the result of `A = B`
    // with C. Operand types are not looked at here.
    AstPtr parseCompare()
    {
        AstPtr left = parseAdd();
        for (;;) {
            BinaryOp op;
            if (isOp("=")) op = BinaryOp::Equal;
            else if (isOp("==")) op = BinaryOp::ExactEqual;
            else if (isOp("<>")) op = BinaryOp::NotEqual;
            else if (isOp("<")) op = BinaryOp::Less;
            else if (isOp("<=")) op = BinaryOp::LessEqual;
            else if (isOp(">")) op = BinaryOp::Greater;
            else if (isOp(">=")) op = BinaryOp::GreaterEqual;
            else if (isOp("$")) op = BinaryOp::Contains;
            else return left;
            advance();
            left = makeBinary(op, left, parseAdd());
        }
    }

    // Groups to the left, which matters for subtraction: `10 - 3 - 2` is `(10 - 3) - 2`, giving 5
    // and not 9.
    AstPtr parseAdd()
    {
        AstPtr left = parseUnary();
        for (;;) {
            BinaryOp op;
            if (isOp("+")) op = BinaryOp::Add;
            else if (isOp("-")) op = BinaryOp::Subtract;
            else return left;
            advance();
            left = makeBinary(op, left, parseUnary());
        }
    }

    AstPtr parseUnary()
    {
        if (isOp("-")) {
            Depth guard(m_depth);
            advance();
            return makeNegate(parseUnary());
        }
        // A leading plus leaves no node in the tree, so `+X` yields the same tree as `X`, whatever
        // type X has.
        if (isOp("+")) {
            Depth guard(m_depth);
            advance();
            return parseUnary();
        }
        return parsePrimary();
    }

    AstPtr parsePrimary()
    {
        // A copy is needed because advance() overwrites m_tok before the token's value is used.
        Token t = m_tok;
        switch (t.kind) {
        case Tok::Number: advance(); return makeNumber(t.number);
        case Tok::Text: advance(); return makeText(t.text);
        case Tok::True: advance(); return makeLogical(true);
        case Tok::False: advance(); return makeLogical(false);
        case Tok::LParen: {
            advance();
            // Parentheses restart at the loosest level and produce no node; the shape of the tree
            // alone records the grouping.
            AstPtr inner = parseOr();
            if (m_tok.kind != Tok::RParen)
                throwInvalidExpression();
            advance();
            return inner;
        }
        case Tok::Ident: {
            advance();
            // Only a following parenthesis separates a call from a field, so a function name
            // without one becomes a field reference.
            if (m_tok.kind != Tok::LParen)
                return makeField(t.text);
            advance();
            std::vector<AstPtr> args;
            if (m_tok.kind != Tok::RParen) {
                for (;;) {
                    // After a comma another argument is required: `F(A,)` reaches parsePrimary at
                    // the closing parenthesis and throws. An empty list, as in `DELETED()`, skips
                    // the loop.
                    args.push_back(parseOr());
                    if (m_tok.kind == Tok::Comma) {
                        advance();
                        continue;
                    }
                    break;
                }
            }
            if (m_tok.kind != Tok::RParen)
                throwInvalidExpression();
            advance();
            return makeCall(t.text, std::move(args));
        }
        // Reached when an operand is expected but something else stands there, including the end
        // of the text. `A = .not. B` fails here too, since a not binds looser than the comparison;
        // it has to be written `A = (.not. B)`.
        default:
            throwInvalidExpression();
        }
    }

    Lexer m_lex;
    Token m_tok;
    int m_depth = 0;
    int m_tokens = 0;
};

// The blanks around each operator are part of the returned text, so formatExpression adds none
// itself.
const char *opText(BinaryOp op)
{
    switch (op) {
    case BinaryOp::Or: return " .or. ";
    case BinaryOp::And: return " .and. ";
    case BinaryOp::Equal: return " = ";
    case BinaryOp::ExactEqual: return " == ";
    case BinaryOp::NotEqual: return " <> ";
    case BinaryOp::Less: return " < ";
    case BinaryOp::LessEqual: return " <= ";
    case BinaryOp::Greater: return " > ";
    case BinaryOp::GreaterEqual: return " >= ";
    case BinaryOp::Contains: return " $ ";
    case BinaryOp::Add: return " + ";
    case BinaryOp::Subtract: return " - ";
    }
    return " ";
}

} // namespace

AstPtr parseExpression(QByteArrayView text)
{
    // Tested up front because Parser would reject a text without any operand, whereas blank text
    // has to mean no expression.
    if (text.trimmed().isEmpty())
        return nullptr;
    return Parser(text).parseAll();
}

// Works recursively and brackets every operator, so no precedence has to be worked out: `A + B =
// "x"` comes out as `((A + B) = "x")`.
QByteArray formatExpression(const AstNode &node)
{
    switch (node.kind) {
    case AstKind::Field:
        return node.name;
    case AstKind::Text:
        return quoteText(node.text);
    case AstKind::Number:
        return QByteArray::number(node.number, 'g', 17);
    case AstKind::Logical:
        return node.logical ? ".T." : ".F.";
    case AstKind::Call: {
        QByteArray out = node.name + '(';
        for (size_t i = 0; i < node.args.size(); ++i) {
            if (i)
                out += ',';
            out += formatExpression(*node.args[i]);
        }
        return out + ')';
    }
    case AstKind::Not:
        return "!(" + formatExpression(*node.args[0]) + ')';
    case AstKind::Negate:
        return "-(" + formatExpression(*node.args[0]) + ')';
    case AstKind::Binary:
        return '(' + formatExpression(*node.args[0]) + opText(node.op)
               + formatExpression(*node.args[1]) + ')';
    }
    return {};
}

} // namespace gwdb::detail
