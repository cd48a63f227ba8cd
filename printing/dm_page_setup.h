#pragma once
// TFormDMPageSetUp: the printer dialog of label printing ("인쇄작업 ( L25 )"):
// shows the chosen printer's resolution and page size in dots, inches and
// millimetres, a landscape box, F3 printer setup, F5 print, Esc cancel.
// Orientation and printer (by name and index; the name wins while that
// printer exists) are kept in QNDM.INI [DMPRINT]. With no printer installed
// the PDF printer is offered: F5 then asks for the PDF file to write.

#include "foundation/dialog.h"
#include "foundation/key_preview.h"

#include <memory>

class QCheckBox;
class QLineEdit;
class QPrinter;
class QPushButton;

namespace printing {

class TFormDMPageSetUp : public gw::Dialog, public gw::KeyPreview {
    Q_OBJECT
public:
    explicit TFormDMPageSetUp(const QString &paperCode, QWidget *parent = nullptr);
    ~TFormDMPageSetUp() override;

    // Results after OK.
    bool landscape() const { return m_orientation != 1; }
    int pageHeightDots() const { return m_heightDots; }
    int pageWidthDots() const { return m_widthDots; }
    int pageHeightMM() const { return m_heightMM; }
    int pageWidthMM() const { return m_widthMM; }
    // The printer to print on (set up with the orientation).
    std::unique_ptr<QPrinter> takePrinter();

    void done(int result) override;

protected:
    void firstShow() override;
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    void applyGeometry();
    void onPrinterSetting();
    void onPrint();
    void saveSettings();

    int m_orientation = 1;
    int m_printerIndex = -1;
    QString m_printerName;
    bool m_pdf = false;
    int m_heightDots = 0, m_widthDots = 0, m_heightMM = 0, m_widthMM = 0;
    std::unique_ptr<QPrinter> m_printer;
    QString m_printerFor;   // the printer m_printer was made for
    bool m_closing = false;

    QLineEdit *m_dpiV, *m_dpiH, *m_pixelY, *m_pixelX, *m_inchY, *m_inchX, *m_mmY, *m_mmX, *m_name;
    QCheckBox *m_landscape;
    QPushButton *m_setting, *m_print, *m_cancel;
};

} // namespace printing
