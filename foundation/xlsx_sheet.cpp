/*
 * Builds a one-sheet workbook in a hidden file beside the target and swaps it in once everything
 * has succeeded. The constructor reserves a unique name and starts the workbook on it, the write
 * methods add cells, and commit() closes the workbook and renames the file. A refused cell does
 * not stop the writing: it is remembered in m_failed and makes commit() return false. A sheet that
 * did not open ignores writes, and the destructor discards whatever was not committed.
 */
#include "foundation/xlsx_sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <cstring>
#include <xlsxwriter.h>

namespace gw {

namespace {
constexpr int kMaxCellText = 32767;
}

XlsxSheet::XlsxSheet(const QString &targetPath, Order order)
    : m_target(targetPath)
{
    const QFileInfo info(targetPath);
    // Same directory as the target, because rename() cannot move a file across file systems.
    QTemporaryFile reserve(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                           + QStringLiteral(".XXXXXX"));
    // The file must outlive this object, since the library opens it again by name; from here on
    // the destructor or commit() disposes of it.
    reserve.setAutoRemove(false);
    if (!reserve.open())
        return;
    m_temp = reserve.fileName();
    reserve.close();
    lxw_workbook_options options{};
    options.constant_memory = order == Order::InOrder ? LXW_TRUE : LXW_FALSE;
    const QByteArray tmpdir = QFile::encodeName(info.absolutePath());
    // The option holds a bare pointer, so the bytes need a named variable that lives through the
    // call below.
    options.tmpdir = const_cast<char *>(tmpdir.constData());
    m_book = workbook_new_opt(QFile::encodeName(m_temp).constData(), &options);
    if (m_book)
        m_sheet = workbook_add_worksheet(m_book, nullptr);
    if (!m_sheet)
        m_failed = true;
}

XlsxSheet::~XlsxSheet()
{
    if (m_book) {
        // Closed before the removal below: closing writes the file out, and would bring it back if
        // it came second.
        workbook_close(m_book);
        m_book = nullptr;
    }
    if (!m_temp.isEmpty())
        QFile::remove(m_temp);
}

void XlsxSheet::writeText(int row, int column, const QString &text)
{
    if (m_sheet && !text.isEmpty())
        writeUtf8(row, column, text.toUtf8());
}

void XlsxSheet::writeUtf8(int row, int column, QByteArrayView utf8)
{
    if (!m_sheet || utf8.isEmpty())
        return;
    // Line ends as spreadsheet programs write them (LF): a CR would arrive
    // as "_x000D_" in some of them. CR LF and a lone CR become LF.
    m_cell.resize(0);
    m_cell.reserve(utf8.size() + 1);
    const char *p = utf8.data();
    const char *end = p + utf8.size();
    while (p < end) {
        const char *cr = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p)));
        if (!cr) {
            m_cell.append(p, end - p);
            break;
        }
        m_cell.append(p, cr - p);
        m_cell.append('\n');
        p = cr + 1;
        // Skips the LF of a pair, so "a\r\nb" gives one line end and "a\r\rb" gives two.
        if (p < end && *p == '\n')
            ++p;
    }
    // Excel's limit counts UTF-16 units; UTF-8 never has fewer bytes than
    // that, so only a long text needs counting.
    if (m_cell.size() > kMaxCellText) {
        // 20,000 Hangul syllables take 60,000 bytes but count 20,000 units: the loop then runs to
        // the end and truncate() removes nothing.
        qsizetype units = 0;
        qsizetype cut = 0;
        for (; cut < m_cell.size(); ++cut) {
            const unsigned char c = static_cast<unsigned char>(m_cell[cut]);
            if ((c & 0xC0) == 0x80)
                continue;   // continues a character
            const int width = c >= 0xF0 ? 2 : 1;   // four-byte forms are surrogate pairs
            // A surrogate pair is kept or dropped whole: with 32,766 units counted, a four-byte
            // character would make 32,768, so the text ends before it.
            if (units + width > kMaxCellText)
                break;
            units += width;
        }
        m_cell.truncate(cut);
    }
    if (worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), m_cell.constData(), nullptr)
        != LXW_NO_ERROR)
        m_failed = true;
}

void XlsxSheet::writeNumber(int row, int column, double value)
{
    if (m_sheet && worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, nullptr)
                       != LXW_NO_ERROR)
        m_failed = true;
}

bool XlsxSheet::commit()
{
    if (!m_book)
        return false;
    const lxw_error closed = workbook_close(m_book);
    // The close has freed the workbook and its sheet, even when it failed; clearing both keeps the
    // destructor from closing again and turns later writes into no-ops.
    m_book = nullptr;
    m_sheet = nullptr;
    if (closed != LXW_NO_ERROR || m_failed)
        return false;
    // QTemporaryFile creates its file for the owner alone, and the rename would carry that over to
    // the target.
    QFile::setPermissions(m_temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                      | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // rename() replaces the target in one step.
    if (std::rename(QFile::encodeName(m_temp).constData(), QFile::encodeName(m_target).constData()) != 0)
        return false;
    // The temporary name no longer exists, so the destructor has nothing to remove.
    m_temp.clear();
    return true;
}

QString WithExtension(const QString &path, const QString &extension)
{
    const QFileInfo info(path);
    QString base = path;
    // Takes off the last suffix and its dot, so "a.tar.gz" becomes "a.tar" plus the new extension.
    if (!info.suffix().isEmpty())
        base.chop(info.suffix().size() + 1);
    return base + QLatin1Char('.') + extension;
}

} // namespace gw
