// The .xlsx reader: the first worksheet of the workbook, its shared strings
// and the number formats of its cell styles, through libzip and Qt's XML
// stream reader. Each member is read only up to what a sheet within the
// import's limits can need (a small zip can expand to gigabytes), cell text
// is gathered without recursing into nested elements (a cell can hold
// thousands of them), and every number in the markup that places or picks a
// value (row numbers, shared-string indexes) is checked: a bad row number
// makes the file damaged, a bad string index an unread cell.
#include "foundation/sheet_reader.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <zip.h>

namespace gw {

namespace {

// A sheet of kSheetMaxCells cells takes well under this much markup; the
// other members are small.
constexpr zip_uint64_t kMaxSheetMember = 160u * 1024 * 1024;
constexpr zip_uint64_t kMaxStringsMember = 64u * 1024 * 1024;
constexpr zip_uint64_t kMaxSmallMember = 8u * 1024 * 1024;

// The text of the element just started, its nested elements' text
// included, read without recursion; the reader stands on its end.
QString elementText(QXmlStreamReader &r)
{
    QString text;
    int depth = 1;
    while (depth > 0 && !r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::Characters:
            text += r.text();
            break;
        case QXmlStreamReader::StartElement:
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    return text;
}

class Archive {
public:
    explicit Archive(const QString &path)
    {
        int error = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    }
    ~Archive()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    bool isOpen() const { return m_zip != nullptr; }

    // The member's bytes; nullopt when it is missing, larger than limit or
    // does not read.
    std::optional<QByteArray> read(const QString &name, zip_uint64_t limit = kMaxSmallMember) const
    {
        zip_stat_t st;
        zip_stat_init(&st);
        const QByteArray n = name.toUtf8();
        if (zip_stat(m_zip, n.constData(), ZIP_FL_NOCASE, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
            || st.size > limit)
            return std::nullopt;
        zip_file_t *f = zip_fopen(m_zip, n.constData(), ZIP_FL_NOCASE);
        if (!f)
            return std::nullopt;
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t got = zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        if (got != zip_int64_t(st.size))
            return std::nullopt;
        return data;
    }

private:
    zip_t *m_zip = nullptr;
};

QStringList sharedStrings(const QByteArray &xml)
{
    QStringList list;
    QXmlStreamReader r(xml);
    QString current;
    bool inSi = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("si")) {
                inSi = true;
                current.clear();
            } else if (inSi && r.name() == QLatin1String("t")) {
                current += elementText(r);
            } else if (inSi && (r.name() == QLatin1String("rPh"))) {
                r.skipCurrentElement(); // phonetic guides are not part of the text
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
            list << current;
            inSi = false;
        }
    }
    return list;
}

struct Styles {
    QList<int> numFmtOfXf;
    QHash<int, QString> codes;
};

Styles readStyles(const QByteArray &xml)
{
    Styles s;
    QXmlStreamReader r(xml);
    bool inCellXfs = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == QLatin1String("numFmt"))
                s.codes.insert(r.attributes().value(QLatin1String("numFmtId")).toInt(),
                               r.attributes().value(QLatin1String("formatCode")).toString());
            else if (r.name() == QLatin1String("cellXfs"))
                inCellXfs = true;
            else if (inCellXfs && r.name() == QLatin1String("xf"))
                s.numFmtOfXf << r.attributes().value(QLatin1String("numFmtId")).toInt();
        } else if (r.isEndElement() && r.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return s;
}

// The path of the first worksheet in the workbook's order.
QString firstSheetPath(const Archive &zip)
{
    const auto book = zip.read(QStringLiteral("xl/workbook.xml"));
    const auto rels = zip.read(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (book && rels) {
        QString id;
        QXmlStreamReader r(*book);
        while (!r.atEnd() && id.isEmpty()) {
            r.readNext();
            if (r.isStartElement() && r.name() == QLatin1String("sheet"))
                for (const QXmlStreamAttribute &a : r.attributes())
                    if (a.name() == QLatin1String("id"))
                        id = a.value().toString();
        }
        QXmlStreamReader rr(*rels);
        while (!rr.atEnd()) {
            rr.readNext();
            if (rr.isStartElement() && rr.name() == QLatin1String("Relationship")
                && rr.attributes().value(QLatin1String("Id")) == id) {
                QString target = rr.attributes().value(QLatin1String("Target")).toString();
                if (target.startsWith(QLatin1Char('/')))
                    return target.mid(1);
                return QStringLiteral("xl/") + target;
            }
        }
    }
    return QStringLiteral("xl/worksheets/sheet1.xml");
}

// "BC12" -> column 54 (0-based); -1 without letters.
int columnOf(QStringView ref)
{
    int column = 0;
    int letters = 0;
    for (QChar c : ref) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            column = column * 26 + (c.unicode() - 'A' + 1);
        else
            break;
        ++letters;
    }
    return letters && letters <= 3 ? column - 1 : -1;
}

} // namespace

bool ReadXlsxWorkbook(const QString &path, SheetGrid &grid)
{
    Archive zip(path);
    if (!zip.isOpen())
        return false;
    const auto sheet = zip.read(firstSheetPath(zip), kMaxSheetMember);
    if (!sheet)
        return false;
    const QStringList strings =
        sharedStrings(zip.read(QStringLiteral("xl/sharedStrings.xml"), kMaxStringsMember).value_or(QByteArray()));
    const Styles styles = readStyles(zip.read(QStringLiteral("xl/styles.xml")).value_or(QByteArray()));

    QXmlStreamReader r(*sheet);
    int rowIndex = -1;
    int column = -1;
    QString type;
    int style = 0;
    QString value;
    bool inCell = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto name = r.name();
            if (name == QLatin1String("row")) {
                const auto n = r.attributes().value(QLatin1String("r"));
                bool ok = true;
                const int number = n.isEmpty() ? rowIndex + 2 : n.toInt(&ok);
                if (!ok || number < 1 || number > kSheetMaxRows)
                    return false;
                rowIndex = number - 1;
                column = -1;
            } else if (name == QLatin1String("c")) {
                const auto ref = r.attributes().value(QLatin1String("r"));
                const int c = ref.isEmpty() ? -1 : columnOf(ref);
                column = c >= 0 ? c : column + 1;
                type = r.attributes().value(QLatin1String("t")).toString();
                bool ok = false;
                style = r.attributes().value(QLatin1String("s")).toInt(&ok);
                if (!ok)
                    style = 0;
                value.clear();
                inCell = true;
            } else if (inCell && (name == QLatin1String("v") || name == QLatin1String("t"))) {
                value += elementText(r);
            } else if (inCell && name == QLatin1String("rPh")) {
                r.skipCurrentElement();
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("c") && inCell) {
            inCell = false;
            if (rowIndex < 0)
                rowIndex = 0;   // cells before any row element
            QString shown;
            bool unread = false;
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int i = value.trimmed().toInt(&ok);
                if (ok && i >= 0 && i < strings.size())
                    shown = strings[i];
                else
                    unread = true;
            } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")
                       || type == QLatin1String("e")) {
                shown = value;
            } else if (type == QLatin1String("b")) {
                shown = value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (type == QLatin1String("d")) {
                // An ISO 8601 date (and time): the date as dates are shown.
                static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d"));
                shown = iso.match(value).hasMatch() ? value.left(10) : value;
            } else if (type.isEmpty() || type == QLatin1String("n")) {
                if (!value.isEmpty()) {
                    bool ok = false;
                    const double number = value.trimmed().toDouble(&ok);
                    const int fmt = style >= 0 && style < styles.numFmtOfXf.size() ? styles.numFmtOfXf[style] : 0;
                    if (ok)
                        shown = FormatSheetNumber(number, fmt, styles.codes.value(fmt));
                    else
                        unread = true;
                }
            } else {
                unread = true;
            }
            if (unread)
                grid.unread(rowIndex, column);
            else if (!grid.put(rowIndex, column, shown))
                return false;
        }
    }
    return !r.hasError();
}

} // namespace gw
