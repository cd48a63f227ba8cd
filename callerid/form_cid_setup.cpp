/*
 * Lets the operator assign a port, a device type and four line labels to each of four caller-ID
 * units, and choose how many days of calls to show. firstShow() lists the serial ports and then
 * loads the saved settings over them. confirm() refuses two active units on one device, then saves
 * and closes. LoadOrSave() maps the widgets to the SET section in both directions, so its two
 * halves must agree on key names and on the meaning of the list indexes.
 */
#include "callerid/form_cid_setup.h"

#include "callerid/cid_settings.h"
#include "core/ini_document.h"
#include "core/ini_file.h"
#include "core/prompts.h"
#include "core/serial_ports.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

namespace {

QString u(const char *utf8) { return QString::fromUtf8(utf8); }

const QString kSet = QStringLiteral("SET");

// The first port's keys carry no number: CIDPORT, then CIDPORT2 to CIDPORT4.
QString portSuffix(int port) { return port == 1 ? QString() : QString::number(port); }

// CIDTEL numbers of the first label of each port (no key 9 or 14).
const int kFirstLabel[4] = {1, 5, 10, 15};
// Device list object names of the four ports.
const char *const kTypeNames[4] = {"ComboBoxCIDtype1", "ComboBoxCIDtype5", "ComboBoxCIDtype10",
                                   "ComboBoxCIDtype15"};

// The position in this list is what gets saved as CIDTYPE: choosing the entry labelled "3." stores
// 2. Reordering or inserting entries would change the meaning of existing settings, and index 0
// must remain "no device" because saving and the duplicate check both test for it.
QStringList deviceItems()
{
    return {u("1. 단말기 통신 드라이버 없음"), u("2. 타원형(1회선) Velmora 단말기"),
            u("3. 직사각형(2/4회선) Velmora 단말기"), u("4. 정사각형(2회선) 포스피아 단말기"),
            u("5. 씨티아이월드(1/2/4회선) USB 단말기"), u("6. LG LDK-50"),
            u("7. LG LDK-60/100")};
}

} // namespace

QString CanonicalCidPortDevice(const QString &portName)
{
    const QString device = ResolveCidPortDevice(portName.trimmed());
    const QFileInfo info(device);
    // Follows symbolic links, so two names for one device compare equal in confirm(). The result
    // is empty when the path does not exist, and the resolved name is then used as it is.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? device : canonical;
}

TFormCIDsetup::TFormCIDsetup(QWidget *parent) : Dialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormCIDsetup"));
    setWindowFlag(Qt::Tool);
    m_baseCaption = u("발신자 단말기(PC-CID) 설정");
    setWindowTitle(m_baseCaption);

    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    layout->addLayout(grid);
    for (int p = 0; p < 4; ++p) {
        auto *box = new QGroupBox(u("CID-%1").arg(p + 1), this);
        auto *g = new QGridLayout(box);
        m_port[p] = new QComboBox(box);
        // Editable, so a port that is not in the detected list can be typed in, and a saved one
        // stays visible while its device is unplugged.
        m_port[p]->setEditable(true);
        m_port[p]->setObjectName(p == 0 ? QStringLiteral("ComboBoxCIDPORT")
                                         : QStringLiteral("ComboBoxCIDPORT%1").arg(p + 1));
        m_type[p] = new QComboBox(box);
        m_type[p]->setObjectName(QString::fromLatin1(kTypeNames[p]));
        m_type[p]->addItems(deviceItems());
        // Holds only until LoadOrSave(true) sets the saved type.
        m_type[p]->setCurrentIndex(1);
        g->addWidget(new QLabel(u("연결포트"), box), 0, 0);
        g->addWidget(m_port[p], 0, 1);
        g->addWidget(new QLabel(u("기기종류"), box), 1, 0);
        g->addWidget(m_type[p], 1, 1);
        for (int ch = 0; ch < 4; ++ch) {
            m_tel[p][ch] = new QLineEdit(box);
            // The number matches the CIDTEL key of the same label: the third port's second line is
            // 10 + 1 = 11.
            m_tel[p][ch]->setObjectName(QStringLiteral("xEditTEL%1").arg(kFirstLabel[p] + ch));
            g->addWidget(new QLabel(u("TEL%1-연결번호").arg(ch + 1), box), 2 + ch, 0);
            g->addWidget(m_tel[p][ch], 2 + ch, 1);
        }
        grid->addWidget(box, p / 2, p % 2);
    }
    auto *dayRow = new QHBoxLayout;
    dayRow->addWidget(new QLabel(u("발신자 현황 전화번호 확인 기간"), this));
    m_logDay = new QComboBox(this);
    m_logDay->setObjectName(QStringLiteral("ComboBoxCIDLOGDAY"));
    // The index is the saved CIDLOGDAY value, from 0 for today only to 6 for the last seven days.
    m_logDay->addItems({u("당일 전화번호"), u("최근 2일간"), u("최근 3일간"), u("최근 4일간"),
                        u("최근 5일간"), u("최근 6일간"), u("최근 7일간")});
    dayRow->addWidget(m_logDay);
    layout->addLayout(dayRow);
    auto *info = new QLabel(u("지원 단말기: Velmora 타원형(1회선), 직사각형(2/4회선), 포스피아 "
                              "정사각형(2회선), 씨티아이월드 USB(1/2/4회선), LG LDK-50, "
                              "LDK-60/100. 단말기를 시리얼(USB) 포트에 연결한 뒤 포트와 기기를 "
                              "선택하십시오."),
                            this);
    info->setObjectName(QStringLiteral("PanelInfo"));
    info->setWordWrap(true);
    layout->addWidget(info);

    auto *buttons = new QHBoxLayout;
    m_test = new QPushButton(u("발신자 기능 맛보기[F2]"), this);
    m_test->setObjectName(QStringLiteral("BitBtnTest"));
    m_ok = new QPushButton(u("설정완료[F12]"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    auto *cancel = new QPushButton(u("닫기[Esc]"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    buttons->addWidget(m_test);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Qt makes buttons in a dialog auto-default, which would let Enter in a text field press one
    // of them.
    m_ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    m_test->setAutoDefault(false);

    connect(m_ok, &QPushButton::clicked, this, &TFormCIDsetup::confirm);
    connect(m_test, &QPushButton::clicked, this, &TFormCIDsetup::testCall);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after the list was filled, so the constructor triggers no save. A change by the
    // operator writes the whole form at once, not just the day range, and closing with Esc does
    // not undo it. Without the m_loading test, setting the index during a load would write fields
    // not yet loaded over the saved ones.
    connect(m_logDay, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            LoadOrSave(false);
    });
}

void TFormCIDsetup::fillPorts()
{
    QStringList ports;
    ListSerialPorts(ports);
    for (QComboBox *combo : m_port) {
        // Clearing and refilling also replaces the text in the edit field, so this has to run
        // before the saved port names are loaded.
        combo->clear();
        combo->addItems(ports);
    }
    const QString list = ports.join(QLatin1Char(' ')).trimmed();
    setWindowTitle(m_baseCaption + QStringLiteral(" - ") + list);
    // Only a notice; the dialog stays usable and port names can still be typed.
    if (ports.isEmpty())
        ShowInfoMessage(u("본 컴퓨터에서는 사용 가능한 통신/시리얼 포트가 존재하지 않습니다.\r\r"
                          "컴퓨터 구입처에 문의하시거나 BIOS 설정을 먼저 확인바랍니다."));
}

void TFormCIDsetup::firstShow()
{
    fillPorts();
    for (int p = 0; p < 4; ++p) {
        m_port[p]->setEnabled(true);
        m_type[p]->setEnabled(true);
    }
    m_ok->setEnabled(true);
    m_test->setEnabled(false);
    LoadOrSave(true);
}

void TFormCIDsetup::LoadOrSave(bool load)
{
    IniFile ini(CidSettingsIniPath());
    // The settings folder may not exist before the first save.
    if (!load)
        QDir().mkpath(QFileInfo(ini.path()).absolutePath());
    if (load) {
        m_loading = true;
        const IniDocument doc = ini.read();
        auto read = [&](const QString &key, const QString &def) {
            return doc.value(kSet, key).value_or(def);
        };
        bool ok = false;
        const int day = read(QStringLiteral("CIDLOGDAY"), QStringLiteral("2")).trimmed().toInt(&ok);
        // A value that is not a number or lies outside the list falls back to 2, the last three
        // days. With seven entries, "6" is accepted and "7" becomes 2.
        m_logDay->setCurrentIndex(ok && day >= 0 && day < m_logDay->count() ? day : 2);
        for (int p = 0; p < 4; ++p) {
            const QString s = portSuffix(p + 1);
            m_port[p]->setEditText(read(QStringLiteral("CIDPORT") + s, QStringLiteral("COM%1").arg(p + 1)));
            int type = 0;
            // CIDOK decides first: when it is "N" or missing, the port shows "no device" whatever
            // CIDTYPE holds.
            if (read(QStringLiteral("CIDOK") + s, QStringLiteral("N")) != QLatin1String("N")) {
                type = read(QStringLiteral("CIDTYPE") + s, QStringLiteral("0")).trimmed().toInt(&ok);
                // An index beyond the device list also means "no device".
                if (!ok || type < 0 || type >= m_type[p]->count())
                    type = 0;
            }
            m_type[p]->setCurrentIndex(type);
            for (int ch = 0; ch < 4; ++ch)
                m_tel[p][ch]->setText(read(QStringLiteral("CIDTEL%1").arg(kFirstLabel[p] + ch),
                                           QStringLiteral("TEL%1").arg(ch + 1)));
        }
        m_loading = false;
        return;
    }
    const bool written = ini.update([this](IniDocument &doc) {
        doc.setValue(kSet, QStringLiteral("CIDEXT"), QStringLiteral("99999"));
        doc.setValue(kSet, QStringLiteral("CIDLOGDAY"), QString::number(m_logDay->currentIndex()));
        for (int p = 0; p < 4; ++p) {
            const QString s = portSuffix(p + 1);
            const int type = m_type[p]->currentIndex();
            doc.setValue(kSet, QStringLiteral("CIDPORT") + s, m_port[p]->currentText());
            // CIDOK is derived from the type, so the two keys cannot disagree after a save.
            doc.setValue(kSet, QStringLiteral("CIDOK") + s,
                         type > 0 ? QStringLiteral("Y") : QStringLiteral("N"));
            doc.setValue(kSet, QStringLiteral("CIDTYPE") + s, QString::number(type));
            for (int ch = 0; ch < 4; ++ch)
                doc.setValue(kSet, QStringLiteral("CIDTEL%1").arg(kFirstLabel[p] + ch),
                             m_tel[p][ch]->text());
        }
        return true;
    });
    if (!written)
        ShowInfoMessage(u("설정 파일을 저장할 수 없습니다.\r\r%1")
                            .arg(QDir::toNativeSeparators(ini.path())));
}

// Checks for a shared device before anything is written; on a clash the dialog stays open with the
// operator's entries intact.
void TFormCIDsetup::confirm()
{
    QStringList devices;
    for (int p = 0; p < 4; ++p) {
        if (m_type[p]->currentIndex() == 0)
            devices.append(QStringLiteral("XXX%1").arg(p + 1));
        else
            devices.append(CanonicalCidPortDevice(m_port[p]->currentText()));
    }
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b)
            if (devices[a] == devices[b]) {
                ShowInfoMessage(u("설정오류 : 통신포트 두가지가 동일하게 설정되었습니다.\r\r"
                                  "사용가능한 통신포트를 확인후 변경하시기 바랍니다. 확인요망"));
                return;
            }
    ShowInfoMessage(u("발신자 단말기 설정을 변경한 경우,\r\r프로그램을 종료후 윈도우를 재시작한후, "
                      "다시 실행해 주십시오."));
    LoadOrSave(false);
    done(QDialog::Accepted);
}

void TFormCIDsetup::testCall()
{
    // Closes without saving, with a result the caller can tell apart from a confirmed setup.
    done(kResultYes);
}

// F2 and F12 run the same methods as their buttons; returning false leaves other keys, Esc among
// them, to the normal handling.
bool TFormCIDsetup::previewKeyPress(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F2: testCall(); return true;
    case Qt::Key_F12: confirm(); return true;
    default: return false;
    }
}

} // namespace gw
