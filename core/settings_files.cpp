/*
 * Keeps options, texts, folders and window positions in INI files, building the IniFile object
 * anew for each call, so no value is cached here. The option, text and folder functions go
 * straight to one section and key. Window placement has two halves: SaveFormPosition writes the
 * numbers, and RestoreFormPosition reads them, moves and resizes the form and then lets
 * KeepFormOnScreen correct the result. A form must use the same section name for both halves.
 */
#include "core/settings_files.h"

#include "core/ini_file.h"
#include "core/number_routines.h"
#include "core/paths.h"
#include "core/server_folder.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace gw {

namespace {

const QString kSet = QStringLiteral("SET");
const QString kMissing = QStringLiteral("xxx");

IniFile logIni(const QString &folder, const QString &name)
{
    return IniFile(FindPath(folder, QStringLiteral("LOG/") + name));
}

IniFile foundIni(bool shared)
{
    return logIni(shared ? GetServerFolder() : ProgramFolder(), QStringLiteral("QNFOUND.INI"));
}

IniFile stringIni()
{
    return logIni(ProgramFolder(), QStringLiteral("QNSTRING.INI"));
}

IniFile positionIni()
{
    return logIni(ProgramFolder(), QStringLiteral("QNPOSITION.INI"));
}

int limitedScreenWidth(QWidget *form)
{
    QScreen *screen = form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With no screen at all the width is 1024. A screen 800 wide gives 1024, one of 1280 gives
    // 1280 and one of 1920 gives 1360.
    const int width = screen ? screen->geometry().width() : 1024;
    return std::clamp(width, 1024, 1360);
}

} // namespace

int ReadFoundOption(const QString &name, bool shared)
{
    const QString text = foundIni(shared).readString(kSet, name, QStringLiteral("0"));
    return StrToIntSafe(text);
}

bool WriteFoundOption(const QString &name, int value, bool shared)
{
    foundIni(shared).writeInteger(kSet, name, value);
    return true;
}

QString ReadStringSetting(const QString &section, const QString &key, const QString &def)
{
    // Upper-casing comes after the read, so it covers def as well and leaves the file's own case
    // alone. Paths belong in ReadFolderSetting, which keeps their case.
    return stringIni().readString(section, key, def).toUpper();
}

bool WriteStringSetting(const QString &section, const QString &key, const QString &value)
{
    stringIni().writeString(section, key, value);
    return true;
}

QString ReadFolderSetting(const QString &key, const QString &whenBlank)
{
    const QString folder = stringIni().readString(QStringLiteral("DIR"), key);
    // Trimming serves the test only: a folder of nothing but blanks counts as none, any other is
    // returned untrimmed.
    return folder.trimmed().isEmpty() ? whenBlank : folder;
}

void WriteFolderSetting(const QString &key, const QString &folder)
{
    stringIni().writeString(QStringLiteral("DIR"), key, folder);
}

bool RestoreFormPosition(QWidget *form, const QString &section, int defaultTop, int defaultLeft,
                         bool defaultWidth)
{
    // These values stand unless a stored key replaces them, each key on its own. A height or width
    // of 0 means that the form keeps its present one.
    int top = defaultTop;
    int left = defaultLeft;
    int height = 0;
    int width = defaultWidth ? limitedScreenWidth(form) : 0;
    if (QFileInfo(FindPath(ProgramFolder(), QStringLiteral("LOG"))).isDir()) {
        const IniDocument doc = positionIni().read();
        auto stored = [&](const char *key) { return doc.value(section, QString::fromLatin1(key)); };
        if (auto v = stored("TOP"))
            top = StrToIntSafe(*v);
        if (auto v = stored("LEFT"))
            left = StrToIntSafe(*v);
        if (auto v = stored("HEIGHT"))
            height = StrToIntSafe(*v);
        // A stored WIDTH replaces the screen-derived one even when it is 0; the form's own width
        // then stays.
        if (auto v = stored("WIDTH"))
            width = StrToIntSafe(*v);
    }
    form->move(left, top);
    if (height > 0 || width > 0)
        form->resize(width > 0 ? width : form->width(), height > 0 ? height : form->height());
    // Must come last, since it corrects the position and size set just above.
    KeepFormOnScreen(form);
    return true;
}

void KeepFormOnScreen(QWidget *form)
{
    QScreen *screen = form->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect inner = form->geometry();
    const QRect outer = form->frameGeometry();
    QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                   outer.bottom() - inner.bottom());
    // Before the native window exists the two rectangles tell nothing about the frame, so only a
    // title bar of the style's height is assumed, without side borders.
    if (!form->testAttribute(Qt::WA_WState_Created) || frame.isNull())
        frame = QMargins(0, form->style()->pixelMetric(QStyle::PM_TitleBarHeight), 0, 0);
    const QSize room(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
    // The minimum size is applied last and wins, so a form whose minimum exceeds the room stays
    // larger than the area.
    const QSize size = form->size().boundedTo(room).expandedTo(form->minimumSize());
    if (size != form->size())
        form->resize(size);
    const int outerWidth = size.width() + frame.left() + frame.right();
    const int outerHeight = size.height() + frame.top() + frame.bottom();
    // QRect's right() is left + width - 1, hence the + 1. In an area of 0 to 1919, a window 800
    // wide at x 1500 moves to 1120. The outer max makes the left and top edges win when the window
    // does not fit.
    const int x = std::max(area.left(), std::min(form->x(), area.right() + 1 - outerWidth));
    const int y = std::max(area.top(), std::min(form->y(), area.bottom() + 1 - outerHeight));
    if (QPoint(x, y) != form->pos())
        form->move(x, y);
}

bool SaveFormPosition(QWidget *form, const QString &section, int top, int left)
{
    const bool sizeable = form->minimumSize() != form->maximumSize();
    // A maximised or fixed-size form leaves any HEIGHT and WIDTH already in the file untouched, so
    // the last normal size is not lost.
    const bool withSize = sizeable && !form->isMaximized();
    const int height = form->height();
    const int width = form->width();
    positionIni().update([&](IniDocument &doc) {
        doc.setValue(section, QStringLiteral("TOP"), QString::number(top));
        doc.setValue(section, QStringLiteral("LEFT"), QString::number(left));
        if (withSize) {
            doc.setValue(section, QStringLiteral("HEIGHT"), QString::number(height));
            doc.setValue(section, QStringLiteral("WIDTH"), QString::number(width));
        }
        return true;
    });
    return true;
}

bool SaveFormPosition(QWidget *form, const QString &section)
{
    // y() and x() include the frame, just as move() does, so saving and restoring does not shift
    // the window by its title bar.
    return SaveFormPosition(form, section, form->y(), form->x());
}

} // namespace gw
