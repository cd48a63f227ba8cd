#pragma once
// .SMT memo file: a 512-byte header (next free block at 0 and block size at 4,
// little-endian; the signature "SIxMemo" at 8), then texts in whole blocks
// with no per-block header. A record's memo field points at the first block
// and gives the length. A free-block list that older engines kept in the
// header is ignored and never written into: new blocks are taken at the end.

#include "engine/field.h"

#include <QByteArray>
#include <QString>

namespace gwdb {

class MemoFile {
public:
    static constexpr int kHeaderSize = 512;
    static constexpr int kDefaultBlockSize = 32;

    MemoFile() = default;
    ~MemoFile();
    MemoFile(const MemoFile &) = delete;
    MemoFile &operator=(const MemoFile &) = delete;

    // Writes an empty memo file (replacing any file of that name).
    static void create(const QString &path, int blockSize = kDefaultBlockSize);

    // Throws FileMissing / DamagedFile.
    void open(const QString &path, bool writable);
    void close();
    bool isOpen() const { return m_fd >= 0; }
    int blockSize() const { return m_blockSize; }
    QString path() const { return m_path; }

    // Text of a memo pointer; DamagedFile for a pointer outside the file.
    QByteArray read(const MemoRef &ref) const;
    // Stores text; reuses the blocks of old when the text fits in them,
    // otherwise takes new blocks at the end of the file (the header's
    // next-free pointer is only written, never trusted). Empty text -> empty
    // ref. The caller passes an old ref only for blocks no posted record
    // points at.
    MemoRef write(QByteArrayView text, const MemoRef &old);

private:
    [[noreturn]] void damaged() const;
    qint64 fileSize() const;

    QString m_path;
    int m_fd = -1;
    int m_blockSize = kDefaultBlockSize;
};

} // namespace gwdb
