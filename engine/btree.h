#pragma once
// Counted B+tree of one tag inside an NsxFile, and the bottom-up builder that
// writes a whole index file from sorted entries.
//
// Entries are (key bytes, record number), ordered by key (byte order, a
// shorter key that is a prefix of a longer one first) and then by record
// number. Branch entries carry the lowest entry of their child (a separator:
// entries of the child are never below it) and the number of entries below,
// so a rank (the number of entries before a position) and the entry at a rank
// each cost one descent. Pages that empty are freed; pages are never merged.
//
// Callers wrap every call in NsxFile::beginRead/endRead or beginWrite/endWrite.

#include "engine/nsx_file.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace gwdb {

// Lexicographic byte comparison; a prefix sorts first.
int compareKeys(QByteArrayView a, QByteArrayView b);

// A position in a tree, described by which entries lie before it.
struct TreeProbe {
    enum Mode {
        Lower,        // entries below (key, recno)
        Upper,        // entries up to and including (key, recno)
        PrefixUpper   // entries whose key cut to key's length is <= key
    };
    QByteArrayView key;
    quint32 recno = 0;
    Mode mode = Lower;

    bool before(QByteArrayView k, quint32 r) const;
};

class NsxTree {
public:
    NsxTree(NsxFile &file, int tagIndex) : m_file(file), m_tag(tagIndex) {}

    quint64 size() const;
    // Number of entries before the probe's position.
    quint64 rank(const TreeProbe &probe) const;
    // rank() and the entry at that rank in one descent (recno 0 past the end).
    quint64 seek(const TreeProbe &probe, QByteArray &key, quint32 &recno) const;
    // The entry at a rank (0-based); false past the end.
    bool entryAt(quint64 rank, QByteArray &key, quint32 &recno) const;

    // Appends the record numbers of the entries at ranks [from, to) to out,
    // in key order: one descent per leaf.
    void collect(quint64 from, quint64 to, std::vector<quint32> &out) const;

    void insert(QByteArrayView key, quint32 recno);
    // False when the entry is not there.
    bool remove(QByteArrayView key, quint32 recno);

    // Checks the structure (order, counts, separators); for tests.
    bool verify(QString *why = nullptr) const;

private:
    NsxTag &tag() const { return m_file.header().tags[m_tag]; }
    quint64 descend(const TreeProbe &probe, const NsxPage *&leaf, int &slot) const;
    bool verifyPage(quint32 no, quint32 depth, const QByteArray *lowKey, quint32 lowRecno,
                    quint64 &count, QByteArray &lastKey, quint32 &lastRecno, bool &haveLast,
                    QString *why) const;

    NsxFile &m_file;
    int m_tag;
};

// Sorted entries of one tag for the builder: keys live in one arena.
struct KeyArena {
    struct Item {
        quint64 head;     // first 8 key bytes, big-endian, zero-padded: most
                          // comparisons end here without touching the arena
        quint32 offset;
        quint32 recno;
        quint16 length;
    };
    QByteArray bytes;
    std::vector<Item> items;

    void add(QByteArrayView key, quint32 recno);
    QByteArrayView key(const Item &it) const
    {
        return QByteArrayView(bytes.constData() + it.offset, it.length);
    }
    void sort();
};

// Writes a complete index file: tags one after another, leaves first, then
// each branch level, header last.
class NsxBuilder {
public:
    explicit NsxBuilder(const QString &path);   // creates/truncates the file
    ~NsxBuilder();
    void addTag(NsxTag tag, const KeyArena &sorted);
    void finish(quint64 tableCounter, quint64 changeCounter);

private:
    quint32 writePage(const QByteArray &raw);
    void flush();

    QString m_path;
    int m_fd = -1;
    quint32 m_nextPage = 1;
    QByteArray m_buffer;
    quint32 m_bufferFirst = 1;
    NsxHeader m_header;
};

} // namespace gwdb
