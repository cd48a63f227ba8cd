/*
 * Holds the state shared by the whole program: the customer field captions, the user and that
 * user's rights. Captions live in a list parallel to kCaptions, so a field number is first turned
 * into a table index and then used on the list. Rights are replaced as a whole by setUser and
 * consulted through hasRight, which setLoginsOff opens completely.
 */
#include "core/session.h"

namespace gw {

namespace {
struct FieldCaption {
    const char *number;
    const char *caption;
};
// Row order ties numbers to captions: "04" has index 2 in customerFieldNumbers, in defaultCaptions
// and in m_captions, so rows must be added or moved as pairs.
const FieldCaption kCaptions[] = {
    {"07", "구분일자"}, {"19", "회원번호"}, {"04", "고객분류"}, {"06", "구분코드"},
    {"02", "영문한자"}, {"14", "차량정보"}, {"09", "직    업"}, {"20", "자 격 증"},
    {"24", "직장상호"}, {"25", "담당부서"}, {"50", "기념일-1"}, {"70", "최근거래"},
    {"55", "이용실적"}, {"56", "거래횟수"}, {"57", "누적금액"}, {"10", "기  타(1)"},
    {"15", "기  타(2)"}, {"41", "기  타(3)"}, {"43", "기  타(4)"},
};
} // namespace

Session &session()
{
    static Session instance;
    return instance;
}

const QStringList &Session::customerFieldNumbers()
{
    // Built once at the first call, so the returned reference stays valid.
    static const QStringList numbers = [] {
        QStringList out;
        for (const auto &c : kCaptions)
            out << QString::fromLatin1(c.number);
        return out;
    }();
    return numbers;
}

QStringList Session::defaultCaptions()
{
    QStringList out;
    for (const auto &c : kCaptions)
        out << QString::fromUtf8(c.caption);
    return out;
}

QString Session::defaultCustomerFieldCaption(const QString &number)
{
    const qsizetype i = customerFieldNumbers().indexOf(number);
    return i < 0 ? QString() : QString::fromUtf8(kCaptions[i].caption);
}

QString Session::customerFieldCaption(const QString &number) const
{
    const qsizetype i = customerFieldNumbers().indexOf(number);
    // m_captions must have one entry per table row, as resetCustomerFieldCaptions leaves it,
    // because the index is not checked against its size.
    return i < 0 ? QString() : m_captions.at(i);
}

void Session::setCustomerFieldCaption(const QString &number, const QString &caption)
{
    const qsizetype i = customerFieldNumbers().indexOf(number);
    if (i >= 0)
        m_captions[i] = caption;
}

void Session::resetCustomerFieldCaptions()
{
    m_captions = defaultCaptions();
}

const QStringList &Session::rightCodes()
{
    static const QStringList codes = {QStringLiteral("ADD"), QStringLiteral("REP"), QStringLiteral("DEL"),
                                      QStringLiteral("PRT"), QStringLiteral("SYS")};
    return codes;
}

// The rights are stored as given, and hasRight looks them up in upper case, so they must arrive in
// upper case.
void Session::setUser(const QString &name, const QSet<QString> &rights, bool loginsOff)
{
    m_userName = name;
    m_rights = rights;
    m_loginsOff = loginsOff;
}

void Session::setLoginsOff()
{
    m_userName.clear();
    m_rights.clear();
    m_loginsOff = true;
}

bool Session::hasRight(const QString &code) const
{
    // Tested first, so the empty rights set left by setLoginsOff blocks nothing.
    if (m_loginsOff)
        return true;
    const QString upper = code.trimmed().toUpper();
    // Codes outside rightCodes are not restricted; " add " is normalised to "ADD" and does need
    // the right.
    if (!rightCodes().contains(upper))
        return true;
    return m_rights.contains(upper);
}

} // namespace gw
