/*
 * Picks a name, address and category out of the reply by searching for their key text in that
 * order, each search starting where the previous value ended. Only the name is required; the other
 * two stay empty when their key is not found.
 */
#include "callerid/directory_reply.h"

#include "core/cp949.h"

namespace gw {

namespace {

// The text between the next two double quotes from pos on; pos moves past
// the closing quote. False when there are not two quotes.
bool nextQuoted(const QByteArray &reply, qsizetype &pos, QString &value)
{
    const qsizetype open = reply.indexOf('"', pos);
    if (open < 0)
        return false;
    const qsizetype close = reply.indexOf('"', open + 1);
    if (close < 0)
        return false;
    value = cp949::replaceUnencodable(QString::fromUtf8(reply.mid(open + 1, close - open - 1)));
    pos = close + 1;
    return true;
}

} // namespace

bool ParseDirectoryReply(const QByteArray &reply, QString &name, QString &address,
                         QString &category)
{
    name.clear();
    address.clear();
    category.clear();
    if (reply.isEmpty())
        return false;
    static const QByteArray kName("\"name\":");
    static const QByteArray kAddress("\"address_name\":");
    static const QByteArray kCategory("\"category_name\":");
    // A reply too short to reach this offset gives -1 and counts as not found.
    qsizetype pos = reply.indexOf(kName, 19);
    if (pos < 0)
        return false;
    pos += kName.size();
    if (!nextQuoted(reply, pos, name))
        return false;
    // The category search is nested in this one, so without an address the category stays empty
    // too.
    qsizetype at = reply.indexOf(kAddress, pos);
    if (at >= 0) {
        pos = at + kAddress.size();
        if (nextQuoted(reply, pos, address)) {
            at = reply.indexOf(kCategory, pos);
            if (at >= 0) {
                pos = at + kCategory.size();
                nextQuoted(reply, pos, category);
            }
        }
    }
    // An empty quoted name also counts as not found.
    return !name.isEmpty();
}

} // namespace gw
