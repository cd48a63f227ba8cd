// The .xls reader: the first worksheet of a BIFF8 workbook stream, read from
// its compound-file container (compound_file.h). The workbook globals give
// the shared strings (SST with its CONTINUE records), the number formats
// (FORMAT) and the cell styles (XF); the sheet's cells come from LABEL,
// LABELSST, RSTRING, NUMBER, RK, MULRK, BOOLERR and FORMULA (its stored
// result, a text result in the STRING record after it). Numbers are shown
// through their cell's number format as the .xlsx reader shows them.
// A BIFF5 workbook (Excel 5 and 95: no shared strings, texts in the code
// page its CODEPAGE record names, CP949 in Korean installations) is read the
// same way.
//
// Every length is checked against the record that holds it; a record past
// the end of the stream, a missing BOF or a sheet offset outside the stream
// makes the file damaged. A cell record of an older BIFF version, or a
// formula result of an unknown kind, is reported as unread.
#include "foundation/compound_file.h"
#include "foundation/sheet_reader.h"

#include <QHash>
#include <QStringDecoder>
#include <QtEndian>
#include <cstring>

namespace gw {

namespace {

enum : quint16 {
    kFormula = 0x0006,
    kEof = 0x000A,
    kFilePass = 0x002F,
    kContinue = 0x003C,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kRString = 0x00D6,
    kXf = 0x00E0,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kFormat = 0x041E,
    kBof = 0x0809,
    kCodePage = 0x0042,
};

quint16 u16(const char *p) { return qFromLittleEndian<quint16>(p); }
quint32 u32(const char *p) { return qFromLittleEndian<quint32>(p); }

double f64(const char *p)
{
    const quint64 bits = qFromLittleEndian<quint64>(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

double rkValue(quint32 rk)
{
    double v;
    if (rk & 2) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return rk & 1 ? v / 100 : v;
}

// One record with the CONTINUE records after it, as separate pieces: a text
// whose characters run into the next piece starts there again with a byte
// of its own saying whether its characters are one or two bytes wide.
class Pieces {
public:
    void add(const char *data, qsizetype size) { m_pieces.append(QByteArrayView(data, size)); }
    bool bad() const { return m_bad; }
    void start(qsizetype skip)
    {
        m_piece = 0;
        m_pos = 0;
        m_bad = m_pieces.isEmpty();
        this->skip(skip);
    }

    quint8 u8()
    {
        while (!m_bad && m_pos >= m_pieces[m_piece].size())
            nextPiece();
        return m_bad ? 0 : quint8(m_pieces[m_piece][m_pos++]);
    }
    quint16 u16()
    {
        const quint16 lo = u8();
        return quint16(lo | (u8() << 8));
    }
    quint32 u32()
    {
        const quint32 lo = u16();
        return lo | (quint32(u16()) << 16);
    }
    void skip(quint64 n)
    {
        while (!m_bad && n > 0) {
            const quint64 left = quint64(m_pieces[m_piece].size() - m_pos);
            if (n <= left) {
                m_pos += qsizetype(n);
                return;
            }
            n -= left;
            nextPiece();
        }
    }

    // A unicode string (XLUnicodeString or its rich, extended form).
    QString text()
    {
        const quint16 count = u16();
        const quint8 flags = u8();
        bool wide = flags & 1;
        const quint16 runs = flags & 8 ? u16() : 0;
        const quint32 extra = flags & 4 ? u32() : 0;
        QString out;
        int left = count;
        while (!m_bad && left > 0) {
            const QByteArrayView p = m_pieces[m_piece];
            const qsizetype avail = wide ? (p.size() - m_pos) / 2 : p.size() - m_pos;
            const int take = int(qMin<qsizetype>(avail, left));
            for (int i = 0; i < take; ++i) {
                if (wide) {
                    out += QChar(char16_t(quint8(p[m_pos]) | (quint8(p[m_pos + 1]) << 8)));
                    m_pos += 2;
                } else {
                    out += QChar(char16_t(quint8(p[m_pos++])));
                }
            }
            left -= take;
            if (left > 0) {
                nextPiece();
                if (!m_bad)
                    wide = quint8(m_pieces[m_piece][m_pos++]) & 1;
            }
        }
        skip(quint64(runs) * 4 + extra);
        return out;
    }

    // A BIFF5 text: count (two bytes, or one) and that many bytes.
    QByteArray bytes(bool shortCount)
    {
        const int count = shortCount ? u8() : u16();
        QByteArray out;
        for (int i = 0; i < count && !m_bad; ++i)
            out.append(char(u8()));
        return out;
    }

private:
    void nextPiece()
    {
        // An empty piece cannot hold the byte a text needs on entering it.
        if (++m_piece >= m_pieces.size() || m_pieces[m_piece].isEmpty()) {
            m_bad = true;
            m_piece = 0;
            m_pos = 0;
            return;
        }
        m_pos = 0;
    }

    QList<QByteArrayView> m_pieces;
    qsizetype m_piece = 0;
    qsizetype m_pos = 0;
    bool m_bad = false;
};

class Workbook {
public:
    Workbook(const QByteArray &stream, SheetGrid &grid) : m_s(stream), m_grid(grid) {}

    bool read()
    {
        qsizetype sheet = -1;
        if (!readGlobals(sheet) || sheet < 0)
            return false;
        return readSheet(sheet);
    }

private:
    struct Rec {
        quint16 type = 0;
        const char *data = nullptr;
        quint16 size = 0;
    };

    // The record at m_pos; false at the end of the stream or when the
    // record runs past it.
    bool next(Rec &r)
    {
        if (m_pos + 4 > m_s.size())
            return false;
        const char *h = m_s.constData() + m_pos;
        r.type = u16(h);
        r.size = u16(h + 2);
        if (m_pos + 4 + r.size > m_s.size()) {
            m_damaged = true;
            return false;
        }
        r.data = h + 4;
        m_pos += 4 + r.size;
        return true;
    }

    // The record and the CONTINUE records after it.
    Pieces continued(const Rec &r)
    {
        Pieces p;
        p.add(r.data, r.size);
        Rec c;
        qsizetype at = m_pos;
        while (next(c) && c.type == kContinue) {
            p.add(c.data, c.size);
            at = m_pos;
        }
        m_pos = at;
        return p;
    }

    bool bof(const Rec &r, quint16 kind) const
    {
        return r.type == kBof && r.size >= 4 && u16(r.data) == (m_biff5 ? 0x0500 : 0x0600) && u16(r.data + 2) == kind;
    }

    // A text of the record at p (after the cell header): unicode in BIFF8,
    // code-page bytes in BIFF5.
    QString text(Pieces &p, bool shortCount = false) const
    {
        if (!m_biff5)
            return p.text();
        const QByteArray b = p.bytes(shortCount);
        QStringDecoder decode(m_codePage, QStringDecoder::Flag::Stateless);
        return decode.isValid() ? decode.decode(b) : QString::fromLatin1(b);
    }

    bool readGlobals(qsizetype &sheet)
    {
        m_pos = 0;
        Rec r;
        if (!next(r) || r.type != kBof || r.size < 4)
            return false;
        m_biff5 = u16(r.data) == 0x0500;
        if (!bof(r, 0x0005))
            return false;
        while (next(r)) {
            switch (r.type) {
            case kEof:
                return !m_damaged;
            case kFilePass:
                return false;   // encrypted: not readable here
            case kCodePage:
                if (r.size >= 2) {
                    const quint16 page = u16(r.data);
                    // 1200 is UTF-16 (BIFF8 texts carry their own width);
                    // 949 and the other Windows code pages by name.
                    if (page == 949)
                        m_codePage = "windows-949";
                    else if (page != 1200 && page != 367)
                        m_codePage = "windows-" + QByteArray::number(page);
                }
                break;
            case kSst: {
                Pieces p = continued(r);
                p.start(4);
                const quint32 unique = p.u32();
                for (quint32 i = 0; i < unique && !p.bad(); ++i) {
                    QString t = p.text();
                    if (!p.bad())
                        m_strings.append(std::move(t));
                }
                break;
            }
            case kFormat:
                if (r.size >= 5) {
                    Pieces p;
                    p.add(r.data, r.size);
                    p.start(0);
                    const quint16 id = p.u16();
                    const QString code = text(p, true);
                    if (!p.bad())
                        m_formats.insert(id, code);
                }
                break;
            case kXf:
                if (r.size >= 4)
                    m_xfFormat.append(u16(r.data + 2));
                break;
            case kBoundSheet:
                // The first worksheet in the workbook's order.
                if (sheet < 0 && r.size >= 6 && quint8(r.data[5]) == 0)
                    sheet = qsizetype(u32(r.data));
                break;
            default:
                break;
            }
        }
        return false;   // no EOF: the stream is cut short
    }

    QString number(double value, quint16 xf) const
    {
        const int id = xf < m_xfFormat.size() ? m_xfFormat[xf] : 0;
        return FormatSheetNumber(value, id, m_formats.value(id));
    }

    static QString errorText(quint8 code)
    {
        switch (code) {
        case 0x00: return QStringLiteral("#NULL!");
        case 0x07: return QStringLiteral("#DIV/0!");
        case 0x0F: return QStringLiteral("#VALUE!");
        case 0x17: return QStringLiteral("#REF!");
        case 0x1D: return QStringLiteral("#NAME?");
        case 0x24: return QStringLiteral("#NUM!");
        case 0x2A: return QStringLiteral("#N/A");
        default: return QStringLiteral("#N/A");
        }
    }

    static QString boolText(bool b) { return b ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

    bool put(int row, int col, const QString &text)
    {
        if (!m_grid.put(row, col, text))
            m_stop = true;
        return !m_stop;
    }

    bool readSheet(qsizetype offset)
    {
        if (offset < 0 || offset >= m_s.size())
            return false;
        m_pos = offset;
        Rec r;
        if (!next(r) || !bof(r, 0x0010))
            return false;
        int depth = 1;           // charts and other substreams nest inside
        int pendingRow = -1;     // a formula whose text result follows
        int pendingCol = -1;
        auto dropPending = [&] {
            if (pendingRow >= 0)
                m_grid.unread(pendingRow, pendingCol);
            pendingRow = -1;
        };
        while (!m_stop && next(r)) {
            if (r.type == kBof) {
                ++depth;
                continue;
            }
            if (r.type == kEof) {
                if (--depth == 0)
                    break;
                continue;
            }
            if (depth != 1)
                continue;
            const char *d = r.data;
            const int row = r.size >= 4 ? u16(d) : -1;
            const int col = r.size >= 4 ? u16(d + 2) : -1;
            switch (r.type) {
            case kLabel:
            case kRString: {
                Pieces p = continued(r);
                p.start(6);
                const QString t = r.size >= 8 ? text(p) : QString();
                if (r.size < 8 || p.bad())
                    m_grid.unread(row, col);
                else
                    put(row, col, t);
                break;
            }
            case kLabelSst:
                if (r.size >= 10 && u32(d + 6) < quint32(m_strings.size()))
                    put(row, col, m_strings[qsizetype(u32(d + 6))]);
                else if (row >= 0)
                    m_grid.unread(row, col);
                break;
            case kNumber:
                if (r.size >= 14)
                    put(row, col, number(f64(d + 6), u16(d + 4)));
                else if (row >= 0)
                    m_grid.unread(row, col);
                break;
            case kRk:
                if (r.size >= 10)
                    put(row, col, number(rkValue(u32(d + 6)), u16(d + 4)));
                else if (row >= 0)
                    m_grid.unread(row, col);
                break;
            case kMulRk:
                if (r.size >= 6 && (r.size - 6) % 6 == 0) {
                    const int count = (r.size - 6) / 6;
                    for (int i = 0; i < count && !m_stop; ++i)
                        put(row, col + i, number(rkValue(u32(d + 4 + 6 * i + 2)), u16(d + 4 + 6 * i)));
                } else if (row >= 0) {
                    m_grid.unread(row, col);
                }
                break;
            case kBoolErr:
                if (r.size >= 8)
                    put(row, col, d[7] ? errorText(quint8(d[6])) : boolText(d[6] != 0));
                else if (row >= 0)
                    m_grid.unread(row, col);
                break;
            case kFormula:
                dropPending();
                if (r.size < 20) {
                    if (row >= 0)
                        m_grid.unread(row, col);
                    break;
                }
                if (u16(d + 12) != 0xFFFF) {
                    put(row, col, number(f64(d + 6), u16(d + 4)));
                    break;
                }
                switch (quint8(d[6])) {
                case 0:
                    pendingRow = row;
                    pendingCol = col;
                    break;
                case 1:
                    put(row, col, boolText(d[8] != 0));
                    break;
                case 2:
                    put(row, col, errorText(quint8(d[8])));
                    break;
                case 3:
                    break;   // an empty text
                default:
                    m_grid.unread(row, col);
                }
                break;
            case kString: {
                Pieces p = continued(r);
                p.start(0);
                const QString t = text(p);
                if (pendingRow >= 0) {
                    if (p.bad())
                        m_grid.unread(pendingRow, pendingCol);
                    else
                        put(pendingRow, pendingCol, t);
                }
                pendingRow = -1;
                break;
            }
            // Cell records of BIFF2 to BIFF4 have no place in a BIFF8 sheet.
            case 0x0002:
            case 0x0003:
            case 0x0004:
            case 0x0005:
            case 0x0206:
            case 0x0406:
                if (row >= 0)
                    m_grid.unread(row, col);
                break;
            default:
                break;
            }
        }
        dropPending();
        return m_stop || (!m_damaged && depth == 0);
    }

    const QByteArray &m_s;
    SheetGrid &m_grid;
    qsizetype m_pos = 0;
    bool m_damaged = false;
    bool m_stop = false;
    bool m_biff5 = false;
    QByteArray m_codePage = "windows-1252";
    QStringList m_strings;
    QHash<int, QString> m_formats;
    QList<quint16> m_xfFormat;
};

} // namespace

bool ReadXlsWorkbook(const QByteArray &file, SheetGrid &grid)
{
    const auto stream = ReadCompoundStream(file, {QStringLiteral("Workbook"), QStringLiteral("Book")});
    if (!stream)
        return false;
    Workbook book(*stream, grid);
    return book.read() && !grid.tooLarge();
}

} // namespace gw
