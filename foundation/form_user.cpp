/*
 * Shows and edits six texts about the program's owner, together with a read-only line about the
 * server folder. The constructor only builds the controls; firstShow fills them from
 * ReadOwnerInfo. The one button, or F12, leads to save, which gathers the texts into a new record,
 * writes it to two places and then closes the dialog. Leaving the dialog in another way skips save
 * and drops the edits.
 */
#include "foundation/form_user.h"

#include "core/action.h"
#include "core/server_folder.h"
#include "foundation/owner_info.h"
#include "foundation/txedit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

namespace gw {

namespace {

// Creates an edit owned by parent, whose object name is the given Latin-1 text. The korean flag
// affects only the input method hint; it does not restrict what can be typed.
TxEdit *makeEdit(QWidget *parent, const char *name, bool korean)
{
    auto *e = new TxEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Korean input for texts, Roman input for numbers.
    e->setInputMethodHints(korean ? Qt::ImhNone : Qt::ImhPreferLatin);
    return e;
}

} // namespace

TFormUser::TFormUser(QWidget *parent)
    : Dialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("TFormUser"));
    setWindowTitle(QStringLiteral("사용자등록"));

    auto *nameBox = new QGroupBox(this);
    nameBox->setObjectName(QStringLiteral("GroupBox3"));
    m_name = makeEdit(nameBox, "xEditUser_Name", true);
    auto *nameLayout = new QHBoxLayout(nameBox);
    nameLayout->addWidget(m_name);

    auto *addrBox = new QGroupBox(QStringLiteral(" 우편발송라벨(D.M)인쇄시 사용할 주소를 입력하세요. "), this);
    addrBox->setObjectName(QStringLiteral("GroupBoxPS"));
    m_addr1 = makeEdit(addrBox, "xEditUser_Addr1", true);
    m_addr2 = makeEdit(addrBox, "xEditUser_Addr2", true);
    m_addr3 = makeEdit(addrBox, "xEditUser_Addr3", true);
    m_call = makeEdit(addrBox, "xEditUser_Call", false);
    m_tele = makeEdit(addrBox, "xEditUser_Tele", false);
    auto *addrLayout = new QFormLayout(addrBox);
    addrLayout->addRow(QStringLiteral("주소"), m_addr1);
    addrLayout->addRow(QString(), m_addr2);
    addrLayout->addRow(QString(), m_addr3);
    addrLayout->addRow(QStringLiteral("호출번호"), m_call);
    addrLayout->addRow(QStringLiteral("전화번호"), m_tele);

    // Title and label stay empty here, because firstShow sets them once it knows whether this
    // workstation is a network client.
    m_serverBox = new QGroupBox(this);
    m_serverBox->setObjectName(QStringLiteral("GroupBoxSE"));
    m_serverName = new QLabel(m_serverBox);
    m_serverName->setObjectName(QStringLiteral("LabelServerName"));
    auto *serverLayout = new QHBoxLayout(m_serverBox);
    serverLayout->addWidget(m_serverName);

    m_close = new QPushButton(QStringLiteral("확 인[F12]"), this);
    m_close->setObjectName(QStringLiteral("BitBtnClose"));
    // The button is named as a closing button but its click saves; save itself calls accept, so
    // there is no direct connection to the dialog's slots.
    connect(m_close, &QPushButton::clicked, this, guarded([this] { save(); }));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(nameBox);
    layout->addWidget(addrBox);
    layout->addWidget(m_serverBox);
    layout->addLayout(buttons);
}

void TFormUser::firstShow()
{
    // The group box is looked up by the object name given in the constructor, as no member keeps
    // it. The result is used without a test, so both names must be changed together.
    findChild<QGroupBox *>(QStringLiteral("GroupBox3"))
        ->setTitle(QStringLiteral(" 사용자명 ( ") + QSysInfo::machineHostName() + QStringLiteral(" ) "));
    TUserInformation info;
    ReadOwnerInfo(info);
    m_name->SetText(info.name);
    m_addr1->SetText(info.addr1);
    m_addr2->SetText(info.addr2);
    m_addr3->SetText(info.addr3);
    m_call->SetText(info.call);
    m_tele->SetText(info.tele);
    // Display only: save does not read this label, and the folder cannot be changed from this
    // dialog.
    m_serverName->setText(QStringLiteral("서버명: ") + GetServerFolder());
    m_serverBox->setTitle(IsNetworkClient() ? QStringLiteral("클라이언트(Client)정보")
                                            : QStringLiteral("서버(Server)정보"));
}

// The fields are the same six that firstShow fills, so a field added to one method must be added
// to the other or its value will not survive an OK. The shared record is written before the local
// copy, and accept comes last: an exception from either write leaves the method before the dialog
// is closed.
void TFormUser::save()
{
    TUserInformation info;
    info.name = m_name->Text();
    info.addr1 = m_addr1->Text();
    info.addr2 = m_addr2->Text();
    info.addr3 = m_addr3->Text();
    info.call = m_call->Text();
    info.tele = m_tele->Text();
    WriteOwnerInfo(info);
    WriteOwnerInfoCopy(info);
    accept();
}

bool TFormUser::previewKeyPress(QKeyEvent *event)
{
    // Clicking the button instead of calling save directly keeps F12 on the guarded path that the
    // mouse uses.
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        m_close->click();
        return true;
    }
    return false;
}

} // namespace gw
