#pragma once
// Inline font mark-up of a print line.
//
// A line "part1 #Fss part2 #Lcc part3" prints part 2 in font size ss and
// part 3 from column cc. The mark-up counts only when a "#L" follows the
// first "#F" (after its two size characters); a "#F" alone is plain text.
// A line that holds "PRT#F" is never mark-up for the print engine: it is
// printed and written unchanged.

#include <QByteArray>
#include <optional>

namespace printing {

struct MarkupLine {
    QByteArray part1;
    QByteArray part2;
    QByteArray part3;
    int fontSize = 0;   // the two characters after "#F" (0 when not a number)
    int column = 0;     // the two characters after "#L" through StrToIntSafe ("a1" is 1)
};

// The parts of a mark-up line, or nothing when the line is plain text.
std::optional<MarkupLine> parseMarkup(const QByteArray &line);

// True when the line is mark-up for field filling (a "#F" with a later "#L").
bool isMarkupLine(const QByteArray &line);

// True when the print engine treats the line as mark-up: a mark-up line
// that does not hold "PRT#F".
bool isEngineMarkup(const QByteArray &line);

// Text-file form: the three parts joined.
QByteArray flattenForText(const QByteArray &line);

// Preview form: part 1 and part 2 joined, left-padded with blanks to the
// column mark, three blanks, part 3.
QByteArray flattenForPreview(const QByteArray &line);

} // namespace printing
