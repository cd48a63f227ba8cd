// Dialogs belong to the window that opened them: the real prompts run every
// dialog with that window as its parent (so a window manager stacks it
// above, also above a window that stays on top) and give the window the
// keys back afterwards; a parent lent for the run is taken back. The file
// dialogs show Korean column texts and dates.
#include "core/dialog_owner.h"
#include "core/file_dialog.h"
#include "core/prompts_qt.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileSystemModel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace gw;

namespace {

struct OnTopWindow : QWidget {
    OnTopWindow()
    {
        setObjectName(QStringLiteral("onTop"));
        setWindowFlag(Qt::WindowStaysOnTopHint);
        show();
        QApplication::setActiveWindow(this);
    }
};

TEST(DialogOwner, RealPromptsRunADialogAboveItsOpenerAndHandTheKeysBack)
{
    OnTopWindow opener;
    QtPrompts prompts;
    QDialog dialog;   // made without a parent, as most callers do
    dialog.setObjectName(QStringLiteral("FormPageSetUp"));
    QWidget *parentWhileShown = nullptr;
    bool modalWindow = false;
    QTimer::singleShot(0, &dialog, [&] {
        parentWhileShown = dialog.parentWidget();
        modalWindow = dialog.isWindow() && dialog.isModal() && dialog.isVisible();
        QApplication::setActiveWindow(&dialog);
        dialog.reject();
    });
    EXPECT_EQ(prompts.execDialog(&dialog), int(QDialog::Rejected));
    EXPECT_EQ(parentWhileShown, &opener);
    EXPECT_TRUE(modalWindow);
    // The stack-made dialog is its caller's alone again.
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(&opener));
}

// Right after a message box closes no window is active yet (a window
// manager gives the keys back a moment later): the dialog that follows, as
// a print dialog follows "... 보고서로 작성합니다", still gets the window the
// box handed the keys back to.
TEST(DialogOwner, TheDialogRightAfterAMessageStillGetsTheWindowThatOpenedIt)
{
    OnTopWindow opener;
    QtPrompts prompts;
    QTimer::singleShot(0, &opener, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
            box->defaultButton()->click();
    });
    prompts.information(QStringLiteral("확인"), QStringLiteral("현재 대기자료 전체를 보고서로 작성합니다"));
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    ASSERT_EQ(QApplication::focusWidget(), nullptr);

    QDialog dialog;
    dialog.setObjectName(QStringLiteral("FormPageSetUp"));
    QWidget *parentWhileShown = nullptr;
    QTimer::singleShot(0, &dialog, [&] {
        parentWhileShown = dialog.parentWidget();
        dialog.reject();
    });
    prompts.execDialog(&dialog);
    EXPECT_EQ(parentWhileShown, &opener);
    EXPECT_EQ(dialog.parentWidget(), nullptr);
}

TEST(DialogOwner, ADialogWithAParentKeepsItAndOneWithoutAnOpenerStaysAlone)
{
    OnTopWindow opener;
    QWidget other;
    other.show();
    QDialog child(&other);
    {
        const DialogOwnerScope scope(&child);
        EXPECT_EQ(child.parentWidget(), &other);
        EXPECT_EQ(scope.owner(), &other);
    }
    EXPECT_EQ(child.parentWidget(), &other);

    opener.hide();
    other.hide();
    QApplication::setActiveWindow(nullptr);
    QDialog alone;
    const DialogOwnerScope scope(&alone);
    EXPECT_EQ(alone.parentWidget(), nullptr);
    EXPECT_EQ(scope.owner(), nullptr);
}

TEST(FileDialog, KoreanColumnTextsTypesAndDates)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("고객.dbf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.flush();
    const QDateTime when(QDate(2024, 5, 3), QTime(15, 7));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    file.close();
    QDir(dir.path()).mkdir(QStringLiteral("sub"));

    QFileSystemModel files;
    KoreanFileColumns columns;
    columns.setSourceModel(&files);
    const QModelIndex root = files.setRootPath(dir.path());
    QTRY_COMPARE(files.rowCount(root), 2);
    QStringList heads;
    for (int c = 0; c < 4; ++c)
        heads << columns.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(heads, (QStringList{"이름", "크기", "종류", "수정한 날짜"}));
    const QModelIndex dbf = columns.mapFromSource(files.index(file.fileName()));
    const QModelIndex sub = columns.mapFromSource(files.index(dir.filePath(QStringLiteral("sub"))));
    EXPECT_EQ(columns.data(dbf.siblingAtColumn(2), Qt::DisplayRole).toString(), QStringLiteral("DBF 파일"));
    EXPECT_EQ(columns.data(sub.siblingAtColumn(2), Qt::DisplayRole).toString(), QStringLiteral("파일 폴더"));
    EXPECT_EQ(columns.data(dbf.siblingAtColumn(3), Qt::DisplayRole).toString(), QStringLiteral("2024-05-03 오후 3:07"));

    // The dialogs the prompts open use these columns.
    QFileDialog dialog;
    PrepareFileDialog(dialog, QStringLiteral("열기"), file.fileName(), QStringLiteral("dBASE (*.dbf)"));
    EXPECT_NE(qobject_cast<KoreanFileColumns *>(dialog.proxyModel()), nullptr);
    EXPECT_EQ(dialog.directory().absolutePath(), QDir(dir.path()).absolutePath());
}

} // namespace
