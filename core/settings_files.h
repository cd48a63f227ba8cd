#pragma once
// What the forms remember between runs:
//  - QNFOUND.INI, section SET: integer options (the program folder's LOG,
//    or the data folder's LOG for the shared copy);
//  - QNSTRING.INI: remembered texts, any section and key (program folder's LOG);
//  - QNPOSITION.INI: each window's TOP, LEFT, HEIGHT, WIDTH under its name
//    (program folder's LOG).
// Writers create the LOG folder when missing; RestoreFormPosition never
// creates anything. Failures are not reported; missing values give defaults.

#include <QString>

class QWidget;

namespace gw {

int ReadFoundOption(const QString &name, bool shared);
bool WriteFoundOption(const QString &name, int value, bool shared);

// The stored text upper-cased; def (upper-cased) when the key is missing.
QString ReadStringSetting(const QString &section, const QString &key, const QString &def);
// Writes value unchanged.
bool WriteStringSetting(const QString &section, const QString &key, const QString &value);

// A remembered folder, key GETDIR (import), PUTDIR (exports) or a report's
// key of section DIR in QNSTRING.INI, exactly as stored: a folder keeps its
// case (Linux paths are case-sensitive). whenBlank when none is stored.
QString ReadFolderSetting(const QString &key, const QString &whenBlank);
// Remembers the folder under key of section DIR, as it is.
void WriteFolderSetting(const QString &key, const QString &folder);

// Places form at its stored position and size (section = the form's name):
// stored TOP/LEFT or the defaults; stored HEIGHT/WIDTH when greater than 0;
// without a stored WIDTH and with defaultWidth, the screen width limited to
// 1024..1360. The window is then kept on the screen (KeepFormOnScreen), so
// a position or size stored on a larger screen never hides its title bar or
// its buttons. Returns true.
bool RestoreFormPosition(QWidget *form, const QString &section, int defaultTop, int defaultLeft,
                         bool defaultWidth);
// Keeps a window, its frame included, inside its screen's available area:
// a size larger than the area is cut down to it (never below the window's
// minimum size), then the window is moved in. Before the window is first
// shown its frame is not known, and a title bar's height is allowed for.
void KeepFormOnScreen(QWidget *form);
// Stores TOP and LEFT; HEIGHT and WIDTH too when the form is resizable (its
// minimum and maximum sizes differ) and not maximised. Returns true.
bool SaveFormPosition(QWidget *form, const QString &section, int top, int left);
// The same with the form's own position.
bool SaveFormPosition(QWidget *form, const QString &section);

} // namespace gw
