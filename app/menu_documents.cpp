#include "app/menu_documents.h"

#include "accounts/doc_window.h"
#include "accounts/gwd_main.h"

namespace gw {

void ShowDocumentParties()
{
    TFormDocMain form;
    ExecRecordForm(form);
}

} // namespace gw
