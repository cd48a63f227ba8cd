/*
 * Parses INI bytes into a flat list of lines, answers lookups by scanning it, and joins the lines
 * again for writing. A section is not an object of its own but the run of lines from its header up
 * to the next header, so lookups go through findSection(), sectionEnd() and findKey(). Each line
 * holds its raw bytes beside the decoded name and value; serialize() uses only the raw bytes, so
 * an edit must update both. Keys above the first header belong to no section and are not found.
 */
#include "core/ini_document.h"

#include "core/cp949.h"

namespace gw {

namespace {

const QByteArray kCrLf("\r\n");

QString unquote(const QString &value)
{
    // A single quote character on its own is too short to be a pair and stays as it is. Blanks
    // inside the quotes survive, since trimming happens before this call.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A value or name written to a file must not break its line structure.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

IniDocument::Line IniDocument::parseLine(const QByteArray &text, const QByteArray &ending)
{
    Line line;
    line.text = text;
    line.ending = ending;
    const QString decoded = cp949::decode(text).trimmed();
    if (decoded.startsWith(QLatin1Char('['))) {
        const qsizetype close = decoded.indexOf(QLatin1Char(']'));
        line.kind = Kind::Section;
        // A header without ']' takes the rest of the line as its name, so "[Main" and "[Main]" are
        // the same section. Text after the ']' is ignored for the name but kept in the raw line.
        line.name = (close < 0 ? decoded.mid(1) : decoded.mid(1, close - 1)).trimmed();
        return line;
    }
    if (decoded.startsWith(QLatin1Char(';')))
        return line;
    // Only the first '=' splits the line: "a=b=c" is key "a" with value "b=c". A line with no '='
    // or with nothing before it stays Other and is merely carried along.
    const qsizetype eq = decoded.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return line;
    line.kind = Kind::Key;
    line.name = decoded.left(eq).trimmed();
    line.value = unquote(decoded.mid(eq + 1).trimmed());
    return line;
}

IniDocument IniDocument::parse(const QByteArray &bytes)
{
    IniDocument doc;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        QByteArray ending;
        if (end < n) {
            // CR and LF count as one ending only when adjacent in that order; a lone CR or LF ends
            // a line by itself.
            if (bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n')
                ending = kCrLf;
            else
                ending = QByteArray(1, bytes[end]);
        }
        doc.m_lines.append(parseLine(bytes.mid(start, end - start), ending));
        // The ending is empty only at the end of the data, so each round moves forward. Since text
        // and ending together cover every byte, parsing and serializing without a change gives
        // back the same bytes.
        start = end + ending.size();
    }
    return doc;
}

QByteArray IniDocument::serialize() const
{
    QByteArray out;
    for (const Line &line : m_lines) {
        out += line.text;
        out += line.ending;
    }
    return out;
}

qsizetype IniDocument::findSection(const QString &section) const
{
    const QString wanted = section.trimmed();
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, wanted))
            return i;
    }
    return -1;
}

qsizetype IniDocument::sectionEnd(qsizetype header) const
{
    // Comments and blank lines above the next header count as part of this section, which matters
    // for removeSection().
    qsizetype i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

qsizetype IniDocument::findKey(qsizetype header, const QString &key) const
{
    const QString wanted = key.trimmed();
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Key && sameName(m_lines[i].name, wanted))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::value(const QString &section, const QString &key) const
{
    const qsizetype header = findSection(section);
    // An absent section or key gives nullopt, while "key=" gives an empty string, so callers can
    // tell the two apart.
    if (header < 0)
        return std::nullopt;
    const qsizetype i = findKey(header, key);
    if (i < 0)
        return std::nullopt;
    return m_lines[i].value;
}

void IniDocument::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString v = oneLine(value);
    qsizetype header = findSection(section);
    if (header >= 0) {
        const qsizetype i = findKey(header, key);
        if (i >= 0) {
            // Keep the key as the file spells it; only the value changes.
            Line &line = m_lines[i];
            // Text and value are replaced together, and the ending is left alone so the line keeps
            // its own. Blanks around the '=' and quotes around the old value are not carried over.
            line.text = cp949::encode(line.name) + '=' + cp949::encode(v);
            line.value = v;
            return;
        }
        // New key: after the section's last non-blank line.
        qsizetype at = sectionEnd(header);
        // Backs over trailing blank lines so the key joins its block and the gap before the next
        // header remains. For "[A]", "x=1", a blank line and "[B]", at goes from 3 to 2. It stops
        // below the header, so an empty section gets its key directly under it.
        while (at > header + 1 && m_lines[at - 1].text.trimmed().isEmpty())
            --at;
        // The file's last line may have no ending; without one the new key would run on in the
        // same line.
        if (at > 0 && m_lines[at - 1].ending.isEmpty())
            m_lines[at - 1].ending = kCrLf;
        // Built through parseLine() so that the new line's kind, name and value are what a later
        // parse of the same bytes would give.
        m_lines.insert(at, parseLine(cp949::encode(oneLine(key.trimmed())) + '=' + cp949::encode(v), kCrLf));
        return;
    }
    if (!m_lines.isEmpty() && m_lines.back().ending.isEmpty())
        m_lines.back().ending = kCrLf;
    m_lines.append(parseLine('[' + cp949::encode(oneLine(section.trimmed())) + ']', kCrLf));
    m_lines.append(parseLine(cp949::encode(oneLine(key.trimmed())) + '=' + cp949::encode(v), kCrLf));
}

bool IniDocument::removeKey(const QString &section, const QString &key)
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return false;
    const qsizetype i = findKey(header, key);
    if (i < 0)
        return false;
    // Only the first match goes. If the section holds the same key again further down, that one is
    // found from now on.
    m_lines.removeAt(i);
    return true;
}

bool IniDocument::removeSection(const QString &section)
{
    const qsizetype header = findSection(section);
    if (header < 0)
        return false;
    // Takes the header and everything up to the next header, comments included. A second section
    // of the same name stays and becomes the one lookups find.
    m_lines.remove(header, sectionEnd(header) - header);
    return true;
}

bool IniDocument::hasSection(const QString &section) const
{
    return findSection(section) >= 0;
}

QStringList IniDocument::sections() const
{
    QStringList out;
    // Lists headers in file order and does not merge repeats, so a name can appear twice although
    // lookups reach only its first section.
    for (const Line &line : m_lines) {
        if (line.kind == Kind::Section)
            out << line.name;
    }
    return out;
}

QStringList IniDocument::keys(const QString &section) const
{
    QStringList out;
    const qsizetype header = findSection(section);
    if (header < 0)
        return out;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == Kind::Key)
            out << m_lines[i].name;
    }
    return out;
}

} // namespace gw
