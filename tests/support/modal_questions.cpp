#include "tests/support/modal_questions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace gw::test {

namespace {

// Waits, while the box's own event loop runs, for the box to be up and to
// have the keyboard, notes it and presses key into its focused control.
class BoxAnswerer {
public:
    BoxAnswerer(QList<ModalQuestions::Box> &boxes, int key) : m_boxes(boxes), m_key(key)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tryAnswer(); });
        m_timer.start();
    }

private:
    void tryAnswer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        if (QApplication::activeWindow() != box) {
            // The platform activates a new window on its own; a window
            // system that does not gets what a window manager would do.
            if (++m_waits > 20)
                box->activateWindow();
            return;
        }
        m_timer.stop();
        ModalQuestions::Box seen;
        seen.text = box->text();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        seen.modal = box->isModal();
        if (QWidget *owner = box->parentWidget())
            seen.owner = owner->window()->objectName();
        m_boxes.append(seen);
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == box ? focus : box, Qt::Key(m_key));
    }

    QList<ModalQuestions::Box> &m_boxes;
    int m_key;
    int m_waits = 0;
    QTimer m_timer;
};

} // namespace

int ModalQuestions::information(const QString &caption, const QString &text)
{
    ScriptedPrompts::information(caption, text);
    const BoxAnswerer answerer(m_boxes, Qt::Key_Return);
    return m_real.information(caption, text);
}

bool ModalQuestions::question(const QString &caption, const QString &text)
{
    // The queued answer (and the record of the question) as scripted; the
    // program gets what the real box returns for that key.
    const bool yes = ScriptedPrompts::question(caption, text);
    const BoxAnswerer answerer(m_boxes, yes ? Qt::Key_Y : Qt::Key_N);
    return m_real.question(caption, text);
}

bool KeysBackIn(QWidget *field)
{
    return QTest::qWaitFor([field] { return QApplication::focusWidget() == field; });
}

} // namespace gw::test
