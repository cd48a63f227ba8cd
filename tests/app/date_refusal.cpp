// A date refused under a real window manager (openbox on Xvfb, started by
// the CTest entry), with the program's real message boxes, each answered by
// Enter once it has the keyboard: whichever way the field is left (Tab,
// Enter, a click on another field, F12), the refusal is one box, the
// keyboard comes back to the field, and nothing is stored. The forms: the
// customer form (a masked date in a record form), the quotation form (a
// masked date in a dialog that saves on F12) and the reservation desk (a
// date picker). Tables read back by python3-dbfread.
//
// Leaving without saving is never refused: with a refused date in the
// focused field, the window's 취소 button and its close box (the window
// manager's close, as Alt+F4 asks for it) leave at once, with no box and
// nothing stored, in a record form and in a dialog.
#include "core/clock.h"
#include "core/session.h"
#include "customers/form_gwmain.h"
#include "data/data_folder_setup.h"
#include "data/table_framework.h"
#include "data/tables_accounts.h"
#include "data/tables_service.h"
#include "foundation/record_form.h"
#include "foundation/txedit.h"
#include "quotations/gwg_main_form.h"
#include "reservations/gwr_main.h"
#include "reservations/gwr_settings.h"
#include "tests/support/data_folder_fixture.h"
#include "tests/support/focused.h"
#include "tests/support/modal_questions.h"
#include "tests/support/window_manager.h"

#include <QApplication>
#include <QDateEdit>
#include <QGuiApplication>
#include <QPushButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>

using namespace gw;

namespace {

// Counts the message boxes put on the screen. A box nobody answers (one
// that a second box took the answer of) is closed after a few seconds, so
// that a refusal shown twice fails the count instead of hanging the test.
class BoxCounter : public QObject {
public:
    BoxCounter()
    {
        qApp->installEventFilter(this);
        connect(&m_watch, &QTimer::timeout, this, [this] { closeForgotten(); });
        m_watch.start(250);
    }
    ~BoxCounter() override { qApp->removeEventFilter(this); }
    int shown() const { return m_shown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous() && qobject_cast<QMessageBox *>(watched))
            ++m_shown;
        return false;
    }

private:
    void closeForgotten()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box != m_box) {
            m_box = box;
            m_up.start();
        } else if (box && m_up.elapsed() > 4000) {
            box->reject();
        }
    }

    int m_shown = 0;
    QPointer<QMessageBox> m_box;
    QElapsedTimer m_up;
    QTimer m_watch;
};

// Asks the window manager to close the window, as its close box and
// Alt+F4 do (openbox sends the window its WM_DELETE_WINDOW for either).
void closeByWindowManager(QWidget *window)
{
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t *c = x11->connection();
    const char name[] = "_NET_CLOSE_WINDOW";
    xcb_intern_atom_reply_t *atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window->winId());
    message.type = atom->atom;
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = 2; // asked for by the user through a pager
    std::free(atom);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

struct Way {
    const char *name;
    std::function<void(QWidget *field)> leave;
};

class DateRefusalUnderWindowManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::WindowManagerUp()) << "no window manager came up";
        folders.useDataFolder();
        data = folders.dataFolder();
        CreateMissingTables(data);
        session().edition = 1;
        session().setLoginsOff();
        session().clearCidPopupHolds();
        setClock([] { return QDateTime(QDate(2026, 3, 9), QTime(14, 25)); });
    }
    void TearDown() override
    {
        RecordForm::setRightChecker({});
        setClock({});
    }

    void showActive(QWidget *window)
    {
        ASSERT_TRUE(test::ShowAndWaitExposed(window));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window, 10000));
    }

    QJsonArray records(const QString &file)
    {
        const QJsonObject o = testsupport::readDbf(data + file, true);
        EXPECT_TRUE(o.value(QStringLiteral("ok")).toBool()) << o.value(QStringLiteral("error")).toString().toStdString();
        return o.value(QStringLiteral("records")).toArray();
    }

    // Types `typed` into field (entered anew), leaves it each way in turn
    // and expects one box per way, the keyboard back in the field and
    // `shown` in it.
    void refuseEachWay(QWidget *field, QWidget *other, const QString &typed, const QString &shown,
                       const std::function<QString()> &text)
    {
        const Way ways[] = {
            {"Tab", [](QWidget *f) { QTest::keyClick(f, Qt::Key_Tab); }},
            {"Enter", [](QWidget *f) { QTest::keyClick(f, Qt::Key_Return); }},
            {"click", [other](QWidget *) { QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(4, other->height() / 2)); }},
            {"F12", [](QWidget *f) { QTest::keyClick(f, Qt::Key_F12); }},
        };
        for (const Way &way : ways) {
            SCOPED_TRACE(way.name);
            if (auto *edit = qobject_cast<TxEdit *>(field))
                edit->Clear(); // the refused text of the way before goes unchecked
            if (!field->window()->isActiveWindow()) {
                // the window manager may hand the keyboard elsewhere after a box
                field->window()->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(field->window(), 10000));
            }
            other->setFocus(Qt::TabFocusReason);
            field->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(test::KeysBackIn(field));
            QTest::keyClicks(field, typed);
            const BoxCounter boxes;
            way.leave(field);
            EXPECT_TRUE(test::KeysBackIn(field));
            QTest::qWait(500); // whatever the window manager sends once the box is gone
            EXPECT_EQ(boxes.shown(), 1);
            EXPECT_EQ(field->window()->focusWidget(), field);
            EXPECT_EQ(text(), shown);
        }
    }

    // Types a refused date into field (entered anew), then leaves by
    // `leave`: no box comes, and done() turns true.
    void leaveWithoutSaving(QWidget *field, QWidget *other, const std::function<void()> &leave,
                            const std::function<bool()> &done)
    {
        other->setFocus(Qt::TabFocusReason);
        field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(test::KeysBackIn(field));
        QTest::keyClicks(field, QStringLiteral("20260230"));
        const BoxCounter boxes;
        leave();
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 5000)
            QTest::qWait(50);
        QTest::qWait(500); // whatever the window manager sends afterwards
        EXPECT_TRUE(done());
        EXPECT_EQ(boxes.shown(), 0);
    }

    // A new quotation shown and active, its item typed; item and date
    // are its item and date fields.
    void openQuotation(TFormGWGMainForm &form, DataTable &quotes, DataTable &lines, TxEdit *&item, TxEdit *&date)
    {
        form.QuoteTable = &quotes;
        form.LineTable = &lines;
        form.Mode = QStringLiteral("ADD");
        showActive(&form);
        item = form.findChild<TxEdit *>(QStringLiteral("EditA1"));
        item->SetText(QStringLiteral("BOLT"));
        date = form.findChild<TxEdit *>(QStringLiteral("xEditGWG02"));
    }

    void click(QWidget *window, const char *name)
    {
        auto *button = window->findChild<QPushButton *>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    }

    test::TestFolders folders;
    test::ModalQuestions prompts;
    QString data;
};

TEST_F(DateRefusalUnderWindowManager, TheCustomerFormShowsOneBoxAndStoresNothing)
{
    TFormGWMain form;
    showActive(&form);
    QTest::keyClick(test::FocusedIn(&form), Qt::Key_F2);
    ASSERT_EQ(form.findChild<QLabel *>(QStringLiteral("LabelMain"))->text(), QStringLiteral("자료입력"));
    auto *name = form.findChild<TxEdit *>(QStringLiteral("xEdit01"));
    name->SetText(QStringLiteral("홍길동"));
    auto *date = form.findChild<TxEdit *>(QStringLiteral("xEdit07"));
    refuseEachWay(date, name, QStringLiteral("20260230"), QStringLiteral("2026.02.30"), [date] { return date->Text(); });
    ASSERT_FALSE(prompts.boxes().isEmpty());
    EXPECT_TRUE(prompts.boxes().last().text.startsWith(QStringLiteral("2026.02.30 : 없는 날짜입니다.")));
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("LabelMain"))->text(), QStringLiteral("자료입력"));
    EXPECT_TRUE(records(QStringLiteral("GWM.DBF")).isEmpty());
}

TEST_F(DateRefusalUnderWindowManager, TheQuotationFormShowsOneBoxAndStoresNothing)
{
    DataTable quotes;
    DataTable lines;
    OpenQuoteTable(quotes);
    OpenQuoteLineTable(lines);
    TFormGWGMainForm form;
    TxEdit *item = nullptr;
    TxEdit *date = nullptr;
    openQuotation(form, quotes, lines, item, date);
    refuseEachWay(date, item, QStringLiteral("20260230"), QStringLiteral("2026.02.30"), [date] { return date->Text(); });
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_TRUE(records(QStringLiteral("GWG.DBF")).isEmpty());
}

TEST_F(DateRefusalUnderWindowManager, CancelAndTheCloseBoxLeaveTheCustomerFormWithoutARefusal)
{
    TFormGWMain form;
    showActive(&form);
    auto *label = form.findChild<QLabel *>(QStringLiteral("LabelMain"));
    auto *name = form.findChild<TxEdit *>(QStringLiteral("xEdit01"));
    auto *date = form.findChild<TxEdit *>(QStringLiteral("xEdit07"));
    const auto add = [&] {
        // The 취소 clicked last holds the focus no longer: browsing disables it.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &form, Qt::Key_F2);
        ASSERT_EQ(label->text(), QStringLiteral("자료입력"));
        name->SetText(QStringLiteral("홍길동"));
    };
    {
        SCOPED_TRACE("취소");
        add();
        leaveWithoutSaving(date, name, [&] { click(&form, "BitBtnSaveCancel"); },
                           [&] { return label->text() == QStringLiteral("자료조회"); });
    }
    {
        SCOPED_TRACE("Esc");
        add();
        leaveWithoutSaving(date, name, [&] { QTest::keyClick(date, Qt::Key_Escape); },
                           [&] { return label->text() == QStringLiteral("자료조회"); });
    }
    {
        SCOPED_TRACE("close box");
        add();
        leaveWithoutSaving(date, name, [&] { closeByWindowManager(&form); }, [&] { return !form.isVisible(); });
    }
    EXPECT_TRUE(prompts.boxes().isEmpty());
    EXPECT_TRUE(records(QStringLiteral("GWM.DBF")).isEmpty());
}

TEST_F(DateRefusalUnderWindowManager, CancelAndTheCloseBoxLeaveTheQuotationDialogWithoutARefusal)
{
    DataTable quotes;
    DataTable lines;
    OpenQuoteTable(quotes);
    OpenQuoteLineTable(lines);
    const std::pair<const char *, std::function<void(QWidget *)>> ways[] = {
        {"취소", [this](QWidget *form) { click(form, "BitBtnCancel"); }},
        {"close box", [](QWidget *form) { closeByWindowManager(form); }},
    };
    for (const auto &[way, leave] : ways) {
        SCOPED_TRACE(way);
        TFormGWGMainForm form;
        TxEdit *item = nullptr;
        TxEdit *date = nullptr;
        openQuotation(form, quotes, lines, item, date);
        leaveWithoutSaving(date, item, [&, leave = leave] { leave(&form); }, [&] { return !form.isVisible(); });
        EXPECT_NE(form.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(prompts.boxes().isEmpty());
    EXPECT_TRUE(records(QStringLiteral("GWG.DBF")).isEmpty());
    EXPECT_TRUE(records(QStringLiteral("GWGLST.DBF")).isEmpty());
}

TEST_F(DateRefusalUnderWindowManager, TheReservationDateShowsOneBoxAndKeepsTheDateHeld)
{
    WriteGwrSettings(GwrSettings{});
    test::AppendRows(OpenReservationTable, {{{"GWR01", "2024.05.01"}, {"GWR02", "09:00"}, {"GWR03", "2024.05.01"},
                                       {"GWR04", "09:00"}, {"GWR21", QStringLiteral("예약자")}}});
    TFormGWRMain form;
    showActive(&form);
    QTest::keyClick(test::FocusedIn(&form), Qt::Key_F3);
    ASSERT_EQ(form.findChild<QLabel *>(QStringLiteral("LabelMain"))->text(), QStringLiteral("자료수정"));
    auto *date = form.findChild<QDateEdit *>(QStringLiteral("DateR01"));
    auto *time = form.findChild<QTimeEdit *>(QStringLiteral("TimeR02"));
    refuseEachWay(date, time, QStringLiteral("20270230"), QStringLiteral("2024.05.01"), [date] { return date->text(); });
    EXPECT_EQ(form.findChild<QLabel *>(QStringLiteral("LabelMain"))->text(), QStringLiteral("자료수정"));
    const QJsonArray gwr = records(QStringLiteral("GWR.DBF"));
    ASSERT_EQ(gwr.size(), 1);
    EXPECT_EQ(gwr.at(0).toObject().value(QStringLiteral("GWR01")).toString(), QStringLiteral("2024.05.01"));
}

} // namespace
