/*
 * Runs a small dialog in which a font name and size are picked while a label redraws in that font.
 * The combo box and spin box hold the whole state: the constructor fills them from the stored
 * texts, updateSample reads them after each change, and fontName and fontSize read them back for
 * the caller once the dialog is accepted. LabelFont is shared with the label drawing, so the
 * sample and the print get their font from one place.
 */
#include "printing/dm_font.h"

#include "core/number_routines.h"
#include "printing/cell_font.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace printing {

// A size setting that is empty or not a number arrives here as 0 and becomes 1 point; 100 becomes
// 72.
QFont LabelFont(const QString &name, int points)
{
    return printerFont(name, qBound(1, points, 72));
}

TFormDMFont::TFormDMFont(const QString &sample, const QString &fontName, const QString &fontSize, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormDMFont"));
    setWindowTitle(QStringLiteral("폰트(Font)지정") + QStringLiteral(" : ") + sample);
    m_name = new QComboBox(this);
    m_name->setObjectName(QStringLiteral("ComboBoxFName"));
    QStringList families = QFontDatabase::families();
    // A name that is not installed here still gets an entry. A combo box that is not editable
    // ignores setCurrentText for an unlisted text, so confirming without a change would otherwise
    // replace the stored name by the first family.
    if (!families.contains(fontName.trimmed()))
        families << fontName.trimmed();
    families.sort();
    m_name->addItems(families);
    m_name->setCurrentText(fontName.trimmed());
    m_size = new QSpinBox(this);
    m_size->setObjectName(QStringLiteral("SpinEditFSize"));
    m_size->setRange(1, 72);
    m_size->setValue(qBound(1, gw::StrToIntSafe(fontSize), 72));
    m_sample = new QLabel(this);
    m_sample->setObjectName(QStringLiteral("LabelFont"));
    m_sample->setMinimumHeight(110);
    m_ok = new QPushButton(QStringLiteral("확 인[F12]"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    auto *cancel = new QPushButton(QStringLiteral("취 소[Esc]"), this);
    cancel->setObjectName(QStringLiteral("BitBtn1"));
    // Push buttons in a QDialog are auto-default, so without this Enter in the spin box would
    // press one of them.
    for (QPushButton *b : {m_ok, cancel})
        b->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_name, &QComboBox::currentTextChanged, this, [this] { updateSample(); });
    connect(m_size, &QSpinBox::valueChanged, this, [this] { updateSample(); });

    auto *choice = new QHBoxLayout;
    choice->addWidget(m_name, 1);
    choice->addWidget(m_size);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(m_sample);
    layout->addLayout(buttons);
    // The values were set before the signals were connected, so the first sample has to be drawn
    // by hand.
    updateSample();
    m_name->setFocus();
}

QString TFormDMFont::fontName() const
{
    return m_name->currentText();
}

QString TFormDMFont::fontSize() const
{
    return QString::number(m_size->value());
}

void TFormDMFont::updateSample()
{
    m_sample->setFont(LabelFont(m_name->currentText(), m_size->value()));
    m_sample->setText(m_name->currentText());
}

// F12 counts without modifiers and clicks the button, which takes the same path to accept() as the
// mouse. Esc needs no case because QDialog rejects on it.
bool TFormDMFont::previewKeyPress(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        m_ok->click();
        return true;
    }
    return false;
}

} // namespace printing
