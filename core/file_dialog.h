#pragma once
// The program's file and folder dialogs: Qt's own dialog (the same on every
// desktop), with the file list's column headings, type texts and dates in
// Korean. Qt's Korean translation does not reach them (their texts moved to
// contexts the shipped catalogue lacks, and the dates follow the machine's
// locale, often "C").

#include <QFileDialog>
#include <QIdentityProxyModel>

namespace gw {

// Sits between a QFileSystemModel and the file list of a dialog: headings
// "이름", "크기", "종류", "수정한 날짜"; a folder's type "파일 폴더", a file's
// "<SUFFIX> 파일" ("파일" without a suffix); dates "YYYY-MM-DD 오전/오후 h:mm".
class KoreanFileColumns : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    static QString dateText(const QDateTime &when);
};

// A dialog opening at `start` (a folder, a file in a folder, or a bare file
// name), not yet shown; the caller sets its modes and runs it.
void PrepareFileDialog(QFileDialog &dialog, const QString &caption, const QString &start,
                       const QString &filter);

} // namespace gw
