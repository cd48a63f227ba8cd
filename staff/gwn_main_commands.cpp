// The commands of the staff record form of its own: search, register and
// the card print (the card-form base has notes, SMS, picture and the entry
// aids).

#include "staff/gwn_main.h"

#include "core/cp949.h"
#include "core/prompts.h"
#include "foundation/txedit.h"
#include "staff/gwn_main_all.h"
#include "staff/gwn_prt1.h"
#include "staff/gwn_seek.h"

#include <QPlainTextEdit>

namespace gw {

void TFormGWNmain::searchRecord()
{
    TFormGWNMainSeek seek(this);
    if (prompts().execDialog(&seek) == QDialog::Accepted && seek.FoundRecNo) {
        setEnabled(false);
        goRecord(seek.FoundRecNo);
        setEnabled(true);
    }
}

void TFormGWNmain::listRecords()
{
    if (!m_gwn.isOpen())
        return;
    TFormGWNMainALL list(this);
    list.StartRecNo = m_gwn.cursor().recno();
    prompts().execDialog(&list);
    if (list.ChosenRecNo > 0) {
        setEnabled(false);
        m_gwn.cursor().refresh();
        goRecord(list.ChosenRecNo);
        setEnabled(true);
    }
}

void TFormGWNmain::printCard()
{
    TGWNprt1 print;
    print.Table = &m_gwn;
    print.Run(QStringLiteral("신상카드 인쇄"));
}

} // namespace gw
