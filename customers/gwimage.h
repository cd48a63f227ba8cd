#pragma once
// TFormGWImage "그림정보": shows, replaces and deletes the one picture of a
// record (a customer's or staff member's photo, the seal stamp). Pictures
// are JPEG files IMAGE/<key>.JPG in the data folder; whether a picture is
// stretched to the window is remembered per key in LOG/GWIMAGE.INI.
//
// The key is checked before any path is built from it (no path separator,
// no "..", no control character), so a file name can never leave the IMAGE
// folder; pictures are written to a temporary file and renamed into place.

#include "foundation/key_preview.h"

#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;

namespace gw {

class TFormGWImage : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWImage(QWidget *parent = nullptr);

    QString ImageKey;
    QString ImageTitle;

    // IMAGE/<key>.JPG of the data folder; raises a UserError for a key that
    // would not name one file of that folder.
    static QString picturePath(const QString &key);
    static bool isValidKey(const QString &key);

    // The commands (F3, F4, F12).
    void openPicture();
    void deletePicture();
    void savePicture();

    bool pictureChanged() const { return m_changed; }
    const QImage &picture() const { return m_image; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool previewKeyPress(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPicture();
    QString iniPath() const;

    QLabel *m_view;
    QCheckBox *m_stretch;
    QImage m_image;
    QString m_path;
    bool m_changed = false;
    bool m_shown = false;
};

} // namespace gw
