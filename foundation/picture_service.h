#pragma once
// How modules reach the picture window and the picture files of records
// (customers "M" + code, staff "N" + key) without depending on the module
// that owns them. customers/ registers the implementation at start-up (not
// owned; nullptr unregisters); a caller finding nothing registered gets
// false back and tells its user the function is not available.

#include <QString>

class QWidget;

namespace gw {

class PictureService {
public:
    virtual ~PictureService() = default;
    // Shows the picture window modally for IMAGE/<key>.JPG with this title.
    virtual void openPicture(const QString &key, const QString &title, QWidget *parent) = 0;
    // Renames IMAGE/<oldKey>.JPG to <newKey>.JPG with its GWIMAGE.INI entry.
    // Nothing to rename is no failure; an existing picture of newKey is never
    // overwritten. Returns a note for the user (empty: nothing to say).
    virtual QString renamePicture(const QString &oldKey, const QString &newKey) = 0;
};

namespace detail {
inline PictureService *&pictureServiceSlot()
{
    static PictureService *service = nullptr;
    return service;
}
} // namespace detail

inline void RegisterPictureService(PictureService *s)
{
    detail::pictureServiceSlot() = s;
}

// Entry points; false when no implementation is registered.
inline bool OpenRecordPicture(const QString &key, const QString &title, QWidget *parent)
{
    PictureService *s = detail::pictureServiceSlot();
    if (s)
        s->openPicture(key, title, parent);
    return s != nullptr;
}
inline bool RenameRecordPicture(const QString &oldKey, const QString &newKey, QString &note)
{
    PictureService *s = detail::pictureServiceSlot();
    note = s ? s->renamePicture(oldKey, newKey) : QString();
    return s != nullptr;
}

} // namespace gw
