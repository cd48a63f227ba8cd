/*
 * Builds the text message window, logs in to the SMS service and sends the memo's text to one
 * recipient or to many. The first show reads the stored settings and queues activateOnce, which
 * tries the login, applies what the request carries and has m_entries built. send then checks
 * recipients, text, title, balance and time in that order before RunSmsSend works through
 * m_entries. m_account carries the login and balance between these steps, and the enabled state of
 * ConnectBtn tells whether the user is logged in. Closing goes through done, which writes the
 * settings once.
 */
#include "sms/sms_dialog.h"

#include "core/action.h"
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "foundation/date_edit.h"
#include "sms/sms_codes.h"
#include "sms/sms_http_gateway.h"
#include "sms/sms_recipients.h"
#include "sms/sms_send_log.h"
#include "sms/sms_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSaveFile>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each symbol has to be a single UTF-16 unit: buildForm cuts this text with mid(i, 1), and a
// surrogate pair would be split over two buttons.
const QString Symbols = QStringLiteral(
    "♤♠♡♥♧♣☏☎☆★○●◇◆□■△▲▽▼◁◀▷▶♬♪↔※→←↑↓∴∵☞☜◎♨￦†《》『』");

QString rightTrimmed(const QString &text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.left(n);
}

// Breaks are removed with nothing in their place: "AB", a break and "CD" become "ABCD".
QString withoutLineBreaks(QString text)
{
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    return text;
}

// The memo's lines as a text file keeps them: each line ends with CR LF.
QByteArray linesBytes(const QString &text)
{
    // Empty text gives no bytes rather than a lone line end.
    if (text.isEmpty())
        return {};
    return cp949::encode(text + QStringLiteral("\r\n"));
}

QToolButton *toolButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    return l;
}

void tint(QLineEdit *edit, const QColor &color)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, color);
    edit->setPalette(palette);
}

void beep()
{
    QApplication::beep();
}

} // namespace

TFormSMSSureM::TFormSMSSureM(const SmsDialogRequest &request, SmsPasswordStore *store, QWidget *parent)
    : QDialog(parent), m_request(request), m_store(store)
{
    enableKeyPreview(this);
    // The store is borrowed when the caller passes one and must then outlive the dialog; otherwise
    // the dialog owns a keyring store through m_ownStore.
    if (!m_store) {
        m_ownStore = std::make_unique<KeyringSmsPasswordStore>();
        m_store = m_ownStore.get();
    }
    setObjectName(QStringLiteral("FormSMSSureM"));
    buildForm();
    UserName->clear();
    TotalPrice->clear();
}

TFormSMSSureM::~TFormSMSSureM() = default;

void TFormSMSSureM::buildForm()
{
    auto *root = new QVBoxLayout(this);

    auto *bar = new QHBoxLayout;
    ConnectBtn = toolButton(this, "ConnectBtn", QStringLiteral("접속[&C]"));
    Quit = toolButton(this, "Quit", QStringLiteral("종료[&X]"));
    SendBtn = toolButton(this, "SendBtn", QStringLiteral("발송[&S]"));
    JoinBtn = toolButton(this, "JoinBtn", QStringLiteral("회원가입"));
    UpdateBtn = toolButton(this, "UpdateBtn", QStringLiteral("회원정보수정"));
    BtnResult = toolButton(this, "BtnResult", QStringLiteral("발송결과조회"));
    BtnCash = toolButton(this, "BtnCash", QStringLiteral("사용요금충전"));
    OpenBtn = toolButton(this, "OpenBtn", QStringLiteral("메세지불러오기"));
    SaveBtn = toolButton(this, "SaveBtn", QStringLiteral("메세지저장하기"));
    CheckBox_LogIn = new QCheckBox(QStringLiteral("자동로그인"), this);
    CheckBox_LogIn->setObjectName(QStringLiteral("CheckBox_LogIn"));
    CheckBox_LogIn->setChecked(true);
    for (QWidget *w : {static_cast<QWidget *>(ConnectBtn), static_cast<QWidget *>(SendBtn),
                       static_cast<QWidget *>(JoinBtn), static_cast<QWidget *>(UpdateBtn),
                       static_cast<QWidget *>(BtnResult), static_cast<QWidget *>(BtnCash),
                       static_cast<QWidget *>(OpenBtn), static_cast<QWidget *>(SaveBtn),
                       static_cast<QWidget *>(CheckBox_LogIn), static_cast<QWidget *>(Quit)})
        bar->addWidget(w);
    bar->addStretch();
    root->addLayout(bar);
    // These three need a login; setConnected turns them on.
    SendBtn->setEnabled(false);
    BtnResult->setEnabled(false);
    BtnCash->setEnabled(false);

    auto *top = new QHBoxLayout;
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *idGrid = new QGridLayout(Panel2);
    Cust_ID = lineEdit(Panel2, "Cust_ID");
    Cust_Password = lineEdit(Panel2, "Cust_Password");
    for (QLineEdit *e : {Cust_ID, Cust_Password}) {
        e->setMaxLength(15);
        // textEdited fires for typing only, so the setText here does not call the handler again,
        // and a password read from the store keeps its case. setText moves the cursor to the end,
        // hence the saved position.
        connect(e, &QLineEdit::textEdited, e, [e](const QString &text) {
            const int pos = e->cursorPosition();
            e->setText(text.toLower());
            e->setCursorPosition(pos);
        });
    }
    Cust_Password->setEchoMode(QLineEdit::Password);
    idGrid->addWidget(label(Panel2, nullptr, QStringLiteral("회원 I D :")), 0, 0);
    idGrid->addWidget(Cust_ID, 0, 1);
    idGrid->addWidget(label(Panel2, nullptr, QStringLiteral("비밀번호   :")), 1, 0);
    idGrid->addWidget(Cust_Password, 1, 1);
    top->addWidget(Panel2);

    auto *accountPanel = new QFrame(this);
    auto *accountGrid = new QGridLayout(accountPanel);
    UserName = label(accountPanel, "UserName", QString());
    TotalPrice = label(accountPanel, "TotalPrice", QString());
    accountGrid->addWidget(label(accountPanel, nullptr, QStringLiteral("성    명 :")), 0, 0);
    accountGrid->addWidget(UserName, 0, 1);
    accountGrid->addWidget(label(accountPanel, nullptr, QStringLiteral("충전잔액 :")), 1, 0);
    accountGrid->addWidget(TotalPrice, 1, 1);
    top->addWidget(accountPanel);
    root->addLayout(top);

    auto *numberPanel = new QFrame(this);
    auto *numberGrid = new QGridLayout(numberPanel);
    Subject = lineEdit(numberPanel, "Subject");
    SendNumber = lineEdit(numberPanel, "SendNumber");
    // Disabled is the normal state. buildRecipients enables the field when the request names no
    // recipient, and send takes the enabled field as the sign that a number is typed by hand.
    SendNumber->setEnabled(false);
    CheckBoxReserve = new QCheckBox(QStringLiteral("예약전송여부"), numberPanel);
    CheckBoxReserve->setObjectName(QStringLiteral("CheckBoxReserve"));
    // Digits land as typed and a date that is no day is refused, as in
    // every date field; the picker's sectioned long date would fit it into
    // another day.
    DatePicker = new gw::DateEdit(numberPanel);
    DatePicker->setObjectName(QStringLiteral("DatePicker"));
    DatePicker->setVisible(false);
    TimePicker = new QTimeEdit(numberPanel);
    TimePicker->setObjectName(QStringLiteral("TimePicker"));
    TimePicker->setDisplayFormat(QStringLiteral("HH:mm"));
    TimePicker->setVisible(false);
    CheckBoxMMS = new QCheckBox(QStringLiteral("MMS 전송제목"), numberPanel);
    CheckBoxMMS->setObjectName(QStringLiteral("CheckBoxMMS"));
    EditSubjectMMS = lineEdit(numberPanel, "EditSubjectMMS");
    numberGrid->addWidget(label(numberPanel, nullptr, QStringLiteral("회신전화 :")), 0, 0);
    numberGrid->addWidget(Subject, 0, 1);
    numberGrid->addWidget(label(numberPanel, nullptr, QStringLiteral("전송번호 :")), 1, 0);
    numberGrid->addWidget(SendNumber, 1, 1);
    numberGrid->addWidget(CheckBoxReserve, 2, 0);
    numberGrid->addWidget(DatePicker, 2, 1);
    numberGrid->addWidget(TimePicker, 2, 2);
    numberGrid->addWidget(CheckBoxMMS, 3, 0);
    numberGrid->addWidget(EditSubjectMMS, 3, 1, 1, 2);
    root->addWidget(numberPanel);

    Memo = new QPlainTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setPlaceholderText(QStringLiteral("전송 메세지를 입력하세요"));
    Memo->setToolTip(QStringLiteral("전송 메세지를 입력하세요"));
    root->addWidget(Memo);
    ByteLabel = label(this, "ByteLabel", QStringLiteral("0byte"));
    root->addWidget(ByteLabel);

    auto *symbols = new QGridLayout;
    for (int i = 0; i < Symbols.size(); ++i) {
        const QString symbol = Symbols.mid(i, 1);
        auto *button = toolButton(this, "", symbol);
        button->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        button->setAutoRaise(true);
        // The button takes no focus, so typing in the memo can go on after a click.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, symbol] {
            QTextCursor cursor = Memo->textCursor();
            // Symbols are added at the end of the text, wherever the cursor stood.
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(symbol);
            Memo->setTextCursor(cursor);
        });
        // Eleven to a row: index 23 goes to row 2, column 1.
        symbols->addWidget(button, i / 11, i % 11);
    }
    root->addLayout(symbols);

    SendCount = label(this, "SendCount", QStringLiteral(" 전송대상 : 0"));
    root->addWidget(SendCount);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    root->addWidget(ProgressBar1);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setVisible(false);

    // Exceptions must not leave a slot into Qt's event loop, so handlers that can throw, such as
    // openMessage with its UserError, are wrapped in gw::guarded.
    connect(ConnectBtn, &QToolButton::clicked, this, gw::guarded([this] { login(); }));
    connect(Quit, &QToolButton::clicked, this, [this] { reject(); });
    connect(SendBtn, &QToolButton::clicked, this, gw::guarded([this] { send(); }));
    connect(JoinBtn, &QToolButton::clicked, this,
            gw::guarded([this] { openWebPage(QStringLiteral("/client/velmora/regist.asp"), false); }));
    connect(UpdateBtn, &QToolButton::clicked, this,
            gw::guarded([this] { openWebPage(QStringLiteral("/report"), false); }));
    connect(BtnResult, &QToolButton::clicked, this,
            gw::guarded([this] { openWebPage(QStringLiteral("/client/velmora/result.asp?usercode="), true); }));
    connect(BtnCash, &QToolButton::clicked, this, gw::guarded([this] { cash(); }));
    connect(OpenBtn, &QToolButton::clicked, this, gw::guarded([this] { openMessage(); }));
    connect(SaveBtn, &QToolButton::clicked, this, gw::guarded([this] { saveMessage(); }));
    connect(CheckBoxReserve, &QCheckBox::clicked, this, gw::guarded([this] { reserveClicked(); }));
    connect(Memo, &QPlainTextEdit::textChanged, this, gw::guarded([this] { memoChanged(); }));
    connect(Cust_ID, &QLineEdit::returnPressed, Cust_Password, [this] { Cust_Password->setFocus(); });
    connect(Cust_Password, &QLineEdit::returnPressed, this, gw::guarded([this] { login(); }));
}

bool TFormSMSSureM::loggedIn() const
{
    // The connect button is the login flag: setConnected disables it on success and enables it
    // again on failure.
    return !ConnectBtn->isEnabled();
}

QString TFormSMSSureM::memoText() const
{
    // Each break becomes CR LF, so it counts two bytes towards the SMS limit: two Hangul syllables
    // with a break between them take 2 + 2 + 2 = 6 bytes in CP949.
    return Memo->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

QString TFormSMSSureM::dataFolder() const
{
    return gw::GetServerFolder();
}

SmsGateway *TFormSMSSureM::gateway()
{
    // Built on first use from m_service, so readSettings must have run. Later changes to m_service
    // do not reach a gateway already made.
    if (!m_gateway)
        m_gateway = std::make_unique<SmsHttpGateway>(m_service.address, m_service.timeoutSeconds * 1000);
    return m_gateway.get();
}

void TFormSMSSureM::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; the flag keeps the settings from being read again over
    // what the user typed. The zero timer runs activateOnce from the event loop, because a login
    // inside the show event would hold up the window.
    if (!m_activationQueued) {
        m_activationQueued = true;
        gw::RunAction([this] { readSettings(); });
        QTimer::singleShot(0, this, gw::guarded([this] { activateOnce(); }));
    }
}

void TFormSMSSureM::readSettings()
{
    m_service = SmsSettings::service();
    setWindowTitle(QStringLiteral("슈어엠 문자메세지 서비스(SMS & MMS) - 전송장애문의 : [전국] ")
                   + m_service.supportTel);
    // A password an earlier installation left in the INI file never stays
    // there: it is used once and kept in the keyring at close when
    // automatic login stays on.
    const QString legacy = SmsSettings::takeLegacyPassword().trimmed();
    const bool autoLogin = SmsSettings::autoLogin();
    CheckBox_LogIn->setChecked(autoLogin);
    if (autoLogin) {
        Cust_ID->setText(SmsSettings::memberId().trimmed());
        QString password = legacy;
        // A legacy password goes before the one in the store. The store is keyed by member ID, so
        // an empty ID is not looked up.
        if (password.isEmpty() && !Cust_ID->text().isEmpty())
            m_store->read(Cust_ID->text(), password);
        Cust_Password->setText(password);
    }
    const QString last = SmsSettings::lastMessage();
    if (QFile::exists(SmsSettings::memoPath()))
        Memo->setPlainText(withoutLineBreaks(last));
    // A reply number in the request takes precedence; activateOnce fills it in.
    if (m_request.replyNumber.isEmpty())
        Subject->setText(SmsSettings::replyNumber());
}

void TFormSMSSureM::activateOnce()
{
    // A second run would log in again and rebuild the recipients, so the steps below run once for
    // each dialog.
    if (m_activated)
        return;
    m_activated = true;
    if (!m_activationQueued) {   // driven without being shown
        m_activationQueued = true;
        readSettings();
    }
    repaint();
    // The login runs as an action of its own, before the request's values are applied. Both fields
    // must be filled, or the user is left at the ID field.
    if (CheckBox_LogIn->isChecked() && !Cust_ID->text().trimmed().isEmpty()
        && !Cust_Password->text().trimmed().isEmpty())
        gw::RunAction([this] { login(); });
    else
        Cust_ID->setFocus();

    m_request.replyNumber = m_request.replyNumber.trimmed();
    if (!m_request.replyNumber.isEmpty())
        Subject->setText(m_request.replyNumber);
    // Comes after readSettings so that the caller's text replaces the last message; a blank one
    // leaves it.
    if (!m_request.messageText.trimmed().isEmpty())
        Memo->setPlainText(m_request.messageText);
    // The field shows the number as the caller wrote it; the copy kept for the send log holds
    // digits only.
    m_request.replyNumber = sms::keepDigits(m_request.replyNumber);
    buildRecipients();
}

void TFormSMSSureM::buildRecipients()
{
    // Recipients come from the first of these that applies: in bulk mode the whole record source;
    // in single mode its current record, then the direct number, then a number typed by the user.
    const bool haveSource = m_request.source && !m_request.phoneField.isEmpty();
    if (!m_request.singleMode) {
        int total = 0;
        if (haveSource) {
            total = m_request.source->matchingCount();
            // With a matching count of 0 the total falls back to the record count.
            if (total == 0)
                total = m_request.source->recordCount();
        }
        // A range of 0 to 0 would turn the bar into Qt's busy indicator, so the maximum is at
        // least 1.
        ProgressBar1->setMaximum(qMax(total, 1));
        SendCount->setText(QStringLiteral(" 전송대상 : %1").arg(total));
        if (haveSource) {
            int done = 0;
            setUpdatesEnabled(false);
            m_entries = BuildBulkRecipients(*m_request.source, [&] {
                ProgressBar1->setValue(++done);
                // Clicks and keys are held back during the walk, so the user cannot start a send
                // while m_entries is incomplete.
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            });
            setUpdatesEnabled(true);
        }
        ProgressBar1->setValue(0);
    } else if (haveSource) {
        m_entries = {CurrentRecipient(*m_request.source)};
        SendCount->setText(QStringLiteral(" 전송대상 : %1").arg(rightTrimmed(m_entries.first().name)));
    } else if (!m_request.directNumber.trimmed().isEmpty()) {
        m_entries = {{m_request.directName, sms::keepDigits(m_request.directNumber), std::nullopt}};
        SendCount->setText(QStringLiteral(" 전송대상 : %1").arg(rightTrimmed(m_request.directName)));
    } else {
        SendCount->setText(QStringLiteral(" 전송대상 : 1"));
        SendNumber->setEnabled(true);
        tint(SendNumber, Qt::white);
        // A prefix to type on: the cursor is placed behind these two characters.
        SendNumber->setText(QStringLiteral("01"));
        SendNumber->setFocus();
        SendNumber->setCursorPosition(2);
    }
    refreshListBox();
}

void TFormSMSSureM::refreshListBox()
{
    ListBox1->clear();
    for (const SmsRecipient &entry : m_entries)
        ListBox1->addItem(entry.name + QLatin1Char('\t') + entry.number);
}

void TFormSMSSureM::login()
{
    m_account.memberId = Cust_ID->text().trimmed();
    m_account.password = Cust_Password->text().trimmed();
    // Checked before gateway() is called, since its first call builds the gateway from this
    // address.
    const QString problem = SmsHttpGateway::checkAddress(m_service.address);
    if (!problem.isEmpty()) {
        setConnected(false);
        gw::ShowInfoMessage(problem);
        return;
    }
    QString text1, text2, text3;
    int code = 0;
    // A call that cannot reach the service is tried once more; a second
    // failure is reported as the service's connection failure.
    for (int attempt = 0;; ++attempt) {
        try {
            code = gateway()->login(m_account.memberId, m_account.password, m_account.affiliateCode,
                                    m_account.memberName, text1, text2, text3,
                                    m_account.balance, m_account.unitPrice);
            break;
        } catch (const SmsGatewayError &) {
            if (attempt >= 1) {
                // loginMessage has the connection failure text under this code, so the failure is
                // reported on the same path as an answer from the service.
                code = 21;
                break;
            }
        }
    }
    m_account.resultCode = code;
    const QString message = sms::loginMessage(code);
    if (!message.isEmpty())
        gw::ShowInfoMessage(message);
    if (code == sms::LoginOk) {
        UserName->setText(m_account.memberName);
        QString text;
        int n1 = 0, n2 = 0;
        // The balance is asked for again with the account data. setConnected comes last, so an
        // exception here leaves the dialog disconnected and SendBtn disabled.
        gateway()->getAccountInfo(m_account.memberId, m_account.password, m_account.affiliateCode,
                                  QStringLiteral("0"), m_account.balance, m_account.unitPrice,
                                  text, n1, n2);
        TotalPrice->setText(QString::number(m_account.balance));
        setConnected(true);
    } else {
        setConnected(false);
        if (sms::loginWantsNewPassword(code)) {
            // setConnected has enabled Panel2 by now; a field in a disabled panel could not take
            // the focus.
            Cust_Password->clear();
            Cust_Password->setFocus();
        }
    }
}

void TFormSMSSureM::setConnected(bool connected)
{
    // While connected, the ID and password are locked along with the connect button, so the fields
    // keep showing the account that m_account holds.
    ConnectBtn->setEnabled(!connected);
    Panel2->setEnabled(!connected);
    const QColor color = connected ? QColor(164, 209, 255) : palette().color(QPalette::Base);
    tint(Cust_ID, color);
    tint(Cust_Password, color);
    SendBtn->setEnabled(connected);
    BtnResult->setEnabled(connected);
    BtnCash->setEnabled(connected);
}

void TFormSMSSureM::memoChanged()
{
    const QString plain = Memo->toPlainText();
    if (!cp949::canEncode(plain)) {
        // Characters CP949 cannot hold (emoji, rare Hanja) are refused.
        QString kept;
        for (qsizetype i = 0; i < plain.size(); ++i) {
            // An emoji usually takes two units, a surrogate pair, and both are skipped together:
            // "A", such an emoji and "B" make four units and come out as "AB".
            if (plain.at(i).isHighSurrogate() && i + 1 < plain.size()) {
                ++i;
                continue;
            }
            if (cp949::canEncode(plain.mid(i, 1)))
                kept += plain.at(i);
        }
        {
            // Signals are blocked so that setPlainText does not run this method from inside
            // itself; the direct call below then updates the counter for the cleaned text. That
            // call goes no deeper, because each character kept has passed canEncode.
            const QSignalBlocker block(Memo);
            Memo->setPlainText(kept);
            Memo->moveCursor(QTextCursor::End);
        }
        memoChanged();
        gw::ShowInfoMessage(QStringLiteral("문자메세지에 쓸 수 없는 문자(이모지 등)는 입력할 수 없습니다."));
        return;
    }
    const qsizetype n = cp949::byteLength(memoText());
    // The tick follows the length at every edit, so one set by hand lasts until the text changes
    // again.
    CheckBoxMMS->setChecked(n > sms::SmsMaxBytes);
    ByteLabel->setText(CheckBoxMMS->isChecked() ? QStringLiteral("MMS 전송")
                                                : QStringLiteral("%1 Byte").arg(n));
}

void TFormSMSSureM::reserveClicked()
{
    m_reserve = CheckBoxReserve->isChecked();
    if (m_reserve) {
        const QDateTime now = QDateTime::currentDateTime();
        // The next full hour; from 23:00 on it falls on the next day.
        const QDateTime next = QDateTime(now.date(), QTime(now.time().hour(), 0)).addSecs(3600);
        // At 14:25 the pickers are set to 15:00; at 23:10 they are set to 00:00 of the next day.
        DatePicker->setDate(next.date());
        TimePicker->setTime(next.time());
    }
    DatePicker->setVisible(m_reserve);
    TimePicker->setVisible(m_reserve);
}

void TFormSMSSureM::openMessage()
{
    const QString path = gw::prompts().openFileName(QStringLiteral("메세지불러오기"), gw::ProgramFolder(),
                                                    QString(), QStringLiteral("Text  (*.txt)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw gw::UserError(QStringLiteral("파일을 열 수 없습니다.\r") + path);
    // Setting the text fires textChanged, so the byte count and the MMS tick follow. The file is
    // read as CP949 and its lines are joined without a blank.
    Memo->setPlainText(withoutLineBreaks(cp949::replaceUnencodable(cp949::decode(file.readAll()))));
}

void TFormSMSSureM::saveMessage()
{
    QString path = gw::prompts().saveFileName(QStringLiteral("메세지저장하기"), gw::ProgramFolder(),
                                              QString(), QStringLiteral("TEXT (*.txt)"));
    if (path.isEmpty())
        return;
    // The suffix is added before the existence test, so the question is about the file that will
    // be written.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    if (QFile::exists(path)) {
        beep();
        if (!gw::prompts().question(QStringLiteral("확인"),
                                    path + QStringLiteral("\r\n") + QStringLiteral("지정한 이름의 파일이 이미 있습니다.")
                                        + QStringLiteral("\r\n") + QStringLiteral("덮어 쓸까요?")))
            return;
    }
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves the old message intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(linesBytes(memoText())) < 0 || !file.commit())
        throw gw::UserError(QStringLiteral("Error writing to ") + path);
}

void TFormSMSSureM::openWebPage(const QString &path, bool withId)
{
    QString site = m_service.webSite.trimmed();
    // The paths passed in start with a slash, so those at the end of the site are cut to avoid a
    // double one.
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    const QUrl base(site);
    if (site.isEmpty() || !base.isValid() || base.host().isEmpty()
        || (base.scheme() != QLatin1String("https") && base.scheme() != QLatin1String("http"))) {
        gw::ShowInfoMessage(QStringLiteral("문자메세지 서비스 홈페이지 주소가 설정되어 있지 않습니다. 설정 확인 요망"));
        return;
    }
    QByteArray address = site.toUtf8() + path.toUtf8();
    // The ID is user text: encoded, an "&" becomes "%26" and stays part of the value. The address
    // is then parsed as already encoded, which keeps the percent sign from being encoded a second
    // time.
    if (withId)
        address += QUrl::toPercentEncoding(m_account.memberId);
    gw::prompts().openUrl(QUrl::fromEncoded(address, QUrl::StrictMode));
}

void TFormSMSSureM::cash()
{
    // An empty code is ruled out first, because two empty codes would count as equal.
    if (!m_service.affiliateCode.isEmpty() && m_account.affiliateCode == m_service.affiliateCode) {
        openWebPage(QStringLiteral("/client/velmora/cash.asp?usercode="), true);
        reject();
    } else {
        gw::ShowInfoMessage(QStringLiteral("아이디 인증 정보 오류, 신규 회원가입후 충전 요망"));
    }
}

bool TFormSMSSureM::previewKeyPress(QKeyEvent *event)
{
    // F12 counts only with Alt and no other modifier. The balance shown is the one held in
    // m_account, not a new query.
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::AltModifier) {
        gw::RunAction([this] {
            gw::ShowInfoMessage(QStringLiteral("남은잔액 : ") + QString::number(m_account.balance));
        });
        return true;
    }
    return false;
}

void TFormSMSSureM::send()
{
    // The send button takes no focus: the field being typed in (the
    // reservation date) is checked as leaving it would check it.
    if (!checkFocusedField())
        return;
    // 1. A typed number replaces the one a stopped attempt added before.
    if (m_request.singleMode && SendNumber->isEnabled()) {
        m_request.directNumber = sms::keepDigits(SendNumber->text());
        if (m_request.directNumber.size() < 6) {
            gw::ShowInfoMessage(QStringLiteral("발송할 전송번호를 입력해주십시오."));
            SendNumber->setFocus();
            return;
        }
        bool uncertain = false;
        // Walks backwards so that removeAt does not shift entries still to be visited.
        for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
            if (m_entries[i].typed) {
                // The doubt follows the number: retyping the same one still asks before a second
                // send, while another number starts without the mark.
                uncertain = uncertain
                    || (m_entries[i].uncertain && m_entries[i].number == m_request.directNumber);
                m_entries.removeAt(i);
            }
        }
        SmsRecipient typed{QStringLiteral("직접전송"), m_request.directNumber, std::nullopt, true};
        typed.uncertain = uncertain;
        m_entries.append(typed);
        refreshListBox();
    }
    // A recipient whose call got no answer may have been sent already: it is
    // sent again only when the user says so.
    const qsizetype uncertain = std::count_if(m_entries.cbegin(), m_entries.cend(),
                                              [](const SmsRecipient &e) { return e.uncertain; });
    if (uncertain > 0) {
        const bool again = gw::AskYesNo(
            QStringLiteral("지난 전송에서 결과를 확인하지 못한 수신자가 %1명 있습니다."
                           " 이미 발송되었을 수 있습니다.\r\r이 수신자에게 다시 보내시겠습니까?")
                .arg(uncertain));
        // Yes clears the mark and keeps the recipient; No drops it. In single mode No empties the
        // list, and the check below ends the send.
        for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
            if (!m_entries[i].uncertain)
                continue;
            if (again)
                m_entries[i].uncertain = false;
            else
                m_entries.removeAt(i);
        }
        refreshListBox();
    }
    // 2.-3.
    if (m_entries.isEmpty()) {
        beep();
        gw::ShowInfoMessage(QStringLiteral("발송할 고객 전화번호가 없습니다."));
        return;
    }
    // Taken once, so the plan and the log hold the same text.
    const QString message = memoText();
    if (message.isEmpty()) {
        beep();
        gw::ShowInfoMessage(QStringLiteral("보낼 메세지가 없습니다. 확인 요망."));
        return;
    }
    // 4. Reply number.
    Subject->setText(sms::keepDigits(Subject->text()));
    // A single message may go out with a short or empty reply number; a bulk send may not.
    if (!m_request.singleMode && Subject->text().size() < 6) {
        gw::ShowInfoMessage(QStringLiteral("회신번호를 정확히 입력해 주세요. 입력요망"));
        return;
    }
    // 5. MMS title.
    const bool mms = CheckBoxMMS->isChecked();
    if (mms) {
        QString title = EditSubjectMMS->text();
        qsizetype lead = 0;
        while (lead < title.size() && title.at(lead).isSpace())
            ++lead;
        title.remove(0, lead);
        EditSubjectMMS->setText(title);
        // In single mode a missing title is made from the reply number; in bulk mode the user has
        // to enter one.
        if (title.isEmpty()) {
            if (m_request.singleMode) {
                EditSubjectMMS->setText(Subject->text() + QStringLiteral(" 메세지"));
            } else {
                gw::ShowInfoMessage(QStringLiteral("MMS 전송 제목을 입력하세요. 확인요망"));
                EditSubjectMMS->setFocus();
                return;
            }
        }
    }
    // 6. Cost check; a unit price that is not positive cannot be checked.
    const std::optional<qint64> affordable = sms::affordableCount(m_account.balance, m_account.unitPrice);
    if (!affordable) {
        gw::ShowInfoMessage(QStringLiteral("문자 단가 정보가 올바르지 않아 전송할 수 없습니다. 재접속후 확인 요망"));
        return;
    }
    // Each entry needs one affordable message: with 5 affordable and 6 entries nothing is sent,
    // not even the first five.
    if (*affordable < m_entries.size()) {
        gw::ShowInfoMessage(QStringLiteral("일괄 전송에 필요한 남은 건수가 부족합니다. 추가 충전요망\r\r남은 건수 : ")
                            + QString::number(*affordable) + QStringLiteral("건") + QStringLiteral("\r")
                            + QStringLiteral("전송 건수 : ") + QString::number(m_entries.size())
                            + QStringLiteral("건"));
        return;
    }
    // 7. Send time.
    SmsSendPlan plan;
    plan.message = message;
    plan.mms = mms;
    plan.title = EditSubjectMMS->text();
    plan.reply = Subject->text();
    plan.today = QDate::currentDate();
    if (m_reserve) {
        const QDateTime now = QDateTime::currentDateTime();
        const QDate date = DatePicker->date();
        const QTime time = TimePicker->time();
        plan.date = date.toString(QStringLiteral("yyyyMMdd"));
        plan.time = time.toString(QStringLiteral("HHmm"));
        // Both sides are twelve digits, largest unit first, so text order is time order. The
        // current minute is refused too: at 14:30, 14:30 fails and 14:31 passes.
        if (plan.date + plan.time <= now.toString(QStringLiteral("yyyyMMddHHmm"))) {
            beep();
            gw::ShowInfoMessage(QStringLiteral("현재 일자 : ") + now.toString(QStringLiteral("yyyy.MM.dd - HH:mm"))
                                + QStringLiteral("\r\r") + QStringLiteral("예약 일자 : ")
                                + date.toString(QStringLiteral("yyyy.MM.dd")) + QStringLiteral(" - ")
                                + time.toString(QStringLiteral("HH:mm")) + QStringLiteral("\r\r")
                                + QStringLiteral("예약전송일자는 현재시간 이후로 설정해야 합니다. 변경요망"));
            return;
        }
        if (!gw::AskYesNo(QStringLiteral("예약 전송 : ") + date.toString(QStringLiteral("yyyy.MM.dd"))
                          + QStringLiteral(" - ") + time.toString(QStringLiteral("HH:mm"))
                          + QStringLiteral("\r\r") + QStringLiteral("예약 전송하시겠습니까?")))
            return;
        // Seconds are added after the comparison, which needs both texts to be equally long.
        plan.time += QStringLiteral("00");
    } else {
        // Without a reservation, both fields are filled with zeros to the same widths as a real
        // date and time.
        plan.date = QStringLiteral("00000000");
        plan.time = QStringLiteral("000000");
    }
    // 8.-9. The loop.
    SendBtn->setEnabled(false);
    ProgressBar1->setMaximum(int(m_entries.size()));
    ProgressBar1->setValue(0);
    const SmsSendOutcome outcome = RunSmsSend(*gateway(), m_account, m_entries, plan, [this](int sent) {
        ProgressBar1->setValue(sent);
        refreshListBox();
        repaint();
        // Painting goes on, while clicks and keys wait until the send is over.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    // 10.
    refreshListBox();
    TotalPrice->setText(QString::number(m_account.balance));
    // The button follows the login state rather than being switched on outright.
    SendBtn->setEnabled(!ConnectBtn->isEnabled());
    ProgressBar1->setValue(0);
    const QDateTime now = QDateTime::currentDateTime();
    if (outcome.error) {
        // What was sent is still logged; the dialog stays open with the
        // recipients not yet sent (and the one in doubt) in its list.
        gw::ShowInfoMessage(*outcome.error);
        // The log is kept for bulk sends only, and after an error nothing is logged when the
        // answered count is zero.
        if (!m_request.singleMode && outcome.answered > 0)
            WriteSmsSendLog(dataFolder(), now, outcome.answered, m_request.replyNumber, message);
        return;
    }
    // 11.
    if (m_request.singleMode) {
        // Single mode stays silent on success and shows the text for the last code otherwise.
        if (!sms::isSendSuccess(mms, outcome.lastCode))
            gw::ShowInfoMessage(sms::sendMessage(mms, outcome.lastCode));
    } else {
        gw::ShowInfoMessage(QStringLiteral("발송건수 : ") + QString::number(outcome.sent) + QStringLiteral("건")
                            + QStringLiteral("\r\n") + QStringLiteral("실패건수 : ")
                            + QString::number(outcome.failed) + QStringLiteral("건")
                            + QStringLiteral("\r\n\r\n") + QStringLiteral("문자메세지를 이용해 주셔서 감사합니다."));
        WriteSmsSendLog(dataFolder(), now, outcome.sent, m_request.replyNumber, message);
    }
    // 12.
    reject();
}

void TFormSMSSureM::done(int)
{
    // The flag is set before the write because writeSettings can open a message box, whose event
    // loop could bring a second done; the settings are still written once.
    if (!m_closing) {
        m_closing = true;
        gw::RunAction([this] { writeSettings(); });
    }
    // The result is Rejected however the dialog was closed, so a caller cannot tell from it
    // whether anything was sent.
    QDialog::done(QDialog::Rejected);
}

void TFormSMSSureM::writeSettings()
{
    if (!m_activationQueued)
        return;   // never shown: nothing was read, nothing to keep
    const QString id = Cust_ID->text().trimmed();
    const QString password = Cust_Password->text().trimmed();
    const bool autoLogin = CheckBox_LogIn->isChecked();
    // When the ID equals makerId, the stored ID, password, log and last message are left as they
    // were; only the automatic login tick and the reply number are saved.
    if (id != m_service.makerId) {
        SmsSettings::setMemberId(id);
        if (!id.isEmpty()) {
            // Turning automatic login off also removes the stored password. With it on, an empty
            // field leaves the stored one in place.
            if (!autoLogin) {
                m_store->remove(id);
            } else if (!password.isEmpty()
                       && m_store->write(id, password) != SmsPasswordStore::Status::Ok) {
                gw::ShowInfoMessage(QStringLiteral("암호 보관함(키링) 서비스를 사용할 수 없어 비밀번호를 저장하지 않았습니다.\r"
                                                   "다음 접속때 비밀번호를 다시 입력해 주세요."));
            }
        }
        // A log entry needs bulk mode and both fields filled.
        if (!m_request.singleMode && !rightTrimmed(Cust_ID->text()).isEmpty()
            && !rightTrimmed(Cust_Password->text()).isEmpty())
            SmsSettings::addLogEntry(id);
        // A text gets a closing CR LF; readSettings strips line breaks again.
        SmsSettings::setLastMessage(memoText().isEmpty() ? QString() : memoText() + QStringLiteral("\r\n"));
    }
    SmsSettings::setAutoLogin(autoLogin);
    // A number that came with the request is not kept as the user's own.
    if (m_request.replyNumber.isEmpty())
        SmsSettings::setReplyNumber(Subject->text());
}

namespace {

class SmsDialogServiceImpl : public SmsDialogService
{
public:
    void openSmsDialog(const SmsDialogRequest &request) override
    {
        // The null store makes the dialog create its own keyring store.
        TFormSMSSureM dialog(request, nullptr, QApplication::activeWindow());
        gw::prompts().execDialog(&dialog);
    }
};

} // namespace

void RegisterSmsDialog()
{
    // Static, because its address is handed to the registration and has to stay valid after this
    // function returns.
    static SmsDialogServiceImpl service;
    RegisterSmsDialogService(&service);
}
