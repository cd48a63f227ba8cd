#pragma once
// The waybill templates the program writes under a new data folder's sys
// (KRPRT#90.txt ... KRPRT#99.txt, KRPRT#9A.txt), never over existing ones.

#include <QByteArray>
#include <QString>

namespace gw {

// The shipped template of a waybill report name ("KRPRT#90"); empty for an
// unknown name.
QByteArray DefaultWaybillTemplate(const QString &reportName);
void RegisterWaybillTemplates();

} // namespace gw
