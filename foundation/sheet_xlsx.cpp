// The .xlsx reader: the first worksheet of the workbook, its shared strings
// and the number formats of its cell styles, through libzip and Qt's XML
// stream reader.
#include "foundation/sheet_reader.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <zip.h>

namespace gw {

namespace {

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

    // The member's bytes; nullopt when it is missing or does not read.
    std::optional<QByteArray> read(const QString &name) const
    {
        zip_stat_t st;
        zip_stat_init(&st);
        const QByteArray n = name.toUtf8();
        if (zip_stat(m_zip, n.constData(), ZIP_FL_NOCASE, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)
            || st.size > 512u * 1024 * 1024)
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
                current += r.readElementText();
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

std::optional<SheetRows> ReadXlsxSheet(const QString &path)
{
    Archive zip(path);
    if (!zip.isOpen())
        return std::nullopt;
    const auto sheet = zip.read(firstSheetPath(zip));
    if (!sheet)
        return std::nullopt;
    const QStringList strings = sharedStrings(zip.read(QStringLiteral("xl/sharedStrings.xml")).value_or(QByteArray()));
    const Styles styles = readStyles(zip.read(QStringLiteral("xl/styles.xml")).value_or(QByteArray()));

    SheetRows rows;
    QXmlStreamReader r(*sheet);
    int rowIndex = -1;
    int column = -1;
    QString type;
    int style = 0;
    QString value;
    bool inCell = false;
    auto put = [&rows](int row, int col, const QString &text) {
        if (text.isEmpty() || row < 0 || col < 0 || row > 1048575 || col > 16383)
            return;
        while (rows.size() <= row)
            rows.append(QStringList());
        QStringList &cells = rows[row];
        while (cells.size() <= col)
            cells.append(QString());
        cells[col] = text;
    };
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const auto name = r.name();
            if (name == QLatin1String("row")) {
                const auto n = r.attributes().value(QLatin1String("r"));
                rowIndex = n.isEmpty() ? rowIndex + 1 : n.toInt() - 1;
                column = -1;
            } else if (name == QLatin1String("c")) {
                const auto ref = r.attributes().value(QLatin1String("r"));
                const int c = ref.isEmpty() ? -1 : columnOf(ref);
                column = c >= 0 ? c : column + 1;
                type = r.attributes().value(QLatin1String("t")).toString();
                style = r.attributes().value(QLatin1String("s")).toInt();
                value.clear();
                inCell = true;
            } else if (inCell && (name == QLatin1String("v") || name == QLatin1String("t"))) {
                value += r.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (r.isEndElement() && r.name() == QLatin1String("c") && inCell) {
            inCell = false;
            QString shown;
            if (type == QLatin1String("s")) {
                const int i = value.toInt();
                shown = i >= 0 && i < strings.size() ? strings[i] : QString();
            } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")
                       || type == QLatin1String("e")) {
                shown = value;
            } else if (type == QLatin1String("b")) {
                shown = value.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
            } else if (!value.isEmpty()) {
                bool ok = false;
                const double number = value.toDouble(&ok);
                const int fmt = style >= 0 && style < styles.numFmtOfXf.size() ? styles.numFmtOfXf[style] : 0;
                shown = ok ? FormatSheetNumber(number, fmt, styles.codes.value(fmt)) : value;
            }
            put(rowIndex, column, shown);
        }
    }
    if (r.hasError())
        return std::nullopt;
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

} // namespace gw
