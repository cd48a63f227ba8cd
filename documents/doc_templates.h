#pragma once
// The default templates of the document prints, written under the data
// folder's sys on its first start: GWDPRT#1.txt (issue history, 13 lines),
// GWDPRT#4.txt (plain A4 tax invoice, 102 lines) and GWDPRT#5.txt (plain A4
// statement, 109 lines). An existing file is never replaced.

#include <QByteArray>

namespace gw {

QByteArray DefaultIssueHistoryTemplate();
QByteArray DefaultTaxInvoiceTemplate();
QByteArray DefaultStatementTemplate();

// Adds the data-folder step that writes the missing ones.
void RegisterDocumentTemplates();

} // namespace gw
