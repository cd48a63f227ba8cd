#include "app/form_main.h"

#include "app/main_menu.h"
#include "callerid/cid_window.h"
#include "core/action.h"
#include "core/clock.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "core/session.h"
#include "core/user_rights.h"
#include "data/call_log_archive.h"
#include "data/table_framework.h"
#include "engine/engine_error.h"
#include "foundation/cpu_description.h"
#include "foundation/korean_texts.h"
#include "foundation/owner_info.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStyle>

namespace gw {

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

// The pixels the main window takes at the top of the screen without a
// picture, frame included: the record forms open just below.
constexpr int kStripHeight = 100;

// The number the Alt+F12 test call processes.
const char kTestCallNumber[] = "0212345678";

} // namespace

QString EditionTitle(int edition)
{
    switch (edition) {
    case 3: return u("매물관리 (부동산/공인중개사)");
    case 2: return u("배달업체/세탁소 고객 관리");
    default: return u("통합고객관리");
    }
}

TFormMain::TFormMain(int edition, QWidget *parent) : QMainWindow(parent), m_edition(edition)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormMain"));
    // Every grid shown from here on speaks Korean.
    InstallKoreanTexts();
    // Placement: the screen's top left, the screen's width.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        // The screen itself is measured: a 768-pixel screen with a panel
        // is the screen the program is made for.
        if (screen->geometry().height() < 768)
            ShowInfoMessage(u("이 프로그램은 화면 1024 x 768\"로 제작되어있습니다.\r\r사용하는  "
                              "컴퓨터의 화면크기를 재조정하시면 정상적\r\r으로 사용할 수 있습니다"));
        move(r.topLeft());
        resize(r.width(), qMax(101, r.height()));
    }
    session().edition = edition;
    m_title = EditionTitle(edition);
    setWindowTitle(m_title);
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(m_title);

    const QString dataFolder = GetServerFolder();
    m_networkClient = IsNetworkClient();
    session().networkClient = m_networkClient;

    // The installation's picture: LOGO.JPG, else MAIN.JPG; without one the
    // window is a strip with the menu and toolbar.
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setAlignment(Qt::AlignCenter);
    setCentralWidget(m_picture);
    QString picture = FindPath(dataFolder, QStringLiteral("LOGO.JPG"));
    if (!QFileInfo::exists(picture))
        picture = FindPath(dataFolder, QStringLiteral("MAIN.JPG"));
    if (QFileInfo::exists(picture)) {
        QImageReader reader(picture, "jpeg");
        const QImage image = reader.read();
        if (!image.isNull())
            m_picture->setPixmap(QPixmap::fromImage(image));
        setWindowState(windowState() | Qt::WindowMaximized);
    }

    TUserInformation owner;
    ReadOwnerInfo(owner);
    m_ownerName = owner.name.trimmed();
    session().ownerName = m_ownerName;
    m_broadcaster = !m_networkClient;

    // The waybill batch starts empty; another workstation holding it open
    // only leaves it as it is.
    ZapTable(QStringLiteral("KRDEXT"));

    connect(&m_ports, &CidPortSet::portOpened, this, [this] { portOpened(); });
    connect(&m_ports, &CidPortSet::portClosed, this, [this] { portClosed(); });
    new MainMenu(*this);
    if (!isMaximized())
        fitStrip();
    if (m_networkClient) {
        m_receiver = new CidNoticeReceiver(this, this);
        m_receiver->listen(kCidNoticePort);
    }
}

TFormMain::~TFormMain()
{
    stopCallerId();
    m_road.setPopup(nullptr);
}

void TFormMain::setCallerIdWindows(TFormGWCIDLOG *general, TFormGWCIDLOG *property)
{
    m_cidGeneral = general;
    m_cidProperty = property;
    m_road.setPopup(callerIdWindow());
}

TFormGWCIDLOG *TFormMain::callerIdWindow() const
{
    return m_edition == 3 ? m_cidProperty : m_cidGeneral;
}

void TFormMain::fitStrip()
{
    // Before the window system frames the window, a title bar's height is
    // what its frame will add.
    int frame = frameGeometry().height() - geometry().height();
    if (frame <= 0)
        frame = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    resize(width(), kStripHeight - frame);
}

void TFormMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!isMaximized())
        fitStrip();
    if (!m_started) {
        m_started = true;
        startCallerId();
    }
}

void TFormMain::startCallerId()
{
    QString caption = m_title;
    if (!m_ownerName.isEmpty())
        caption = u("%1   사용자명: %2").arg(caption, m_ownerName);
    setWindowTitle(u("%1 - %2").arg(caption, GetCpuDescription()));

    LoadCidSettings(m_settings);
    m_road.setSummaryLayout(m_settings.summaryLayout);
    const QList<CidPortOpenResult> results =
        m_ports.start(m_settings, m_networkClient, &m_lineLabel, &m_road);
    for (const CidPortOpenResult &r : results)
        ShowInfoMessage(r.message);

    if (results.isEmpty()) {
        m_broadcaster = false;
    } else {
        if (m_broadcaster) {
            m_broadcaster = m_sender.StartUdpNet();
            if (m_broadcaster)
                m_sender.OpenUdpBroadcastSocket(kCidNoticePort);
        }
        archiveOldCalls();
    }
    m_road.setNoticeSender(&m_sender, m_broadcaster);
}

void TFormMain::archiveOldCalls()
{
    const QString cutoff = currentDateTime()
                               .date()
                               .addDays(-m_settings.logDays)
                               .toString(QStringLiteral("yyyy.MM.dd"));
    // The pack needs the log closed here; the archive copies every row it
    // removes first.
    const bool reopen = m_road.tablesOpen();
    m_road.closeTables();
    ArchiveCallLog(QStringLiteral("CIDLOG"), QStringLiteral("DATE"), cutoff, true);
    if (reopen)
        portOpened();
}

void TFormMain::portOpened()
{
    try {
        m_road.openTables();
    } catch (const gwdb::EngineError &e) {
        m_road.closeTables();
        ShowInfoMessage(e.message());
    }
}

void TFormMain::portClosed()
{
    if (!m_ports.anyOpen())
        m_road.closeTables();
}

void TFormMain::stopCallerId()
{
    m_ports.closeAll();
    m_road.closeTables();
    if (m_broadcaster)
        m_sender.StopUdpNet();
    if (m_receiver)
        m_receiver->stop();
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    stopCallerId();
    if (m_cidGeneral)
        m_cidGeneral->close();
    if (m_cidProperty)
        m_cidProperty->close();
    QMainWindow::closeEvent(event);
    QApplication::quit();
}

void TFormMain::testCall()
{
    const bool wasOpen = m_road.tablesOpen();
    portOpened();
    if (m_road.tablesOpen())
        m_road.processCallerNumber(m_lineLabel.text, QString::fromLatin1(kTestCallNumber));
    if (!wasOpen)
        m_road.closeTables();
}

bool TFormMain::previewKeyRelease(QKeyEvent *event)
{
    if (event->modifiers() == Qt::AltModifier && event->key() == Qt::Key_F12) {
        // The test call writes into the shared call log and notifies every
        // workstation: the same right as the device setup's test.
        if (CheckUserRight(QStringLiteral("SYS"), true))
            RunAction([this] { testCall(); });
        return true;
    }
    return false;
}

void TFormMain::cidNoticeReceived(const QByteArray &)
{
    if (TFormGWCIDLOG *w = callerIdWindow())
        w->ShowOrRefresh();
}

} // namespace gw
