/*
 * Connects the picture interface to the TFormGWImage dialog and to the renaming of picture files.
 * Callers reach both through the PictureWindow object that RegisterPictureWindow() registers, and
 * its renamePicture() passes straight on to RenameKeyPicture().
 */
#include "customers/picture_service_registration.h"

#include "core/ini_document.h"
#include "core/ini_file.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "core/server_folder.h"
#include "customers/gwimage.h"
#include "foundation/picture_service.h"

#include <QFile>

#include <optional>

namespace gw {

QString RenameKeyPicture(const QString &oldKey, const QString &newKey)
{
    if (!TFormGWImage::isValidKey(oldKey))
        return {};
    const QString from = TFormGWImage::picturePath(oldKey);
    // An invalid old key or a customer without a picture is no error: the empty text means there
    // is nothing to tell.
    if (!QFile::exists(from))
        return {};
    // The key is tested before a path is built from it. Passing the same valid key twice also ends
    // here when its picture exists.
    if (!TFormGWImage::isValidKey(newKey) || QFile::exists(TFormGWImage::picturePath(newKey)))
        return QStringLiteral("%1.JPG 그림이 이미 있거나 이름을 쓸 수 없어 그림(%2.JPG)은 옮기지 않았습니다.")
            .arg(newKey, oldKey);
    // The file moves before its setting, so a failed rename leaves both under the old key.
    if (!QFile::rename(from, TFormGWImage::picturePath(newKey)))
        return QStringLiteral("그림(%1.JPG)을 옮기지 못했습니다. 확인 요망").arg(oldKey);
    IniFile ini(JoinPath(EnsureFolder(GetServerFolder(), QStringLiteral("LOG")), QStringLiteral("GWIMAGE.INI")));
    const QString section = QStringLiteral("SCRMODE");
    ini.update([&](IniDocument &doc) {
        const std::optional<QString> stretch = doc.value(section, oldKey);
        if (!stretch)
            return false;
        doc.setValue(section, newKey, *stretch);
        doc.removeKey(section, oldKey);
        return true;
    });
    return {};
}

namespace {

class PictureWindow : public PictureService {
public:
    void openPicture(const QString &key, const QString &title, QWidget *parent) override
    {
        TFormGWImage image(parent);
        image.ImageKey = key;
        image.ImageTitle = title;
        prompts().execDialog(&image);
    }
    QString renamePicture(const QString &oldKey, const QString &newKey) override
    {
        return RenameKeyPicture(oldKey, newKey);
    }
};

} // namespace

void RegisterPictureWindow()
{
    // Static because only its address is registered: the object must outlive every later use of
    // the service.
    static PictureWindow window;
    RegisterPictureService(&window);
}

} // namespace gw
