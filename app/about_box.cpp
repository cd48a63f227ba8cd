/*
 * Builds the splash window and the modal about box, drawing their title pictures in code instead
 * of loading image files. The edition number selects the box's object name and texts, and
 * ShowAboutBox selects the class that passes that number on. Clicks on the link or the picture
 * arrive through the event filter and lead to openHomePage, while the remote button leads to
 * remoteSupport. Both read their address at the moment of the click and stop with a message if it
 * is empty.
 */
#include "app/about_box.h"

#include "core/ini_file.h"
#include "core/prompts.h"
#include "core/user_rights.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace gw {

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

// Trimming makes a value of blanks count as empty, which the callers treat as not set.
QString serverSetting(const char *key)
{
    return IniFile(SharedUserIniPath())
        .readString(QStringLiteral("SERVER"), QString::fromLatin1(key))
        .trimmed();
}

QPixmap titlePicture(const QSize &size, const QString &title)
{
    QPixmap pixmap(size);
    pixmap.fill(QColor(0, 0, 128));
    QPainter painter(&pixmap);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(16);
    painter.setFont(font);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, title);
    return pixmap;
}

// The window must already have its final size. A 500 x 263 window has its centre at (249, 131); on
// an available area of 1920 x 1040 with centre (959, 519) it moves to (710, 388). Without a
// primary screen it stays where it is.
void centre(QWidget *w)
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        w->move(screen->availableGeometry().center() - w->rect().center());
}

struct EditionTexts {
    const char *product;
    const char *version;
    const char *subtitle;
};

// The members point to string literals, so they stay valid after the return. They are UTF-8 and go
// through u() before display. Any edition other than 2 or 3 gets the default texts.
EditionTexts textsOf(int edition)
{
    switch (edition) {
    case 2: return {"배달고객 정보관리", "Version 2.60", "배달업체/세탁소 고객관리"};
    case 3: return {"중개매물 정보관리", "Version 1.03.1705", "부동산/공인중개사를 위한"};
    default: return {"통합고객 정보관리", "Version 2.80.705", "고객,상담,예약관리를 위한"};
    }
}

} // namespace

QString MakerHomePage() { return serverSetting("SUPPORTURL"); }
QString SupportPhoneNumber() { return serverSetting("SUPPORTPHONE"); }
QString RemoteSupportAddress() { return serverSetting("REMOTEURL"); }

TFormLogo::TFormLogo(const QString &title, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::SplashScreen)
{
    setObjectName(QStringLiteral("FormLogo"));
    setWindowTitle(u("프로필"));
    setFixedSize(500, 263);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    // rect() and size() give the picture its dimensions, so the fixed size has to be set before
    // this.
    picture->setGeometry(rect());
    picture->setPixmap(titlePicture(size(), title));
    centre(this);
}

TFormLogoGW::TFormLogoGW(int edition, QWidget *parent) : QDialog(parent)
{
    static const char *const names[] = {"FormLogoGW", "FormLogoGW2", "FormLogoHV"};
    // The edition is clamped to 1..3 to stay inside the array: 0 gives index 0, 3 gives index 2
    // and 7 also gives index 2.
    setObjectName(QString::fromLatin1(names[qBound(1, edition, 3) - 1]));
    setWindowTitle(u("제작자정보"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setFixedSize(723, 287);
    setMouseTracking(true);
    const EditionTexts t = textsOf(edition);

    auto *layout = new QHBoxLayout(this);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setPixmap(titlePicture(QSize(200, 200), u(t.product)));
    // A QLabel has no clicked signal, so the dialog watches the mouse events of the picture, and
    // of the link below, in eventFilter.
    m_picture->installEventFilter(this);
    layout->addWidget(m_picture);

    auto *right = new QVBoxLayout;
    layout->addLayout(right);
    // Adds a line of text to the right-hand column, in call order, and returns the label so that
    // the caller can adjust it.
    auto label = [&](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        right->addWidget(l);
        return l;
    };
    label("LabelSubtitle", u(t.subtitle));
    label("LabelProduct", u(t.product));
    label("LabelVersion", u(t.version));
    label("LabelMaker", u("Velmora "))->setAlignment(Qt::AlignRight);
    label("LabelNote", u("제품 보증 기간(구입후 12개월)동안 업그레이드/재설치/복구를 무료로 "
                         "받으실수 있습니다."))
        ->setWordWrap(true);
    const QString home = MakerHomePage();
    m_url = label("StaticTextURL", home.isEmpty() ? u("(홈페이지 주소 미설정)") : home);
    m_url->setToolTip(u("제작사 홈페이지로 이동합니다"));
    m_url->setCursor(Qt::PointingHandCursor);
    // Without tracking the label would get move events only while a button is held down.
    m_url->setMouseTracking(true);
    m_url->installEventFilter(this);
    m_url->setStyleSheet(QStringLiteral("color: blue"));

    auto *buttons = new QHBoxLayout;
    auto *remote = new QPushButton(u("원격지원서비스"), this);
    remote->setObjectName(QStringLiteral("BitBtnRemote"));
    // Keeps Enter from starting remote support; OK stays an auto-default button and takes the key.
    remote->setAutoDefault(false);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("BitBtnOK"));
    buttons->addWidget(remote);
    buttons->addStretch();
    buttons->addWidget(ok);
    right->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(remote, &QPushButton::clicked, this, &TFormLogoGW::remoteSupport);
    centre(this);
}

bool TFormLogoGW::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_url && event->type() == QEvent::MouseMove)
        m_url->setStyleSheet(QStringLiteral("color: red"));
    if ((watched == m_url || watched == m_picture) && event->type() == QEvent::MouseButtonRelease) {
        openHomePage();
        // Returning true ends the handling of the release here, so the label itself does not see
        // it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFormLogoGW::mouseMoveEvent(QMouseEvent *event)
{
    m_url->setStyleSheet(QStringLiteral("color: blue"));
    QDialog::mouseMoveEvent(event);
}

void TFormLogoGW::openHomePage()
{
    const QString home = MakerHomePage();
    if (home.isEmpty()) {
        ShowInfoMessage(u("제작사 홈페이지 주소가 설정되지 않았습니다."));
        return;
    }
    prompts().openUrl(QUrl::fromUserInput(home));
}

void TFormLogoGW::remoteSupport()
{
    const QString address = RemoteSupportAddress();
    if (address.isEmpty()) {
        ShowInfoMessage(u("원격지원 서비스 주소가 설정되지 않았습니다."));
        return;
    }
    QString phone = SupportPhoneNumber();
    if (phone.isEmpty())
        phone = u("미설정");
    // Any answer but yes leaves the about box open and the main window as it was.
    if (!AskYesNo(u("본 기능은 인터넷을 이용한 1:1 원격지원 서비스입니다.\r제품 보증 기간(제품 구입 "
                    "1년 이내 년 3회)동안 무료이며\r보증 기한 만료시, 본 서비스는 유상 "
                    "서비스됩니다.\r\r고객지원실(전국전화 : ")
                  + phone + u(")과 전화 연결되셨으면\r[&Yes]버튼을 클릭하십시오")))
        return;
    // The box stays on top of other windows, so it is closed, and the program's window minimised,
    // before the browser opens. The box object still exists here: ShowAboutBox destroys it only
    // after execDialog returns.
    done(QDialog::Rejected);
    if (QWidget *top = parentWidget() ? parentWidget()->window() : nullptr)
        top->showMinimized();
    prompts().openUrl(QUrl::fromUserInput(address));
}

void ShowAboutBox(int edition, QWidget *parent)
{
    // The pointer deletes the box at the end of this function, which also removes it from its
    // parent's children. The constructor taking an edition is protected, so editions 2 and 3 are
    // reached through their subclasses.
    std::unique_ptr<TFormLogoGW> box;
    if (edition == 2)
        box = std::make_unique<TFormLogoGW2>(parent);
    else if (edition == 3)
        box = std::make_unique<TFormLogoHV>(parent);
    else
        box = std::make_unique<TFormLogoGW>(parent);
    prompts().execDialog(box.get());
}

} // namespace gw
