#pragma once
// The printer's face and its size in the engine's character cells.
//
// Reports are laid out for a fixed-pitch Korean face (굴림체 and its
// kin) that this system does not have. The program names its stand-in
// itself, the monospace Korean face it installs (Hangul exactly twice the
// width of a Latin letter), instead of leaving the choice to the system's
// font matching, which differs from desk to desk. Each character is drawn
// in its own cell (a double-byte character in two), in a size that keeps
// the glyph inside its cell's width and the line pitch, whatever size was
// asked for.

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>

class QPaintDevice;

namespace printing {

// The face the project installs for fixed-pitch Korean text.
QString monospaceKoreanFace();

// The face to draw with for a chosen font name: the chosen face when it
// is installed here, else (a Windows face, an empty name, a face this
// desk lacks) the project's monospace Korean face.
QString printerFace(const QString &chosen);

// A font for the printer or screen: the face of printerFace(chosen), fixed
// pitch, at the point size given.
QFont printerFont(const QString &chosen, double pointSize, bool bold = false);

// Fonts fitted to cells of one width and height on one device.
class CellFonts {
public:
    explicit CellFonts(QPaintDevice *device) : m_device(device) {}

    // The font that keeps every character of its face inside cellWidth
    // (a double-byte character inside two cells) and ascent plus descent
    // within pitch: font itself when it fits, else the same face smaller.
    QFont fitted(const QFont &font, double cellWidth, double pitch);

    // For a character the fitted font lacks (drawn in a fallback face):
    // the font that keeps it inside cells x cellWidth and inside the line
    // whose baseline lies ascent (of the fitted font) below the row top.
    QFont forCharacter(const QFont &fitted, const QString &ch, int cells, double cellWidth, double pitch);

    // True when the fitted font's face has a glyph for ch.
    bool hasGlyph(const QFont &fitted, const QString &ch);

private:
    QPaintDevice *m_device;
    QHash<QString, QFont> m_fitted;
    QHash<QString, QFont> m_characters;
    QHash<QString, QRawFont> m_raw;
};

} // namespace printing
