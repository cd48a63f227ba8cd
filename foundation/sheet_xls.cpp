// The .xls reader: FreeXL, first worksheet.
#include "foundation/sheet_reader.h"

#include <QFile>
#include <freexl.h>

namespace gw {

std::optional<SheetRows> ReadXlsSheet(const QString &path)
{
    const void *handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        return std::nullopt;
    }
    struct Close {
        const void *h;
        ~Close() { freexl_close(h); }
    } close{handle};
    unsigned int rowCount = 0;
    unsigned short columnCount = 0;
    if (freexl_select_active_worksheet(handle, 0) != FREEXL_OK
        || freexl_worksheet_dimensions(handle, &rowCount, &columnCount) != FREEXL_OK)
        return std::nullopt;
    SheetRows rows;
    rows.reserve(rowCount);
    for (unsigned int r = 0; r < rowCount; ++r) {
        QStringList row;
        for (unsigned short c = 0; c < columnCount; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK) {
                row << QString();
                continue;
            }
            switch (cell.type) {
            case FREEXL_CELL_INT:
                row << QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                row << FormatSheetNumber(cell.value.double_value, 0, QString());
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                row << QString::fromUtf8(cell.value.text_value);
                break;
            default:
                row << QString();
                break;
            }
        }
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
        rows << row;
    }
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

} // namespace gw
