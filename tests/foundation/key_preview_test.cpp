// The key preview every window has: the window sees a key before the
// focused control and keeps what it handles; a release whose press the
// window never saw is dropped for the window and its controls alike.
#include "foundation/key_preview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace gw;

namespace {

// A line edit that records what reaches it.
class ProbeEdit : public QLineEdit {
public:
    QStringList seen;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        seen << QStringLiteral("press %1").arg(e->key(), 0, 16);
        QLineEdit::keyPressEvent(e);
    }
    void keyReleaseEvent(QKeyEvent *e) override
    {
        seen << QStringLiteral("release %1").arg(e->key(), 0, 16);
        QLineEdit::keyReleaseEvent(e);
    }
};

class ProbeWindow : public QWidget, public KeyPreview {
public:
    ProbeWindow()
    {
        enableKeyPreview(this);
        auto *layout = new QVBoxLayout(this);
        edit = new ProbeEdit;
        layout->addWidget(edit);
    }
    ProbeEdit *edit;
    QStringList seen;
    QWidget *target = nullptr;

protected:
    bool previewKeyPress(QKeyEvent *e) override
    {
        seen << QStringLiteral("press %1").arg(e->key(), 0, 16);
        target = keyTarget();
        return e->key() == Qt::Key_F2;   // the window keeps F2
    }
    bool previewKeyRelease(QKeyEvent *e) override
    {
        seen << QStringLiteral("release %1").arg(e->key(), 0, 16);
        return e->key() == Qt::Key_F2;
    }
};

} // namespace

TEST(KeyPreview, TheWindowSeesKeysFirstAndKeepsWhatItHandles)
{
    ProbeWindow w;
    w.show();
    w.edit->setFocus();
    QTest::keyClick(w.edit, Qt::Key_A);
    QTest::keyClick(w.edit, Qt::Key_F2);
    EXPECT_EQ(w.seen, (QStringList{"press 41", "release 41", "press 1000031", "release 1000031"}));
    EXPECT_EQ(w.target, w.edit);
    // The control got the letter (typed once) but not the window's F2.
    EXPECT_EQ(w.edit->seen, (QStringList{"press 41", "release 41"}));
    EXPECT_EQ(w.edit->text(), "a");
}

TEST(KeyPreview, AReleaseWithoutItsPressIsDropped)
{
    ProbeWindow under;
    under.show();
    // The press went to a dialog that closed on it; only the release
    // arrives here.
    QTest::keyRelease(under.edit, Qt::Key_Escape);
    QTest::keyRelease(under.edit, Qt::Key_Return);
    EXPECT_TRUE(under.seen.isEmpty());
    EXPECT_TRUE(under.edit->seen.isEmpty());
    // A press seen here pairs with its release again.
    QTest::keyClick(under.edit, Qt::Key_Escape);
    EXPECT_EQ(under.seen, (QStringList{"press 1000000", "release 1000000"}));
}
