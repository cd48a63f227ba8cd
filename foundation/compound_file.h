#pragma once
// A small reader of the compound-file container ("OLE2", "structured
// storage") that holds the workbook stream of an .xls. Only what reading one
// top-level stream needs: the header, the sector allocation table (with its
// extension sectors), the directory, the mini stream. Every sector number,
// chain and size is checked against the file: a truncated file, a chain that
// leaves the file or loops, or a size past the end gives nullopt, never a
// read outside the buffer or a walk that does not end.

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace gw {

// The bytes of the first stream directly under the root whose name matches
// one of names (compared without case); nullopt when the file is not a
// compound file, is damaged, or holds no such stream.
std::optional<QByteArray> ReadCompoundStream(const QByteArray &file, const QStringList &names);

} // namespace gw
