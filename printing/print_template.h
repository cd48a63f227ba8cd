#pragma once
// Print templates: text files (CP949, one printed line per text line) with
// dot-fields such as ".TITLE" or ".GWM01" where values go.
//
// Lines are CP949 byte strings; every width counts bytes, so a Korean
// syllable takes two columns. No routine here leaves half of a double-byte
// character in a line.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace printing {

// Ordered (key, value) pairs of CP949 texts.
using TemplateFields = QList<QPair<QByteArray, QByteArray>>;

// A pair from Unicode texts (encoded to CP949).
QPair<QByteArray, QByteArray> templateField(const QString &key, const QString &value);

// Template path for a report: <data folder>/sys/<name>.TXT, or the name
// itself under sys when it already holds a dot.
QString templatePath(const QString &reportName);

// Reads lines 0..lastIndex of the file into lines (missing lines are empty,
// lines of 255 bytes or more are cut to 254). When the file does not exist,
// shows the missing-template message and returns false.
bool LoadPrintTemplate(const QString &path, QList<QByteArray> &lines, int lastIndex);

// Replaces every key of pairs in line (see the .cpp for the column rules).
// blank: keys are replaced by blanks instead of their values.
void FillTemplateFields(const QByteArray &line, const TemplateFields &pairs,
                        QByteArray &result, bool blank = false);

// Convenience form returning the filled line.
QByteArray fillTemplateLine(const QByteArray &line, const TemplateFields &pairs,
                            bool blank = false);

} // namespace printing
