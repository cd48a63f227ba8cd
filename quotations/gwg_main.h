#pragma once
// TFormGWGMain "견적서 관리": the register of quotations over GWG.DBF. New
// (F2), copy (F12), edit (F3), delete (F4, the lines with it), quick search
// (F5), print (F6) and the print settings.

#include "foundation/list_form.h"

namespace gw {

class TFormGWGMain : public ListForm {
    Q_OBJECT
public:
    explicit TFormGWGMain(QWidget *parent = nullptr);
    ~TFormGWGMain() override;

    void entryCommand(const QString &mode);
    void deleteCommand();
    void searchCommand();
    void printCommand();
    void settingsCommand();

    // The line table (LST01 order) the entry form and the print use.
    DataTable &lineTable() { return m_lines; }

protected:
    QList<CursorGridModel::Column> gridColumns() const override;
    bool commandKey(int key) override;
    bool previewKeyPress(QKeyEvent *event) override;
    void afterOpen() override;
    void beforeClose() override;

private:
    QString currentKey();

    DataTable m_lines;
};

} // namespace gw
