#pragma once
// The picture window and the picture renaming of customers/ behind the
// picture interface (foundation/picture_service.h).

#include <QString>

namespace gw {

// IMAGE/<oldKey>.JPG becomes <newKey>.JPG and its GWIMAGE.INI entry moves
// along; never over an existing picture. Returns a note for the user.
QString RenameKeyPicture(const QString &oldKey, const QString &newKey);

void RegisterPictureWindow();

} // namespace gw
