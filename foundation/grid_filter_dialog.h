#pragma once
// The custom filter of one grid column ("사용자필터" once the Korean texts
// are installed): an operator and a value. F12 or Enter confirms, Esc
// cancels.

#include "foundation/grid_models.h"
#include "foundation/key_preview.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace gw {

class GridFilterDialog : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    GridFilterDialog(const QString &columnCaption, QChar anyRun, QChar oneChar, QWidget *parent = nullptr);

    FilterOperator filterOperator() const;
    QString operand() const;

protected:
    bool previewKeyPress(QKeyEvent *event) override;

private:
    QComboBox *m_operator;
    QLineEdit *m_value;
    QPushButton *m_ok;
};

} // namespace gw
