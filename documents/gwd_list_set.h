#pragma once
// TFormGWDocListSet: the shared document settings (section GWD of the data
// folder's LOG/GWTYPE.INI) and the seal picture button.

#include "documents/doc_settings.h"
#include "foundation/key_preview.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace gw {

class TFormGWDocListSet : public QDialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormGWDocListSet(QWidget *parent = nullptr);

protected:
    bool previewKeyPress(QKeyEvent *event) override;

private:
    void accept() override;
    void openSeal();
    QCheckBox *check(const char *name) const;
    QLineEdit *text(const char *name) const;

    QHash<QString, QCheckBox *> m_checks;
    QHash<QString, QLineEdit *> m_texts;
    QComboBox *m_taxForm;
    QComboBox *m_statementForm;
};

} // namespace gw
