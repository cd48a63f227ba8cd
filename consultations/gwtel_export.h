#pragma once
// The Excel export of a consultation list: the nineteen columns over the
// main cursor of `table` (filtered and ordered by the caller, on its first
// record). The open list puts the handler before the state, the closed list
// after it. The cursor's filter is cleared afterwards, whatever happened.

class QString;
class QWidget;

namespace gw {

class DataTable;

void ExportConsultations(DataTable &table, const QString &iniName, bool openList, QWidget *parent);

} // namespace gw
