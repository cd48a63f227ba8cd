/*
 * Finds one named stream in a compound file held in memory and copies its bytes out. open() checks
 * the header, then loads the allocation table, the directory and the mini stream in that order:
 * the later two follow chains through m_fat, and the mini stream's place is written in the root's
 * directory entry. stream() then searches the directory and hands the start and size it finds to
 * readStream(), which reads either whole sectors or 64-byte pieces. Any failed check ends the work
 * with nullopt.
 */
#include "foundation/compound_file.h"

#include <QList>
#include <QString>
#include <QtEndian>
#include <cstring>

namespace gw {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFEu;
constexpr quint32 kMaxRegular = 0xFFFFFFFAu;   // above: special markers
constexpr int kEntrySize = 128;

// Reading through qFromLittleEndian lets a field sit at any address and gives the same value on a
// big-endian machine.
quint16 u16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const char *p) { return qFromLittleEndian<quint32>(p); }

class Container {
public:
    explicit Container(const QByteArray &file) : m_file(file) {}

    bool open()
    {
        // 512 bytes cover every fixed header field read below; the last, the 109-entry sector list
        // at 0x4C, ends exactly at byte 512.
        if (m_file.size() < 512 || std::memcmp(m_file.constData(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) != 0)
            return false;
        const quint16 shift = u16(m_file.constData() + 0x1E);
        const quint16 miniShift = u16(m_file.constData() + 0x20);
        // Sectors are 512 or 4096 bytes. The small pieces must be 64 bytes (shift 6), because
        // readStream() has that size written in.
        if ((shift != 9 && shift != 12) || miniShift != 6)
            return false;
        m_sectorSize = 1 << shift;
        if (m_file.size() < m_sectorSize)
            return false;
        // A last sector cut short reads as if padded with zeros.
        if (m_file.size() % m_sectorSize)
            m_file.append(QByteArray(m_sectorSize - m_file.size() % m_sectorSize, '\0'));
        m_miniCutoff = u32(m_file.constData() + 0x38);
        // With 512-byte sectors, a file of 1300 bytes is padded to 1536 and gives 1536 / 512 - 1 =
        // 2, so sectors 0 and 1 are valid.
        m_sectorCount = quint32(m_file.size() / m_sectorSize - 1);   // sectors after the header
        return readFat() && readDirectory() && readMiniFat();
    }

    std::optional<QByteArray> stream(const QStringList &names) const
    {
        // The root's children form a tree by their left/right links; every
        // entry is visited at most once.
        const qsizetype count = m_entries.size() / kEntrySize;
        if (count == 0)
            return std::nullopt;
        QList<bool> seen(count, false);
        QList<quint32> todo{u32(entry(0) + 76)};
        while (!todo.isEmpty()) {
            const quint32 i = todo.takeLast();
            // The range test also drops the "no entry" link 0xFFFFFFFF, and seen ends a walk whose
            // links form a loop.
            if (i >= quint64(count) || seen[i])
                continue;
            seen[i] = true;
            const char *e = entry(i);
            // The links are queued before the type test, so an entry that is not a stream still
            // leads to its neighbours. A storage's own child link (offset 76) is not followed,
            // which keeps the search at the top level.
            todo << u32(e + 68) << u32(e + 72);
            if (e[66] != 2)
                continue;
            // The length is in bytes and includes the closing null: "Book" is stored as 10, and
            // the loop below takes the characters at 0, 2, 4 and 6.
            const quint16 nameBytes = u16(e + 64);
            if (nameBytes < 2 || nameBytes > 64 || nameBytes % 2)
                continue;
            QString name;
            for (int k = 0; k + 2 < nameBytes; k += 2)
                name += QChar(u16(e + k));
            // The first match decides: if its data cannot be read, nullopt goes back and no
            // further entry is tried.
            for (const QString &want : names)
                if (name.compare(want, Qt::CaseInsensitive) == 0)
                    return readStream(u32(e + 116), u32(e + 120));
        }
        return std::nullopt;
    }

private:
    // Sector 0 starts one sector into the file, after the header. The caller must have checked n;
    // the 64-bit sum keeps a large number from overflowing.
    const char *sector(quint32 n) const { return m_file.constData() + (qint64(n) + 1) * m_sectorSize; }
    bool validSector(quint32 n) const { return n < m_sectorCount; }
    const char *entry(qsizetype i) const { return m_entries.constData() + i * kEntrySize; }

    bool readFat()
    {
        const char *h = m_file.constData();
        const quint32 fatSectors = u32(h + 0x2C);
        if (fatSectors == 0 || fatSectors > m_sectorCount)
            return false;
        QList<quint32> fatList;
        // The header lists up to 109 table sectors; a larger table continues in the extension
        // sectors below.
        for (int i = 0; i < 109 && quint32(fatList.size()) < fatSectors; ++i)
            fatList << u32(h + 0x4C + 4 * i);
        quint32 next = u32(h + 0x44);
        // The last number in an extension sector links to the next one: 512 bytes hold 127 table
        // sectors and the link at byte 508.
        const quint32 perSector = m_sectorSize / 4 - 1;
        quint32 steps = 0;
        while (quint32(fatList.size()) < fatSectors) {
            if (!validSector(next) || ++steps > m_sectorCount)
                return false;
            const char *s = sector(next);
            for (quint32 i = 0; i < perSector && quint32(fatList.size()) < fatSectors; ++i)
                fatList << u32(s + 4 * i);
            next = u32(s + 4 * perSector);
        }
        m_fat.reserve(qsizetype(fatSectors) * (m_sectorSize / 4));
        for (quint32 n : std::as_const(fatList)) {
            if (!validSector(n))
                return false;
            const char *s = sector(n);
            // The list's order matters, since m_fat[n] must be the successor of sector n: with
            // 512-byte sectors the first table sector describes sectors 0 to 127, the second 128
            // to 255.
            for (int i = 0; i < m_sectorSize / 4; ++i)
                m_fat << u32(s + 4 * i);
        }
        return true;
    }

    // The sectors of a chain; nullopt when it leaves the file or the table,
    // or loops (it cannot be longer than the file has sectors).
    std::optional<QList<quint32>> chain(quint32 start, const QList<quint32> &table, quint32 limit) const
    {
        QList<quint32> out;
        quint32 n = start;
        while (n != kEndOfChain) {
            // The table can have more entries than there are sectors, so its size alone is no
            // sufficient bound; limit is the real count.
            if (n > kMaxRegular || n >= quint32(table.size()) || n >= limit || quint32(out.size()) >= limit)
                return std::nullopt;
            out << n;
            n = table[n];
        }
        return out;
    }

    std::optional<QByteArray> readChain(quint32 start, quint64 size) const
    {
        // Tested before the reserve, so a damaged size cannot ask for more memory than the file
        // itself takes.
        if (size > quint64(m_file.size()))
            return std::nullopt;
        const auto sectors = chain(start, m_fat, m_sectorCount);
        if (!sectors || quint64(sectors->size()) * quint64(m_sectorSize) < size)
            return std::nullopt;
        QByteArray out;
        out.reserve(qsizetype(size));
        for (quint32 n : *sectors) {
            if (quint64(out.size()) >= size)
                break;
            // The last sector is cut to the size: 1300 bytes come as 512, 512 and 276.
            const qsizetype take = qsizetype(qMin<quint64>(m_sectorSize, size - quint64(out.size())));
            out.append(sector(n), take);
        }
        return out;
    }

    bool readDirectory()
    {
        // The directory's length is taken from its chain alone.
        const auto sectors = chain(u32(m_file.constData() + 0x30), m_fat, m_sectorCount);
        if (!sectors || sectors->isEmpty())
            return false;
        for (quint32 n : *sectors)
            if (!validSector(n))
                return false;
            else
                m_entries.append(sector(n), m_sectorSize);
        if (m_entries.size() < kEntrySize || entry(0)[66] != 5)   // the root first
            return false;
        m_entries.truncate(m_entries.size() / kEntrySize * kEntrySize);
        return true;
    }

    bool readMiniFat()
    {
        const char *h = m_file.constData();
        const char *root = entry(0);
        const quint32 miniStart = u32(h + 0x3C);
        const quint32 miniSectors = u32(h + 0x40);
        // Both mini members then stay empty, and readStream() refuses a short stream that names a
        // piece.
        if (miniStart == kEndOfChain || miniSectors == 0)
            return true;   // no small streams
        const auto data = readChain(miniStart, quint64(miniSectors) * m_sectorSize);
        if (!data)
            return false;
        for (qsizetype i = 0; i + 4 <= data->size(); i += 4)
            m_miniFat << u32(data->constData() + i);
        // The root entry's start and size describe the mini stream, which itself lies in ordinary
        // sectors.
        const auto mini = readChain(u32(root + 116), u32(root + 120));
        if (!mini)
            return false;
        m_mini = *mini;
        return true;
    }

    std::optional<QByteArray> readStream(quint32 start, quint64 size) const
    {
        // The size alone tells which table start belongs to: with a cutoff of 4096, a 4095-byte
        // stream is in pieces and a 4096-byte one in sectors.
        if (size >= m_miniCutoff)
            return readChain(start, size);
        // Rounded down, so an incomplete last piece is out of range and the copy below stays
        // inside m_mini.
        const quint32 miniCount = quint32(m_mini.size() / 64);
        const auto sectors = chain(start, m_miniFat, miniCount);
        if (!sectors || quint64(sectors->size()) * 64 < size)
            return std::nullopt;
        QByteArray out;
        for (quint32 n : *sectors) {
            if (quint64(out.size()) >= size)
                break;
            out.append(m_mini.constData() + qsizetype(n) * 64, qsizetype(qMin<quint64>(64, size - quint64(out.size()))));
        }
        return out;
    }

    // Padded to whole sectors by open(); the caller's array is not changed by that.
    QByteArray m_file;
    int m_sectorSize = 512;
    quint32 m_miniCutoff = 4096;
    quint32 m_sectorCount = 0;
    QList<quint32> m_fat;
    // Indexed by 64-byte piece within m_mini, not by sector.
    QList<quint32> m_miniFat;
    QByteArray m_entries;
    QByteArray m_mini;
};

} // namespace

std::optional<QByteArray> ReadCompoundStream(const QByteArray &file, const QStringList &names)
{
    Container c(file);
    if (!c.open())
        return std::nullopt;
    return c.stream(names);
}

} // namespace gw
