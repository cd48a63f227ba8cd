// Dialogs belong to the window that opened them: the real prompts run every
// dialog with that window as its parent (so a window manager stacks it
// above, also above a window that stays on top) and give the window the
// keys back afterwards; a parent lent for the run is taken back. The file
// dialogs show Korean column texts and dates, the dates whole.
#include "core/dialog_owner.h"
#include "core/file_dialog.h"
#include "core/prompts_qt.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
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

TEST(FileDialog, TheDateColumnShowsItsDatesAndHeadingWhole)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("거래처.xls")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.flush();
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2024, 12, 28), QTime(23, 58)), QFileDevice::FileModificationTime));
    file.close();

    // A first use: no column widths left in the user's Qt settings by a
    // dialog of an earlier run (the settings of this run go to a folder of
    // its own).
    struct FreshQtSettings {
        QTemporaryDir folder;
        const QString user = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        FreshQtSettings() { use(folder.path()); }
        ~FreshQtSettings() { use(user); }
        static void use(const QString &path)
        {
            QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
            QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
        }
    } settings;
    QFileDialog dialog;
    PrepareFileDialog(dialog, QStringLiteral("열기"), dir.path(), QString());
    dialog.setViewMode(QFileDialog::Detail);
    dialog.resize(640, 420);
    dialog.show();
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
    const QString text = view->model()->index(0, 3, view->rootIndex()).data().toString();
    ASSERT_EQ(text, QStringLiteral("2024-12-28 오후 11:58"));
    // The cell's text stands inside its margins; the heading inside the
    // header's.
    const int cellMargins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const int headMargins = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, view->header());
    EXPECT_GE(view->header()->sectionSize(3), view->fontMetrics().horizontalAdvance(text) + cellMargins);
    EXPECT_GE(view->header()->sectionSize(3),
              view->header()->fontMetrics().horizontalAdvance(QStringLiteral("수정한 날짜")) + headMargins);
    dialog.reject();
}

} // namespace
