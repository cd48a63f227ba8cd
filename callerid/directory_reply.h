#pragma once
// Reading the phone-directory service's answer. The answer comes from
// outside: it is read within DirectoryLookup's size limit and scanned as
// text, never parsed.

#include <QByteArray>
#include <QString>

namespace gw {

// The most of an answer's body the lookup takes; an answer of two results
// is a few kilobytes.
constexpr qint64 kMaxDirectoryReply = 256 * 1024;

// Reads the service's answer: the first quoted value after "name":
// (searched from the 20th character on), then "address_name": and
// "category_name": after it. Values are UTF-8; characters CP949 cannot hold
// become "?". True when a name was found.
bool ParseDirectoryReply(const QByteArray &reply, QString &name, QString &address,
                         QString &category);

} // namespace gw
