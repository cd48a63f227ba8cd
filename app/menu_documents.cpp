/*
 * Builds the window on the stack and runs it through ExecRecordForm.
 */
#include "app/menu_documents.h"

#include "documents/doc_window.h"
#include "documents/gwd_main.h"

namespace gw {

void ShowDocumentParties()
{
    TFormDocMain form;
    ExecRecordForm(form);
}

} // namespace gw
