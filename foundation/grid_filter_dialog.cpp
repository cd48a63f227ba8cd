/*
 * Lets the user build one filter condition for a grid column: an operator and a value. The dialog
 * does no filtering itself; after it is accepted, the caller reads the choice through
 * filterOperator and operand. The operator table below feeds the combo box, and each entry carries
 * its enum value with it, so the way back from the selection needs no second table.
 */
#include "foundation/grid_filter_dialog.h"

#include "foundation/korean_texts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace gw {

namespace {

// The order here is the order in the combo box. The English texts are keys for ComponentText,
// which supplies the displayed wording, so changing one also changes the lookup.
const QList<QPair<const char *, FilterOperator>> &operators()
{
    static const QList<QPair<const char *, FilterOperator>> list = {
        {"equals", FilterOperator::Equal},
        {"does not equal", FilterOperator::NotEqual},
        {"is less than", FilterOperator::Less},
        {"is less than or equal to", FilterOperator::LessEqual},
        {"is greater than", FilterOperator::Greater},
        {"is greater than or equal to", FilterOperator::GreaterEqual},
        {"like", FilterOperator::Like},
        {"not like", FilterOperator::NotLike},
        {"is blank", FilterOperator::Blank},
        {"is not blank", FilterOperator::NotBlank},
        {"begins with", FilterOperator::BeginsWith},
        {"does not begin with", FilterOperator::NotBeginsWith},
        {"ends with", FilterOperator::EndsWith},
        {"does not end with", FilterOperator::NotEndsWith},
        {"contains", FilterOperator::Contains},
        {"does not contain", FilterOperator::NotContains},
    };
    return list;
}

} // namespace

GridFilterDialog::GridFilterDialog(const QString &columnCaption, QChar anyRun, QChar oneChar, QWidget *parent)
    : QDialog(parent)
{
    enableKeyPreview(this);
    setObjectName(QStringLiteral("FormCustomFilter"));
    setWindowTitle(ComponentText(TextGroup::FilterBuilder, "Custom Filter"));
    m_operator = new QComboBox(this);
    m_operator->setObjectName(QStringLiteral("ComboBoxOperator"));
    // The enum value is stored as item data, so entries can be reordered or translated without
    // affecting the result. The first entry added, Equal, is selected at the start.
    for (const auto &op : operators())
        m_operator->addItem(ComponentText(TextGroup::Filter, op.first), int(op.second));
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("EditValue"));
    m_ok = new QPushButton(ComponentText(TextGroup::FilterBuilder, "OK"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    m_ok->setDefault(true);
    auto *cancel = new QPushButton(ComponentText(TextGroup::FilterBuilder, "Cancel"), this);
    cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // The labels are created without a parent; they become children of the dialog when this layout
    // is added to the main one, and are deleted with it.
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(ComponentText(TextGroup::FilterBuilder, "Show rows where:")), 0, 0, 1, 2);
    grid->addWidget(new QLabel(columnCaption), 1, 0, 1, 2);
    grid->addWidget(m_operator, 2, 0);
    grid->addWidget(m_value, 2, 1);
    auto *hints = new QVBoxLayout;
    // The wildcard signs come from the caller and are only displayed here. They have to be the
    // same ones the caller's matching uses, or the hints will mislead.
    hints->addWidget(new QLabel(QString(oneChar) + QLatin1Char(' ')
                                + ComponentText(TextGroup::FilterBuilder, "to represent any single character")));
    hints->addWidget(new QLabel(QString(anyRun) + QLatin1Char(' ')
                                + ComponentText(TextGroup::FilterBuilder, "to represent any series of characters")));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(hints);
    layout->addLayout(buttons);
    m_operator->setFocus();
}

// Converts the stored item data back to the enum, undoing the int conversion made when the list
// was filled.
FilterOperator GridFilterDialog::filterOperator() const
{
    return FilterOperator(m_operator->currentData().toInt());
}

// Blanks at either end are dropped, so a value of blanks alone comes back empty. The edit is not
// tied to the operator: with Blank or NotBlank chosen, any typed text is still returned.
QString GridFilterDialog::operand() const
{
    return m_value->text().trimmed();
}

bool GridFilterDialog::previewKeyPress(QKeyEvent *event)
{
    // F12 does the same as the OK button, which is always enabled here, so an empty value can be
    // accepted too.
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        m_ok->click();
        return true;
    }
    return false;
}

} // namespace gw
