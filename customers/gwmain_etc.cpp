#include "customers/gwmain_etc.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/prompts.h"
#include "core/session.h"
#include "core/text_routines.h"
#include "customers/customer_entry_aids.h"
#include "data/customer_keys.h"
#include "data/table_framework.h"
#include "engine/table.h"
#include "foundation/customer_services.h"
#include "foundation/txedit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

namespace {

struct Note {
    int tag;
    const char *field;
    const char *pickKey;
};
const Note kNotes[] = {{10, "GWM10", "QNCOM10"}, {15, "GWM15", "QNCOM11"},
                       {41, "GWM41", "QNCOM12"}, {43, "GWM43", "QNCOM13"}};

} // namespace

TFormGWMainSubForm::TFormGWMainSubForm(QWidget *parent) : QDialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormGWMainSubForm"));
    setWindowTitle(QStringLiteral("기타사항 관리"));
    auto *main = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    int row = 0;
    for (const Note &n : kNotes) {
        const QString number = QString::number(n.tag);
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label") + number);
        auto *edit = new TxEdit(this);
        edit->setObjectName(QStringLiteral("xEdit") + number);
        edit->setMaxLength(55);
        auto *button = new QPushButton(QStringLiteral("선택"), this);
        button->setObjectName(QStringLiteral("Button") + number);
        button->setProperty("tag", n.tag);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, guarded([this, t = n.tag] { pick(t); }));
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(button, row, 2);
        ++row;
    }
    main->addLayout(grid);
    main->addWidget(new QLabel(QStringLiteral("* 입력란이 빈칸이면, Enter키로 [선택] 기능이 적용됩니다"), this));
    auto *buttons = new QHBoxLayout;
    auto *ok = m_save = new QPushButton(QStringLiteral("저장[F12]"), this);
    ok->setObjectName(QStringLiteral("BitBtnSaveOk"));
    ok->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    cancel->setObjectName(QStringLiteral("BitBtnSaveCancel"));
    cancel->setFocusPolicy(Qt::NoFocus);
    cancel->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        bool close = true;
        RunAction([&] { close = SaveNotes(); });
        if (close)
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormGWMainSubForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        RunAction([this] { LoadNotes(); });
    }
}

void TFormGWMainSubForm::LoadNotes()
{
    readNotes();
    m_start = EntryValues::Take(this);
}

void TFormGWMainSubForm::readNotes()
{
    // The customer as stored now, not as the cursor last read it.
    gwdb::Cursor &c = CustomerTable->cursor();
    c.go(c.recno());
    m_record = {c.recno(), c.record()};
    m_read.clear();
    for (const Note &n : kNotes) {
        const QString number = QString::number(n.tag);
        findChild<QLabel *>(QStringLiteral("Label") + number)->setText(session().customerFieldCaption(number));
        m_read.append(c.memo(n.field));
        findChild<TxEdit *>(QStringLiteral("xEdit") + number)->SetText(TrimRight(cp949::decode(m_read.last())));
    }
}

bool TFormGWMainSubForm::SaveNotes()
{
    const QString gone = QStringLiteral("고객자료가 변경되어 처리할수 없습니다. 재시도/확인요망");
    gwdb::Cursor &c = CustomerTable->cursor();
    if (!(c.seek(cp949::encode(CustomerCode)) && c.found()) || c.recno() != m_record.recno) {
        ShowInfoMessage(gone);
        return true;
    }
    for (int merges = 0;; ++merges) {
        try {
            writeChanged(c.recno());
            break;
        } catch (const RecordGoneElsewhere &) {
            ShowInfoMessage(gone);
            return true;
        } catch (const RecordChangedElsewhere &) {
            const QStringList both = EntryValues::MergeStored(m_start, this, [this] { readNotes(); });
            if (both.isEmpty() && merges < 2)
                continue;
            if (AskYesNo(BothChangedQuestion(both)))
                LoadNotes();
            return false;
        }
    }
    c.refresh();
    return true;
}

void TFormGWMainSubForm::writeChanged(quint32 recno)
{
    gwdb::Table &t = CustomerTable->table();
    t.editRecord(recno, [&] {
        CheckSameRecord(t, m_record, t.record(), t.fieldIndexOrThrow(u"GWM05"));
        QList<int> fields;
        for (int i = 0; i < std::size(kNotes); ++i) {
            fields.append(t.fieldIndexOrThrow(QString::fromLatin1(kNotes[i].field)));
            if (t.memo(fields.last()) != m_read.value(i))
                throw RecordChangedElsewhere();
        }
        for (int i = 0; i < std::size(kNotes); ++i) {
            auto *edit = findChild<TxEdit *>(QStringLiteral("xEdit") + QString::number(kNotes[i].tag));
            if (m_start.changed(edit))
                t.setMemo(fields.at(i), cp949::encode(LeftTrimmed(edit->Text())));
        }
    });
}

void TFormGWMainSubForm::pick(int tag)
{
    for (const Note &n : kNotes) {
        if (n.tag != tag)
            continue;
        QString picked;
        if (PickCode(QLatin1String(n.pickKey), picked))
            findChild<TxEdit *>(QStringLiteral("xEdit") + QString::number(tag))->SetText(picked);
    }
}

bool TFormGWMainSubForm::previewKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        m_save->click();   // F12 saves from any field
        return true;
    }
    auto *edit = qobject_cast<TxEdit *>(keyTarget());
    if (edit && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && IsBlankDate(edit->Text())) {
        const int tag = edit->objectName().mid(5).toInt();
        RunAction([this, tag] { pick(tag); });
    }
    return false;
}

} // namespace gw
