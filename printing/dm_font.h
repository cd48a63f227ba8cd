#pragma once
// TFormDMFont: "폰트(Font)지정 : <line>": chooses the font name and size
// (1 to 72 points) of one label line, with a sample shown in that font.
// F12 confirms, Esc cancels.

#include "foundation/key_preview.h"

#include <QDialog>
#include <QFont>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace printing {

class TFormDMFont : public QDialog, public gw::KeyPreview {
    Q_OBJECT
public:
    TFormDMFont(const QString &sample, const QString &fontName, const QString &fontSize,
                QWidget *parent = nullptr);
    QString fontName() const;
    QString fontSize() const;

protected:
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void updateSample();

    QComboBox *m_name;
    QSpinBox *m_size;
    QLabel *m_sample;
    QPushButton *m_ok;
};

// The font a label line prints in: the printer's face for the name
// (printerFace: the named face when installed here, else the program's
// monospace Korean face) at size points, 1 to 72.
QFont LabelFont(const QString &name, int points);

} // namespace printing
