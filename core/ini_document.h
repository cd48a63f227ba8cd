#pragma once
// The content of one INI file, kept line by line so that writing it back
// changes only what was changed: unknown lines, comments, blank lines, the
// order of everything and each line's own line ending stay as they were.
//
// Windows profile semantics: CP949 text, sections and keys matched without
// regard to case (first occurrence wins), blanks around keys and values
// ignored, a value enclosed in a pair of matching quotes read without them,
// no escape sequences. New lines end with CRLF.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace gw {

class IniDocument {
public:
    static IniDocument parse(const QByteArray &bytes);
    QByteArray serialize() const;

    std::optional<QString> value(const QString &section, const QString &key) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    bool removeKey(const QString &section, const QString &key);
    bool removeSection(const QString &section);

    bool hasSection(const QString &section) const;
    QStringList sections() const;
    QStringList keys(const QString &section) const;

private:
    enum class Kind { Other, Section, Key };
    struct Line {
        QByteArray text;   // the line without its ending, as stored
        QByteArray ending; // "\r\n", "\n", "\r" or empty (last line)
        Kind kind = Kind::Other;
        QString name;      // section name or key, trimmed
        QString value;     // key lines: the value as read
    };
    static Line parseLine(const QByteArray &text, const QByteArray &ending);

    // Index of the section's header line, -1 when absent.
    qsizetype findSection(const QString &section) const;
    // One past the section's last line (the next header or the end).
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(qsizetype header, const QString &key) const;

    QList<Line> m_lines;
};

} // namespace gw
