/*
 * Shows one JPEG picture per record key in a dialog and lets the user replace or delete it. The
 * caller sets ImageKey and ImageTitle before the first show; showEvent then derives the file path,
 * reads the stretch mode and loads the picture into m_image. Opening another file changes only
 * m_image and sets m_changed, and nothing reaches the IMAGE folder until savePicture runs. Drawing
 * always starts from m_image, and done stores the stretch mode however the dialog is closed.
 */
#include "customers/gwimage.h"

#include "core/action.h"
#include "core/gw_error.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "core/settings_files.h"
#include "data/required_folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QVBoxLayout>

namespace gw {

namespace {

// Section of GWIMAGE.INI with one entry per picture key, "T" for stretched and "F" for not.
// showEvent reads it and done writes it.
const QString kScrMode = QStringLiteral("SCRMODE");

} // namespace

TFormGWImage::TFormGWImage(QWidget *parent) : QDialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormGWImage"));
    setWindowTitle(QStringLiteral("그림정보"));
    auto *main = new QVBoxLayout(this);
    m_view = new QLabel(this);
    m_view->setObjectName(QStringLiteral("Image1"));
    m_view->setAlignment(Qt::AlignCenter);
    m_view->setMinimumSize(320, 320);
    main->addWidget(m_view, 1);
    auto *row = new QHBoxLayout;
    m_stretch = new QCheckBox(QStringLiteral("그림을 창크기에 조정"), this);
    m_stretch->setObjectName(QStringLiteral("CheckBoxScrMode"));
    row->addWidget(m_stretch);
    auto *open = new QPushButton(QStringLiteral("그림파일 열기[F3]"), this);
    open->setObjectName(QStringLiteral("BitBtnEdit"));
    open->setToolTip(QStringLiteral("사진파일을 불러옵니다"));
    auto *ok = new QPushButton(QStringLiteral("확인[F12]"), this);
    ok->setObjectName(QStringLiteral("BitBtnOK"));
    auto *cancel = new QPushButton(QStringLiteral("닫기[Esc]"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    auto *del = new QPushButton(QStringLiteral("그림파일 삭제[F4]"), this);
    del->setObjectName(QStringLiteral("BitBtnDel"));
    del->setToolTip(QStringLiteral("사진파일을 삭제합니다"));
    for (QPushButton *b : {open, ok, cancel, del}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // press one of them. Switching this off keeps a stray Enter from opening or deleting a
        // picture.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    main->addLayout(row);
    connect(open, &QPushButton::clicked, this, guarded([this] { openPicture(); }));
    connect(del, &QPushButton::clicked, this, guarded([this] { deletePicture(); }));
    // accept() follows once the save action returns, so the dialog also closes when no new picture
    // was chosen or overwriting was declined.
    connect(ok, &QPushButton::clicked, this, [this] {
        RunAction([this] { savePicture(); });
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_stretch, &QCheckBox::toggled, this, [this] { showPicture(); });
    resize(520, 560);
}

// Exactly 40 characters still pass. "A.1" is accepted, while "A..1" is refused for its double dot.
bool TFormGWImage::isValidKey(const QString &key)
{
    // Any code makes a picture name as long as the name stays one file of
    // the IMAGE folder: no path separator, no "..", no control character.
    if (key.isEmpty() || key.size() > 40 || key.contains(QLatin1String("..")))
        return false;
    for (const QChar c : key) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

// Checks the key before looking for the folder, so a bad key raises the error with no path built.
// Key "1001" gives 1001.JPG in IMAGE.
QString TFormGWImage::picturePath(const QString &key)
{
    if (!isValidKey(key))
        throw UserError(QStringLiteral("그림 파일 이름이 올바르지 않습니다. 확인요망 (%1)").arg(key));
    const QString folder = FindPath(GetServerFolder(), QStringLiteral("IMAGE"));
    return JoinPath(folder, key + QStringLiteral(".JPG"));
}

// The file name is appended without a separator, so the folder text has to end in one.
QString TFormGWImage::iniPath() const
{
    return RequireFolder(GetServerFolder(), QStringLiteral("LOG")) + QStringLiteral("GWIMAGE.INI");
}

// Show events can come again, for instance after the dialog was hidden, and m_shown lets only the
// first one load. One dialog object therefore serves one key; setting ImageKey later loads
// nothing.
void TFormGWImage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    RunAction([this] {
        m_changed = false;
        const QString key = ImageKey.trimmed();
        m_path = picturePath(key);
        const bool stretched = IniFile(iniPath()).readString(kScrMode, key) == QLatin1String("T");
        // Without the block, setChecked would fire the toggled handler and draw before the picture
        // is loaded.
        m_stretch->blockSignals(true);
        m_stretch->setChecked(stretched);
        m_stretch->blockSignals(false);
        // Builds on the current title, so a second run would append the text twice; the m_shown
        // test prevents that.
        setWindowTitle(QStringLiteral("%1 - %2 ( %3.JPG )").arg(windowTitle(), ImageTitle.trimmed(), key));
        m_image = QImage();
        // A record without a picture is normal: m_image stays null and showPicture clears the
        // view.
        if (QFileInfo::exists(m_path))
            m_image.load(m_path, "JPEG");
        showPicture();
    });
}

// Scales a fresh copy from m_image each time, so repeated resizing does not wear down the quality.
// Stretching ignores proportions: a 640 by 480 picture in a 320 by 320 view becomes square.
void TFormGWImage::showPicture()
{
    if (m_image.isNull()) {
        m_view->clear();
        return;
    }
    QPixmap pixmap = QPixmap::fromImage(m_image);
    if (m_stretch->isChecked())
        pixmap = pixmap.scaled(m_view->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_view->setPixmap(pixmap);
}

void TFormGWImage::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    showPicture();
}

void TFormGWImage::openPicture()
{
    m_changed = false;
    const QString start = IniFile(JoinPath(ProgramLogFolder(), QStringLiteral("QNSTRING.INI")))
                              .readString(QStringLiteral("Directory"), QStringLiteral("GetPicDir"), GetServerFolder());
    const QString file = prompts().openFileName(windowTitle(), start, QString(),
                                                QStringLiteral("그림파일 (*.JPG *.jpg *.BMP *.bmp)"));
    if (file.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool bmp = QFileInfo(file).suffix().toLower() == QLatin1String("bmp");
    // Loads into a local image because a failed QImage::load leaves its object null; this way the
    // picture on display survives an unreadable file.
    QImage loaded;
    if (loaded.load(file, bmp ? "BMP" : "JPEG"))
        m_image = loaded;
    QApplication::restoreOverrideCursor();
    // Stored under the same section and entry that supply the start folder above.
    WriteStringSetting(QStringLiteral("Directory"), QStringLiteral("GetPicDir"), QFileInfo(file).absolutePath());
    m_changed = true;
    showPicture();
    findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->setFocus();
}

void TFormGWImage::savePicture()
{
    if (!m_changed) {
        ShowInfoMessage(QStringLiteral("그림 파일이 선택(변경)되지 않았습니다. 확인 요망"));
        return;
    }
    const QString key = ImageKey.trimmed();
    // Makes sure the folder is there before picturePath looks for it.
    EnsureFolder(GetServerFolder(), QStringLiteral("IMAGE"));
    m_path = picturePath(key);
    if (QFileInfo::exists(m_path)
        && !AskYesNo(QStringLiteral("그림자료가 존재합니다. 확인요망\r\r기존 그림을 무시하고 저장하시겠습니까?")))
        return;
    if (m_image.isNull())
        return;
    // QSaveFile replaces the target only in commit(). If opening, encoding or committing fails,
    // the earlier picture stays as it was. A chosen BMP is converted to JPEG here as well.
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly) || !m_image.save(&out, "JPEG") || !out.commit())
        throw UserError(QStringLiteral("그림 파일을 저장하지 못했습니다. 확인요망\r\r%1").arg(m_path));
}

void TFormGWImage::deletePicture()
{
    if (!QFileInfo::exists(m_path))
        return;
    if (!AskYesNo(QStringLiteral("현재 그림(파일)을 삭제하시겠습니까?")))
        return;
    QFile::remove(m_path);
    m_image = QImage();
    m_stretch->setChecked(false);
    // Needed besides the line above, since setChecked emits toggled only when the state really
    // changes; with the box already clear, the old picture would stay on screen.
    showPicture();
}

// Accepting and rejecting both end here, so the stretch mode is remembered after cancel too. An
// invalid key is skipped, which keeps it out of the INI file.
void TFormGWImage::done(int result)
{
    RunAction([this] {
        const QString key = ImageKey.trimmed();
        if (isValidKey(key))
            IniFile(iniPath()).writeString(kScrMode, key,
                                           m_stretch->isChecked() ? QStringLiteral("T") : QStringLiteral("F"));
    });
    QDialog::done(result);
}

bool TFormGWImage::previewKeyPress(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F3:
        RunAction([this] { openPicture(); });
        return true;
    case Qt::Key_F4:
        RunAction([this] { deletePicture(); });
        return true;
    case Qt::Key_F12:
        // Goes through the button instead of calling savePicture, so F12 also closes the dialog as
        // a click does.
        findChild<QPushButton *>(QStringLiteral("BitBtnOK"))->click();
        return true;
    default:
        return false;
    }
}

} // namespace gw
