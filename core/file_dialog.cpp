/*
 * Sets up Qt's own file dialog and puts a proxy model between its file system model and its list
 * to supply Korean texts. PrepareFileDialog() installs the proxy and then sizes the date column
 * with the same dateText() that fills its cells, so the width follows the format. The proxy
 * changes display text only; other roles and columns pass through.
 */
#include "core/file_dialog.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLocale>
#include <QStyle>
#include <QTreeView>

namespace gw {

QVariant KoreanFileColumns::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        switch (section) {
        case 0: return QStringLiteral("이름");
        case 1: return QStringLiteral("크기");
        case 2: return QStringLiteral("종류");
        case 3: return QStringLiteral("수정한 날짜");
        default: break;
        }
    }
    return QIdentityProxyModel::headerData(section, orientation, role);
}

QVariant KoreanFileColumns::data(const QModelIndex &index, int role) const
{
    // The type and date are asked of the file system model directly, so over any other source
    // model the proxy passes data through unchanged.
    auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
    if (!files || role != Qt::DisplayRole || (index.column() != 2 && index.column() != 3))
        return QIdentityProxyModel::data(index, role);
    // The file system model understands only its own indexes, so the proxy's index must be
    // translated before each query.
    const QModelIndex source = mapToSource(index);
    if (index.column() == 3)
        return dateText(files->lastModified(source));
    if (files->isDir(source))
        return QStringLiteral("파일 폴더");
    const QString suffix = files->fileInfo(source).suffix();
    return suffix.isEmpty() ? QStringLiteral("파일") : suffix.toUpper() + QStringLiteral(" 파일");
}

QString KoreanFileColumns::dateText(const QDateTime &when)
{
    if (!when.isValid())
        return QString();
    // The locale is named explicitly so that AP gives 오전 or 오후 on any machine. AP also makes h a
    // 12-hour value: 23:58 reads "오후 11:58".
    return QLocale(QLocale::Korean, QLocale::SouthKorea).toString(when, QStringLiteral("yyyy-MM-dd AP h:mm"));
}

void PrepareFileDialog(QFileDialog &dialog, const QString &caption, const QString &start,
                       const QString &filter)
{
    // Comes first because a native dialog would ignore the proxy model and have no tree view to
    // adjust.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setWindowTitle(caption);
    if (!filter.isEmpty())
        dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    // The dialog is the proxy's parent and deletes it.
    dialog.setProxyModel(new KoreanFileColumns(&dialog));
    // The date column fits the widest date this model writes and its heading
    // (Qt sizes it for a short English date).
    if (auto *files = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = files->header();
        const int margins = 2 * (files->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, files) + 1) + 4;
        // A sample with two digits in month, day and hour (23 becomes 11).
        const QString widest = KoreanFileColumns::dateText(QDateTime(QDate(2000, 12, 28), QTime(23, 58)));
        // The size hint includes the heading text, so the proxy has to be in place by now.
        const int width = qMax(files->fontMetrics().horizontalAdvance(widest) + margins, header->sectionSizeHint(3));
        // Only widens; a column that is already wide enough keeps its size.
        if (header->sectionSize(3) < width)
            header->resizeSection(3, width);
    }
    if (start.isEmpty())
        return;
    const QFileInfo info(start);
    if (info.isDir()) {
        dialog.setDirectory(start);
    } else {
        // A bare file name leaves the dialog in its current folder. With a path, the folder is set
        // first because selectFile() gets the name alone.
        if (start.contains(QLatin1Char('/')))
            dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
}

} // namespace gw
