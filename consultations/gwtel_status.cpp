/*
 * Lets the user edit the processing state, date, time, handler and text of one consultation
 * without writing anything back. The constructor copies the record into the controls and keeps no
 * reference to it, so the cursor may move on afterwards. The caller then reads the result through
 * the accessors, which look at the controls directly and therefore need the dialog to be still
 * alive.
 */
#include "consultations/gwtel_status.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/text_routines.h"
#include "engine/cursor.h"
#include "foundation/pick_list.h"
#include "foundation/txedit.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gw {

TFormGWTelStatus::TFormGWTelStatus(const gwdb::Cursor &record, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGWTelStatus"));
    setWindowTitle(QStringLiteral("처리 변경"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *root = new QVBoxLayout(this);
    auto *states = new QGroupBox(QStringLiteral("처리 상태[ALT+?]"), this);
    auto *row = new QHBoxLayout(states);
    const char *items[] = {"1.처리대기", "2.처리완료", "3.처리취소"};
    for (int i = 0; i < 3; ++i) {
        m_states[i] = new QRadioButton(QString::fromUtf8(items[i]), states);
        m_states[i]->setObjectName(QStringLiteral("RadioButtonState%1").arg(i));
        // Without focus the state buttons stay out of the Tab order, and a click on one leaves the
        // cursor in the edit being typed in.
        m_states[i]->setFocusPolicy(Qt::NoFocus);
        row->addWidget(m_states[i]);
    }
    root->addWidget(states);
    auto *group = new QGroupBox(QStringLiteral("처리 내용"), this);
    auto *grid = new QGridLayout(group);
    // Builds one labelled edit in the given grid row. A mask takes the place of the length limit,
    // so max counts only when mask is empty.
    auto field = [&](const char *name, const QString &label, int row, const QString &mask, int max) {
        auto *e = new TxEdit(group);
        e->setObjectName(QLatin1String(name));
        if (!mask.isEmpty())
            e->setTextFormat(mask);
        else
            e->setMaxLength(max);
        grid->addWidget(new QLabel(label, group), row, 0);
        grid->addWidget(e, row, 1);
        return e;
    };
    m_date = field("xEdit60", QStringLiteral(" 처리일자"), 0, QStringLiteral("9999.99.99"), 0);
    m_time = field("xEdit61", QStringLiteral(" 처리시간"), 1, QStringLiteral("99:99"), 0);
    m_handler = field("xEdit62", QStringLiteral("*처리담당"), 2, QString(), 10);
    auto *pick = new QPushButton(QStringLiteral("선택"), group);
    pick->setObjectName(QStringLiteral("ButtonPick62"));
    pick->setFocusPolicy(Qt::NoFocus);
    // Push buttons in a dialog are auto-default; switched off here so that Enter does not press
    // this one.
    pick->setAutoDefault(false);
    grid->addWidget(pick, 2, 2);
    // m_text is assigned only further down, but the lambda captures this and reads the member at
    // the click. Focus moves on to the text even when nothing was picked.
    connect(pick, &QPushButton::clicked, this, guarded([this] {
                pickHandler();
                m_text->setFocus();
            }));
    m_text = field("xEdit63", QStringLiteral(" 처리내용"), 3, QString(), 100);
    root->addWidget(group);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BitBtnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    root->addWidget(buttons);

    // Any state other than 1 or 2 shows as waiting; state() maps the buttons back to the same
    // numbers.
    const qint64 state = record.integer("GWT40");
    m_states[state == 1 ? 1 : state == 2 ? 2 : 0]->setChecked(true);
    // Read once, so a default date and a default time belong to the same moment even around
    // midnight. Each is filled in separately: a record with a date but no time keeps its date.
    const QDateTime now = currentDateTime();
    // The field reads right-trimmed: an empty date edit stored "    .  .  "
    // comes back as "    .  .", which only the trimmed test knows as blank.
    const QString date = cp949::decode(record.text("GWT60"));
    m_date->SetText(IsBlankDate(date) ? now.toString(QStringLiteral("yyyy.MM.dd")) : date);
    const QString time = cp949::decode(record.text("GWT61"));
    // An empty time can still hold the mask's colon: "  :  " without it trims to nothing and gives
    // the current time, while "09:30" leaves "0930" and is kept.
    m_time->SetText(QString(time).remove(QLatin1Char(':')).trimmed().isEmpty() ? now.toString(QStringLiteral("HH:mm"))
                                                                               : time);
    m_handler->SetText(cp949::decode(record.text("GWT62")));
    m_text->SetText(cp949::decode(record.memo("GWT63")));
    enableKeyPreview(this);
    m_date->setFocus();
}

int TFormGWTelStatus::state() const
{
    return m_states[1]->isChecked() ? 1 : m_states[2]->isChecked() ? 2 : 0;
}
QString TFormGWTelStatus::date() const { return m_date->Text(); }
QString TFormGWTelStatus::time() const { return m_time->Text(); }
QString TFormGWTelStatus::handler() const { return m_handler->Text(); }
QString TFormGWTelStatus::text() const { return m_text->Text(); }

void TFormGWTelStatus::pickHandler()
{
    TxTable table;
    // If Execute returns false, the handler already typed stays.
    if (table.Execute(QStringLiteral("VRK32")))
        m_handler->SetText(table.Value1);
}

bool TFormGWTelStatus::previewKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (event->modifiers() == Qt::AltModifier && key >= Qt::Key_1 && key <= Qt::Key_3) {
        // The digit keys have consecutive codes, so Alt+2 gives index 1, the second button.
        m_states[key - Qt::Key_1]->setChecked(true);
        return true;
    }
    if (event->modifiers() != Qt::NoModifier)
        return false;
    if (key == Qt::Key_F12) {
        accept();
        return true;
    }
    // Enter opens the pick list only while the handler is blank; with a name in it the key is
    // passed on. RunAction is needed here because this path does not go through a guarded
    // connection.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && keyTarget() == m_handler
        && m_handler->Text().trimmed().isEmpty()) {
        RunAction([this] { pickHandler(); });
        return true;
    }
    return false;
}

} // namespace gw
