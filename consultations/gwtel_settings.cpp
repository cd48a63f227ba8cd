/*
 * Keeps three consultation options in one section of an INI file under the server folder and lets
 * the user edit them. The dialog fills its controls from read() when it is built and saves a fresh
 * set through write() when it is accepted. Reading lets any address number through, so code that
 * acts on it should go through effectiveAddressType().
 */
#include "consultations/gwtel_settings.h"

#include "core/action.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/server_folder.h"
#include "core/session.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace gw {

namespace {
const QString kSet = QStringLiteral("SET");
}

QString GwTelSettings::iniPath(bool create)
{
    // Only write() asks for the folder; reading must not be what creates it.
    if (create)
        EnsureFolder(GetServerFolder(), QStringLiteral("LOG"));
    return FindPath(GetServerFolder(), QStringLiteral("LOG/GWTEL.INI"));
}

GwTelSettings GwTelSettings::read()
{
    const IniFile ini(iniPath(false));
    GwTelSettings s;
    // Anything but N means on: " n " is trimmed and uppercased to N and gives false, while a
    // missing key or a stray word gives true.
    s.autoCustomer = ini.readString(kSet, QStringLiteral("AUTOGWM"), QStringLiteral("Y")).trimmed().toUpper()
                     != QLatin1String("N");
    s.addressType = ini.readInteger(kSet, QStringLiteral("JUSOTYPE"), 1);
    s.showWaiting = ini.readBool(kSet, QStringLiteral("AUTOMSG"), false);
    return s;
}

void GwTelSettings::write() const
{
    IniFile ini(iniPath(true));
    ini.writeString(kSet, QStringLiteral("AUTOGWM"), autoCustomer ? QStringLiteral("Y") : QStringLiteral("N"));
    // Any value but 1 is stored as 2, so a 7 that read() let through goes back as 2.
    ini.writeInteger(kSet, QStringLiteral("JUSOTYPE"), addressType == 1 ? 1 : 2);
    ini.writeBool(kSet, QStringLiteral("AUTOMSG"), showWaiting);
}

int GwTelSettings::effectiveAddressType() const
{
    // Tested first, so this edition ignores the stored choice yet leaves it in the file.
    if (session().edition == 2)
        return 2;
    return addressType == 1 ? 1 : 2;
}

TFormGWTelSet::TFormGWTelSet(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormGWTelSet"));
    setWindowTitle(QStringLiteral("환경설정"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    m_auto = new QCheckBox(QStringLiteral("접수시 고객자료도 자동으로 추가/변경합니다."), this);
    m_auto->setObjectName(QStringLiteral("CheckBox_AutoGWM"));
    layout->addWidget(m_auto);
    auto *group = new QGroupBox(QStringLiteral(" 고객주소 설정"), this);
    auto *g = new QVBoxLayout(group);
    m_office = new QRadioButton(QStringLiteral("회사 주소를 적용합니다. "), group);
    m_office->setObjectName(QStringLiteral("RadioButtonOffice"));
    m_home = new QRadioButton(QStringLiteral("자택 주소를 적용합니다."), group);
    m_home->setObjectName(QStringLiteral("RadioButtonHome"));
    g->addWidget(m_office);
    g->addWidget(m_home);
    g->addWidget(new QLabel(QStringLiteral("(회사주소가 없을 경우, 자택주소를 가져옵니다)"), group));
    layout->addWidget(group);
    m_msg = new QCheckBox(QStringLiteral("상담관리 실행시 처리예정건을 화면에 표시합니다."), this);
    m_msg->setObjectName(QStringLiteral("CheckBox_AutoMSG"));
    layout->addWidget(m_msg);
    auto *sampleRow = new QHBoxLayout;
    sampleRow->addWidget(new QLabel(QStringLiteral("적용시 체크박스("), this));
    // A picture of a ticked box for the sentence around it; accept() does not read it.
    auto *sample = new QCheckBox(this);
    sample->setChecked(true);
    sample->setEnabled(false);
    sampleRow->addWidget(sample);
    sampleRow->addWidget(new QLabel(QStringLiteral(")에 표시하면 됩니다."), this));
    sampleRow->addStretch();
    layout->addLayout(sampleRow);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("BitBtnOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("BitBtnCancel"));
    // QDialog::accept is virtual, so OK lands in the override below and saves.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    const GwTelSettings s = GwTelSettings::read();
    m_auto->setChecked(s.autoCustomer);
    (s.addressType == 1 ? m_office : m_home)->setChecked(true);
    m_msg->setChecked(s.showWaiting);
    enableKeyPreview(this);
}

void TFormGWTelSet::accept()
{
    // Closing comes last: if write() throws, RunAction shows the message and the dialog stays open
    // with its entries. The base call must stay qualified, or accept() would call itself without
    // end.
    RunAction([this] {
        GwTelSettings s;
        s.autoCustomer = m_auto->isChecked();
        s.addressType = m_office->isChecked() ? 1 : 2;
        s.showWaiting = m_msg->isChecked();
        s.write();
        QDialog::accept();
    });
}

bool TFormGWTelSet::previewKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        accept();
        return true;
    }
    return false;
}

} // namespace gw
