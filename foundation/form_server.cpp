/*
 * Lets the user choose the data folder and keeps that choice, with two option flags, in the SERVER
 * section of the INI file at ProgramUserIniPath. The first show fills the controls from that file.
 * The two chooser buttons only change the text in the edit, so nothing is stored until OK runs
 * confirm. That method writes the settings first and then tests the resulting folder, because the
 * dialog may close as accepted only when HoldsDatabase agrees.
 */
#include "foundation/form_server.h"

#include "core/action.h"
#include "core/data_folder_initializer.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "foundation/form_super_pass.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace gw {

namespace {

const QString kServer = QStringLiteral("SERVER");

// Builds a named push button owned by parent. Auto-default is switched off because a QDialog
// otherwise makes its push buttons candidates for Enter, and Enter in the path edit is meant to
// move the focus, not press one of them.
QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFormServer::TFormServer(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("TFormServer"));
    setWindowTitle(QStringLiteral("데이타베이스 서버등록"));

    m_edit = new TxEdit(this); // plain: Enter and the arrows move the focus
    m_edit->setObjectName(QStringLiteral("xEditServerName"));

    m_homePage = new QCheckBox(QStringLiteral("홈페이지와 연동합니다. ( 일반사용자는 선택하지 마십시오 )"), this);
    m_homePage->setObjectName(QStringLiteral("CheckBoxHomePage"));
    // Both check boxes stay hidden but still carry their settings: load sets them and confirm
    // writes them back, so removing one would drop its stored value on the next OK.
    m_homePage->setVisible(false);
    m_autoSave = new QCheckBox(QStringLiteral("자동저장(AutoSave)기능을 사용합니다. ( 메모리 -> 하드디스크 )"), this);
    m_autoSave->setObjectName(QStringLiteral("CheckBoxAutoSave"));
    m_autoSave->setVisible(false);

    auto *autoButton = button(this, "BitBtnAuto", QStringLiteral("자동으로 가져오기 - 개인사용자 / Network Server"));
    auto *scanButton = button(this, "BitBtnScan", QStringLiteral("서버검색 - Network 사용자(Client)"));
    auto *okButton = m_ok = button(this, "BitBtnOK", QStringLiteral("확 인[F12]"));
    auto *closeButton = button(this, "BitBtnClose", QStringLiteral("취 소[Esc]"));

    auto *notes = new QLabel(
        QStringLiteral("데이타베이스가 위치한 서버명과 경로를 지정하십시오. (\\\\컴퓨터이름\\드라이브명\\폴더명)\n"
                       "공백으로 지정시 프로그램이 설치된 폴더가 자동으로 설정됩니다.\n"
                       "단일 사용자 버젼이나 네트워크 서버버젼 프로그램에서는 [자동으로 가져오기]를 누르거나\n"
                       "네트워크 버젼의 경우 클라이언트(사용자) 컴퓨터의 프로그램에서는 [서버검색]을 눌러서\n"
                       "컴퓨터의 네트워크 환경에서 서버컴퓨터를 검색하여 해당 공유폴더를 선택합니다.\n"
                       "직접 경로명을 입력시 \\\\컴퓨터이름\\드라이브명\\폴더명 으로 입력합니다."),
        this);
    notes->setTextFormat(Qt::PlainText);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("경로명"), this));
    pathRow->addWidget(m_edit, 1);
    auto *choose = new QHBoxLayout;
    choose->addWidget(autoButton);
    choose->addWidget(scanButton);
    auto *confirmRow = new QHBoxLayout;
    confirmRow->addStretch();
    confirmRow->addWidget(okButton);
    confirmRow->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(notes);
    layout->addLayout(pathRow);
    layout->addLayout(choose);
    layout->addWidget(m_homePage);
    layout->addWidget(m_autoSave);
    layout->addLayout(confirmRow);

    connect(autoButton, &QPushButton::clicked, this, guarded([this] { autoFolder(); }));
    connect(scanButton, &QPushButton::clicked, this, guarded([this] { scan(); }));
    connect(okButton, &QPushButton::clicked, this, guarded([this] { confirm(); }));
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

// F12 without modifiers goes through the button's own click, so it takes the same guarded path to
// confirm as the mouse does. F12 with Shift, Ctrl or Alt is left alone.
bool TFormServer::previewKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        m_ok->click();
        return true;
    }
    return false;
}

void TFormServer::showEvent(QShowEvent *event)
{
    // The flag is set before load runs, so the settings are read and the dialog centred on the
    // first show only. A later show keeps the text and the position the user left.
    if (!m_loaded) {
        m_loaded = true;
        RunAction([this] { load(); });
        if (QScreen *screen = QGuiApplication::primaryScreen()) {
            // The size must be settled before the move, since rect().center() depends on it. On a
            // 1920x1080 screen with its origin at 0,0 the centre is 959,539; a dialog of 600x300
            // has its own centre at 299,149, so its corner goes to 660,390.
            adjustSize();
            move(screen->geometry().center() - rect().center());
        }
    }
    QDialog::showEvent(event);
}

void TFormServer::load()
{
    const IniFile ini(ProgramUserIniPath());
    const QString program = ProgramFolder();
    QString folder = ini.readString(kServer, QStringLiteral("ServerName"), program);
    // The default passed to readString covers a missing key; this test also covers a key that is
    // present but blank.
    if (folder.trimmed().isEmpty())
        folder = program;
    m_edit->SetText(folder);
    // The home-page link needs the system manager code; without a code the
    // option stays off.
    m_homePage->setChecked(ini.readString(kServer, QStringLiteral("HomePageMode"), QStringLiteral("0")) == QLatin1String("1") &&
                           TFormSuperPass::systemManagerCodeSet());
    // AutoSave counts as on when the key is missing, while the home-page flag above counts as off.
    // Any stored text other than exactly 1 means off for both.
    m_autoSave->setChecked(ini.readString(kServer, QStringLiteral("AutoSaveMode"), QStringLiteral("1")) == QLatin1String("1"));
}

void TFormServer::autoFolder()
{
    m_edit->SetText(ProgramFolder());
}

// The user points at a file, but only its folder is used. Any file in the folder will do, as the
// name is not checked here; confirm tests the folder later. Cancelling returns an empty name and
// leaves the edit as it was.
void TFormServer::scan()
{
    const QString file = prompts().openFileName(
        QStringLiteral("서버검색"), m_edit->Text().trimmed(), QStringLiteral("POSTCODE.DBF"),
        QStringLiteral("데이타베이스화일(*.dbf) (*.dbf *.DBF);;모든화일(*.*) (*)"));
    if (file.isEmpty())
        return;
    m_edit->SetText(WithTrailingSlash(QFileInfo(file).absolutePath()));
}

bool TFormServer::offerInitialisation(const QString &folder)
{
    // All three conditions must hold before the user is even asked: there are steps to run, the
    // folder is empty, and it is not a network folder. A folder with other files in it is
    // therefore never offered for initialisation here.
    if (!DataFolderInitializer::hasSteps() || !IsFolderEmpty(folder) || IsNetworkFolder(folder))
        return false;
    if (!AskYesNo(QStringLiteral("지정한 폴더 [ ") + folder + QStringLiteral(" ]에 데이타베이스가 없습니다.\r\r") +
                  QStringLiteral("이 폴더에 새 데이타베이스를 만드시겠습니까?")))
        return false;
    // A true result says only that the steps were run. The caller does not rely on it and looks
    // for the database again.
    DataFolderInitializer::run(folder);
    return true;
}

void TFormServer::confirm()
{
    // With the home-page option on, the manager code is asked for before anything is written, so
    // cancelling leaves the INI file untouched and this dialog open.
    if (m_homePage->isChecked()) {
        TFormSuperPass pass(this);
        if (prompts().execDialog(&pass) != QDialog::Accepted)
            return;
    }
    const QString one = QStringLiteral("1");
    const QString zero = QStringLiteral("0");
    IniFile(ProgramUserIniPath()).update([&](IniDocument &doc) {
        // The text is stored as typed, blank included; load shows the program folder for a blank
        // entry.
        doc.setValue(kServer, QStringLiteral("ServerName"), m_edit->Text());
        doc.setValue(kServer, QStringLiteral("HomePageMode"), m_homePage->isChecked() ? one : zero);
        doc.setValue(kServer, QStringLiteral("AutoSaveMode"), m_autoSave->isChecked() ? one : zero);
        return true;
    });
    // Asked for after the update above, so that the tests below apply to the stored choice and not
    // to the text in the edit.
    const QString folder = GetServerFolder();
    if (!HoldsDatabase(folder))
        offerInitialisation(folder);
    // This second test serves both ways of getting here: a folder that already held a database and
    // one that was just initialised. If it fails, the dialog stays open with a message and the
    // user can choose another folder.
    if (HoldsDatabase(folder)) {
        accept();
        return;
    }
    ShowInfoMessage(WrongDataFolderMessage(folder));
}

} // namespace gw
