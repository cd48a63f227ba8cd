#pragma once
// TFormKRMainSet "환경설정": the waybill settings of KRMAIN.INI [SET] and
// the download of the courier area-code file KRFORMAT90.DAT.
//
// The download host is the setting HOST of section DOWNLOAD in the same
// file ("http://host[:port]" or "https://host[:port]"); empty means the
// download is not set up and nothing is sent. The old file is replaced only
// by a good one: status 200, at most 4 MB, CP949 text whose first line
// names PART and COMMON, written to a temporary file renamed into place.

#include "foundation/key_preview.h"

#include <QDialog>

namespace gw {

// Outcome of one download, with the message shown for it.
struct AreaCodeDownload {
    bool replaced = false;
    QString message;
};
// Fetches /wboard/data/KRFORMAT90.DAT from the host setting into the data
// folder (no question asked; the dialog asks first).
AreaCodeDownload DownloadAreaCodes(int timeoutMs = 15000);

class TFormKRMainSet : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormKRMainSet(QWidget *parent = nullptr);

    bool FromWaybill = false;

    // read true: file -> controls (the order-total controls enabled only
    // without FromWaybill); false: controls -> file.
    void TransferSettings(bool read);

protected:
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void okClick();
    void downloadClick();
};

} // namespace gw
