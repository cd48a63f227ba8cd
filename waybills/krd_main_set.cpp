/*
 * Builds the settings dialog in code and moves its values between the controls and [SET] of the
 * INI file. The two halves meet in the object names: the constructor names a control with a prefix
 * and its INI key, and TransferSettings finds it again by the same rule. The constructor reads
 * nothing from the file, so TransferSettings(true) has to run before the user can confirm, with
 * FromWaybill set before it; otherwise OK would write the untouched controls over the stored
 * values. OK and F12 save and close, Cancel and Escape close without saving. The area-code
 * download stands apart from this and takes effect at once.
 */
#include "waybills/krd_main_set.h"

#include "waybills/krd_area_codes.h"
#include "waybills/krd_settings.h"
#include "core/action.h"
#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/number_routines.h"
#include "core/prompts.h"
#include "foundation/http_get.h"
#include "foundation/txedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace gw {

namespace {

const QString kSet = QStringLiteral("SET");
constexpr qsizetype kMaxAreaFile = 4 * 1024 * 1024;

// The position in this list is the value stored as LABELSEL, so entries must not be reordered.
// TransferSettings tests for 6, the EMS form, and the switch in MakeWaybillPrinter follows the
// same order from 0 to 10; the last two entries, 11 and 12, have no printer there.
const char *const kForms[] = {
    "1. 현대택배 송장(21cm*11.9cm) 연속용지",
    "2. 대한통운택배 송장(21cm*11.9cm) 연속용지",
    "3. 로젠택배 송장(21cm*11.9cm) 연속용지",
    "4. 씨제이택배 송장(21cm*11.9cm) 연속용지",
    "5. 옐로우캡택배 송장(21cm*11.9cm) 연속용지",
    "6. 트라넷택배 송장(21cm*11.9cm) 연속용지",
    "7. EMS 송장(25cm*15.19cm) 연속용지",
    "8. KGB택배 송장(21cm*11.9cm) 연속용지",
    "9. 우체국택배KPS(22.7cm*11.9cm) 연속용지",
    "A. 아주택배(22.7cm*11.9cm) 연속용지",
    "B. 대한통운택배 송장(15cm*11.9cm) 연속용지(小) ",
    "C. 미지정",
    "D. 미지정",
};

// Check boxes stored as "Y"/"N": key, caption.
const char *const kChecks[][2] = {
    {"PRTSEND", "1. {보내는 고객} 항목을 인쇄합니다."},
    {"CTRYCHK", "1. EMS 송장 출력시 모든 수취인 국가(COUNTRY)란에 강제 인쇄합니다."},
    {"EXITEMCHK", "2. EMS 송장 출력시 상품명/수량을 인쇄하지 않습니다."},
    {"KRD35CHK", "2. [구매자부담/착불]이면 배송료를"},
    {"KRD26CHK", "3. 주문총액(물품가격)을 인쇄합니다."},
    {"KPSKGYN", "3. 우체국 송장 출력시 중량(kg)란에"},
    {"KPSCMYN", "4. 우체국 송장 출력시 크기(cm)란에"},
    {"KPSPAYYN", "5. 우체국 송장 출력시 적용요금을"},
};

// Text edits: key, caption, whether stored trimmed.
struct TextKey {
    const char *key;
    const char *caption;
    // Applies to saving; reading shows the text as the file holds it. The postcode and the phone
    // numbers are saved with any blanks they contain.
    bool trimmed;
};
const TextKey kTexts[] = {
    {"PRTNAME", "성    명", true},   {"PRTPOST", "우편번호", false}, {"PRTJUSO1", "주    소", true},
    {"PRTTEL1", "전화번호", false},   {"PRTTEL2", "", false},         {"CTRY", "", true},
    {"KPSKG", "", true},             {"KPSCM", "", true},
};

// Decides whether a downloaded body may replace the present area-code file, from its size, its
// encoding and its heading line; the data lines below the heading are not examined for content.
bool goodAreaFile(const QByteArray &body)
{
    if (body.isEmpty() || body.size() > kMaxAreaFile || body.contains('\0'))
        return false;
    // Decoding and encoding again must give the same bytes. A sequence that is not valid CP949 is
    // lost or changed on the way, so a file in another encoding fails here.
    if (cp949::encode(cp949::decode(body)) != body)
        return false;
    QByteArray head = body.left(body.indexOf('\n'));
    if (head.endsWith('\r'))
        head.chop(1);
    // The heading is split at tabs and compared in capitals and without surrounding blanks, so
    // "Part", a tab and " common" passes. Other columns may stand anywhere between or around the
    // two.
    const QList<QByteArray> names = head.toUpper().split('\t');
    auto has = [&](const QByteArray &n) {
        for (const QByteArray &x : names)
            if (x.trimmed() == n)
                return true;
        return false;
    };
    return has("PART") && has("COMMON");
}

} // namespace

// Checks in order of cost: the host setting, the reply, then the write. A blank host has its own
// message; the later failures share one, and each of them returns before the commit has succeeded,
// so the existing file stays in use.
AreaCodeDownload DownloadAreaCodes(int timeoutMs)
{
    const QString host = IniFile(KrMainIniPath()).readString(QStringLiteral("DOWNLOAD"), QStringLiteral("HOST")).trimmed();
    if (host.isEmpty())
        return {false, QStringLiteral("택배사 지역코드 업데이트 주소가 설정되지 않았습니다.")};
    const QString failed = QStringLiteral("업데이트 가능한 자료가 없거나 서버 점검중입니다. 잠시후 처리요망");
    const HttpReply reply = HttpGet(host, QByteArrayLiteral("/wboard/data/KRFORMAT90.DAT"), timeoutMs, kMaxAreaFile);
    if (reply.outcome != HttpReply::Ok || reply.status != 200 || !goodAreaFile(reply.body))
        return {false, failed};
    // QSaveFile writes beside the target and replaces it in commit(). Leaving early destroys it
    // uncommitted, which discards the partial file. Comparing the written count with the body size
    // also catches a short write, for example on a full disk.
    QSaveFile out(AreaCodeFilePath());
    if (!out.open(QIODevice::WriteOnly) || out.write(reply.body) != reply.body.size() || !out.commit())
        return {false, failed};
    return {true, QStringLiteral("택배사 지역코드 형식 인터넷 업데이트 완료")};
}

TFormKRMainSet::TFormKRMainSet(QWidget *parent) : QDialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormKRMainSet"));
    setWindowTitle(QStringLiteral("환경설정"));
    setWindowFlags(windowFlags() | Qt::Tool | Qt::WindowStaysOnTopHint);
    auto *main = new QVBoxLayout(this);
    // The key must be one of kChecks: the caption starts as that of the first entry and is
    // replaced when the key is found. The name becomes "CheckBox" plus the key, for example
    // CheckBoxKPSKGYN.
    auto check = [this](const char *key, QWidget *parent) {
        auto *b = new QCheckBox(QString::fromUtf8(kChecks[0][1]), parent);
        for (const auto &c : kChecks)
            if (qstrcmp(c[0], key) == 0)
                b->setText(QString::fromUtf8(c[1]));
        b->setObjectName(QStringLiteral("CheckBox") + QLatin1String(key));
        return b;
    };
    auto edit = [this](const char *key, QWidget *parent) {
        auto *e = new TxEdit(parent);
        e->setObjectName(QStringLiteral("xEdit") + QLatin1String(key));
        return e;
    };
    auto combo = [](const char *key, QWidget *parent, const QStringList &items) {
        auto *c = new QComboBox(parent);
        c->setObjectName(QStringLiteral("ComboBox") + QLatin1String(key));
        c->addItems(items);
        return c;
    };

    auto *legend = new QHBoxLayout;
    legend->addWidget(new QLabel(QStringLiteral("적용시 체크박스("), this));
    // A picture of a ticked box within the legend. It has no object name and is disabled, so it
    // takes no part in loading or saving.
    auto *sample = new QCheckBox(this);
    sample->setChecked(true);
    sample->setEnabled(false);
    legend->addWidget(sample);
    legend->addWidget(new QLabel(QStringLiteral(")에 표시하면 됩니다."), this));
    legend->addStretch();
    main->addLayout(legend);

    auto *user = new QGroupBox(QStringLiteral("사용자 환경에 맞게끔 설정값을 변경합니다."), this);
    auto *ug = new QGridLayout(user);
    ug->setVerticalSpacing(2);
    ug->addWidget(check("PRTSEND", user), 0, 0, 1, 4);
    int row = 1;
    // Captions come from kTexts so that key and label stay together. The loop fills grid rows 1 to
    // 3 and leaves row at 4, where the two phone edits go.
    for (const char *key : {"PRTNAME", "PRTPOST", "PRTJUSO1"}) {
        for (const TextKey &t : kTexts)
            if (qstrcmp(t.key, key) == 0)
                ug->addWidget(new QLabel(QString::fromUtf8(t.caption), user), row, 0);
        ug->addWidget(edit(key, user), row, 1, 1, 3);
        ++row;
    }
    ug->addWidget(new QLabel(QStringLiteral("(상호)"), user), 1, 4);
    user->findChild<TxEdit *>(QStringLiteral("xEditPRTPOST"))->setTextFormat(QStringLiteral("999-999"));
    auto *hidden = edit("PRTJUSO2", user);
    hidden->hide();
    ug->addWidget(new QLabel(QStringLiteral("전화번호"), user), row, 0);
    ug->addWidget(edit("PRTTEL1", user), row, 1);
    ug->addWidget(edit("PRTTEL2", user), row, 2);
    main->addWidget(user);

    auto *print = new QGroupBox(QStringLiteral("송장 인쇄 설정 (윈도우 도트프린터 설정 - 사용자 양식 설정 필수)"), this);
    auto *pg = new QGridLayout(print);
    pg->setVerticalSpacing(2);
    QStringList forms;
    for (const char *f : kForms)
        forms << QString::fromUtf8(f);
    pg->addWidget(combo("LABELSEL", print, forms), 0, 0, 1, 4);
    pg->addWidget(check("CTRYCHK", print), 1, 0, 1, 3);
    pg->addWidget(edit("CTRY", print), 1, 3);
    pg->addWidget(check("EXITEMCHK", print), 2, 0, 1, 4);
    pg->addWidget(check("KRD35CHK", print), 3, 0, 1, 2);
    auto *fee = edit("KRD35", print);
    fee->setTextFormat(QStringLiteral("999,999"));
    pg->addWidget(fee, 3, 2);
    pg->addWidget(new QLabel(QStringLiteral("을 적용합니다."), print), 3, 3);
    pg->addWidget(check("KRD26CHK", print), 4, 0, 1, 2);
    pg->addWidget(combo("KRD26TYPE", print, {QStringLiteral("만단위 금액 인쇄(기본값)"), QStringLiteral("원단위 금액 인쇄(사용자)")}), 4, 2, 1, 2);
    // Made by hand because its setting is stored as 0 or 1. An entry in kChecks would have it read
    // and compared as "Y" or "N".
    auto *group = new QCheckBox(QStringLiteral("4. 송장 출력시 묶음배송 기능을 적용하지 않습니다.(배송건별로 출력)"), print);
    group->setObjectName(QStringLiteral("CheckBoxNOGROUPMARK"));
    pg->addWidget(group, 5, 0, 1, 4);
    pg->addWidget(check("KPSKGYN", print), 6, 0, 1, 2);
    pg->addWidget(edit("KPSKG", print), 6, 2);
    pg->addWidget(new QLabel(QStringLiteral("를 인쇄합니다."), print), 6, 3);
    pg->addWidget(check("KPSCMYN", print), 7, 0, 1, 2);
    pg->addWidget(edit("KPSCM", print), 7, 2);
    pg->addWidget(new QLabel(QStringLiteral("를 인쇄합니다."), print), 7, 3);
    pg->addWidget(check("KPSPAYYN", print), 8, 0, 1, 2);
    pg->addWidget(combo("KPSPAY", print, {QStringLiteral("계약요금"), QStringLiteral("요금할인")}), 8, 2);
    pg->addWidget(new QLabel(QStringLiteral("에 (★) 인쇄합니다"), print), 8, 3);
    for (const char *k : {"KPSKG", "KPSCM"}) {
        auto *e = print->findChild<TxEdit *>(QStringLiteral("xEdit") + QLatin1String(k));
        // Typing "10kg" turns into "10KG". QLineEdit emits textEdited for the user's typing and
        // not for text set by the program, so the replacement does not start the handler again.
        // Text already in capitals is left alone.
        connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
            if (t != t.toUpper())
                e->SetText(t.toUpper());
        });
    }
    main->addWidget(print);

    auto *buttons = new QHBoxLayout;
    auto *download = new QPushButton(QStringLiteral("택배사 지역코드 업데이트"), this);
    download->setObjectName(QStringLiteral("BitBtnDownload"));
    download->setToolTip(QStringLiteral("택배사 지역 코드 정보를 업데이트합니다"));
    auto *ok = new QPushButton(QStringLiteral("확인[F12]"), this);
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    auto *cancel = new QPushButton(QStringLiteral("취소[ESC]"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    buttons->addWidget(download);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    main->addLayout(buttons);
    connect(download, &QPushButton::clicked, this, guarded([this] { downloadClick(); }));
    connect(ok, &QPushButton::clicked, this, guarded([this] { okClick(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Both directions look the controls up by name and use the result without a null check. A key
// therefore has to be spelled the same in the tables, in the constructor and in the lists below;
// renaming it also loses the value stored under the old key.
void TFormKRMainSet::TransferSettings(bool read)
{
    auto box = [this](const char *key) { return findChild<QCheckBox *>(QStringLiteral("CheckBox") + QLatin1String(key)); };
    auto ed = [this](const char *key) { return findChild<TxEdit *>(QStringLiteral("xEdit") + QLatin1String(key)); };
    auto combo = [this](const char *key) { return findChild<QComboBox *>(QStringLiteral("ComboBox") + QLatin1String(key)); };
    // The two EMS options are cleared before saving when another form is chosen. With form 0 and
    // CTRYCHK ticked, for example, the file receives "N", while the country text itself is kept.
    // Loading does not apply this rule.
    const bool ems = combo("LABELSEL")->currentIndex() == 6;
    if (!read && !ems) {
        box("CTRYCHK")->setChecked(false);
        box("EXITEMCHK")->setChecked(false);
    }
    IniFile ini(KrMainIniPath());
    if (read) {
        // A missing key counts as "N", and anything other than a capital "Y" shows as unticked.
        for (const auto &c : kChecks)
            box(c[0])->setChecked(ini.readString(kSet, QLatin1String(c[0]), QStringLiteral("N")) == QLatin1String("Y"));
        for (const TextKey &t : kTexts)
            ed(t.key)->SetText(ini.readString(kSet, QLatin1String(t.key),
                                              qstrcmp(t.key, "CTRY") == 0 ? QStringLiteral("SOUTH KOREA") : QString()));
        ed("KRD35")->SetText(QString::number(ini.readInteger(kSet, QStringLiteral("KRD35"), 0)));
        for (const char *k : {"LABELSEL", "KRD26TYPE", "KPSPAY"}) {
            // An index outside the list falls back to the first entry: KPSPAY has two entries, so
            // a stored 5 or -1 selects 0. Without this the box could end up with no selection, and
            // saving would write -1.
            const int i = ini.readInteger(kSet, QLatin1String(k), 0);
            combo(k)->setCurrentIndex(i >= 0 && i < combo(k)->count() ? i : 0);
        }
        box("NOGROUPMARK")->setChecked(ini.readBool(kSet, QStringLiteral("NOGROUPMARK"), false));
        // Opened from the waybill form, the order-total controls show their values but cannot be
        // changed. Saving does not look at the enabled state, so the loaded values are written
        // back.
        box("KRD26CHK")->setEnabled(!FromWaybill);
        combo("KRD26TYPE")->setEnabled(!FromWaybill);
        return;
    }
    // The callback sets just the keys named in it, so other sections, such as DOWNLOAD with its
    // host, are not altered here. A new control needs a line here as well as in the reading half.
    ini.update([&](IniDocument &doc) {
        auto yn = [&](const char *k) {
            doc.setValue(kSet, QLatin1String(k), box(k)->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
        };
        auto text = [&](const char *k) {
            for (const TextKey &t : kTexts)
                if (qstrcmp(t.key, k) == 0)
                    doc.setValue(kSet, QLatin1String(k), t.trimmed ? ed(k)->Text().trimmed() : ed(k)->Text());
        };
        auto index = [&](const char *k) { doc.setValue(kSet, QLatin1String(k), QString::number(combo(k)->currentIndex())); };
        yn("PRTSEND");
        text("PRTNAME");
        text("PRTPOST");
        text("PRTJUSO1");
        // The second address line is blanked on each save, whatever the file held. Its edit is
        // hidden and its text is not consulted.
        doc.setValue(kSet, QStringLiteral("PRTJUSO2"), QString());
        text("PRTTEL1");
        text("PRTTEL2");
        index("LABELSEL");
        yn("CTRYCHK");
        text("CTRY");
        yn("EXITEMCHK");
        yn("KRD35CHK");
        doc.setValue(kSet, QStringLiteral("KRD35"), QString::number(StrToIntSafe(ed("KRD35")->Text())));
        yn("KRD26CHK");
        index("KRD26TYPE");
        doc.setValue(kSet, QStringLiteral("NOGROUPMARK"), box("NOGROUPMARK")->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        yn("KPSKGYN");
        text("KPSKG");
        yn("KPSCMYN");
        text("KPSCM");
        yn("KPSPAYYN");
        index("KPSPAY");
        return true;
    });
}

// Closes the dialog after the save has returned, so a caller that sees Accepted can read the new
// values from the file.
void TFormKRMainSet::okClick()
{
    TransferSettings(false);
    accept();
}

// The new area codes are in place as soon as this succeeds; cancelling the dialog afterwards does
// not bring the old file back. The message shown is the one from the download, for success and
// failure alike.
void TFormKRMainSet::downloadClick()
{
    if (!AskYesNo(QStringLiteral("택배사 지역코드 형식을 인터넷으로 업데이트 하시겠습니까?\r\r"
                                 "업데이트시 잠시만 기다려 주십시오...\r\r"
                                 "네트워크 버젼은 서버에서만 업데이트하시면 됩니다.")))
        return;
    ShowInfoMessage(DownloadAreaCodes().message);
}

// F12 follows the same path as the OK button and Escape that of Cancel. True reports the key as
// dealt with; other keys give false and go on to the controls.
bool TFormKRMainSet::previewKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12) {
        RunAction([this] { okClick(); });
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

} // namespace gw
