#pragma once
// TFormPageSetUp: the print-job dialog "인쇄작업" shown before every report
// run. It chooses the printer and orientation, font, lines and characters
// per inch, margins and fine offsets, copies, the record range and the
// target (F5 printer, F6 preview, F7 text file), shows the page geometry,
// and keeps every choice per report in the program folder's LOG/QNPRINT.INI.
//
// The printer is stored by name (PRINTERNAME) as well as by index
// (PRINTERINDEX): the name wins when that printer exists, else the index,
// else the default printer. A lines- or characters-per-inch value of 0 (or
// not a number) is refused when a target is chosen, so the page never has
// zero lines or columns.

#include "foundation/key_preview.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace printing {

class TxPrtOn;

struct PageSettings {
    int lpi = 8;
    int cpi = 12;
    int fontSize = 8;
    QString fontName = QStringLiteral("굴림체");
    int dupePage = 1;
    int leftMargin = 2;
    int leftMise = 0;
    int topMargin = 2;
    int topMise = 0;
    int bottomMargin = 0;
    int orientation = 1; // 1 portrait, anything else landscape
    int printerIndex = -1;
    QString printerName;
    QString loopMenu = QStringLiteral("N");
    QString textOnly = QStringLiteral("N");
    QString targetMode = QStringLiteral("처음부터");
};

// <program folder>/LOG/QNPRINT.INI
QString printSettingsPath();
PageSettings readPageSettings(const QString &reportName);
void writePageSettings(const QString &reportName, const PageSettings &settings);

class TFormPageSetUp : public QDialog, public gw::KeyPreview {
    Q_OBJECT
public:
    explicit TFormPageSetUp(QWidget *parent = nullptr);

    // Set before prepare().
    void setReportName(const QString &name);
    void setPresets(int fontSize, int lpi, int cpi, bool landscape, bool textOnly, bool minimized);
    // Range list of the engine's scope; a fixed range puts its default in.
    void setTargetList(const QString &scope, bool freeTarget);

    // Reads the settings, applies the presets, fills the controls and
    // computes the page geometry (what happens when the dialog is shown).
    void prepare();

    // Results.
    QString mode() const { return m_mode; }
    QString textFileName() const { return m_textFileName; }
    double realLines() const { return m_realLines; }
    double realChars() const { return m_realChars; }
    const PageSettings &settings() const { return m_settings; }
    QString printerName() const { return m_selectedPrinter; }
    bool printerFailed() const { return m_printerFailed; }
    QString templateFile() const { return m_templatePath; }

    void done(int result) override;

protected:
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    void computeGeometry();
    void readControls();
    bool pitchIsValid();
    bool printerUsable() const;
    void onPrinterSetting();
    void onPrintAll();
    void onPreview();
    void onTextFile();
    void onTemplate();

    QString m_reportName;
    QString m_templatePath;
    PageSettings m_settings;
    QString m_mode;
    QString m_textFileName;
    QString m_selectedPrinter;
    bool m_printerFailed = false;
    bool m_minimized = false;
    bool m_closing = false;
    double m_realLines = 0;
    double m_realChars = 0;

    QLineEdit *m_editV, *m_editH, *m_editPixelY, *m_editPixelX, *m_editInchY, *m_editInchX;
    QLineEdit *m_editBoxMMY, *m_editBoxMMX, *m_editFSize, *m_editMaxLine, *m_editMaxChar, *m_editName;
    QLineEdit *m_editLeft, *m_editTop, *m_editBottom, *m_editDupe, *m_editTopMise, *m_editLeftMise;
    QComboBox *m_comboFName, *m_comboLPI, *m_comboCPI, *m_comboTarget;
    QGroupBox *m_fontGroup;
    QLabel *m_labelTitle;
    QCheckBox *m_checkLoopMenu, *m_checkLandScape, *m_checkTextOnly;
    QPushButton *m_btnPrtSetting, *m_btnPrtAll, *m_btnScr, *m_btnDoc, *m_btnForm, *m_btnCancel;
    QTimer *m_timerPrt;
};

} // namespace printing
