// The commands of the delivery edition's customer form of its own: search,
// list and the address lookup into the carried zip (the card-form base has
// memo, SMS, card print, picture, points and the calendars).

#include "customers/form_gwmain2.h"

#include "core/cp949.h"
#include "core/prompts.h"
#include "customers/gwmain_seek2.h"
#include "customers/gwmain_sms2.h"
#include "foundation/txedit.h"
#include "foundation/txpostcode.h"

#include <QPlainTextEdit>

namespace gw {

void TFormGWMain2::searchRecord()
{
    TFormGWMainSeek2 seek(this);
    seek.UseBaseFilter = false;
    if (prompts().execDialog(&seek) == QDialog::Accepted && seek.FoundRecNo)
        goRecord(seek.FoundRecNo);
}

void TFormGWMain2::listRecords()
{
    if (!m_gwm.isOpen())
        return;
    TFormGWMainSMS2 list(this);
    list.StartRecNo = m_gwm.cursor().recno();
    prompts().execDialog(&list);
    if (list.ChosenRecNo > 0)
        goRecord(list.ChosenRecNo);
}

void TFormGWMain2::addressEntered(bool home, bool byZip)
{
    // Only the address shows: its zip is carried.
    if (!home || byZip)
        return;
    TxPostCode post;
    if (!post.FindByAddress(edit("xEdit32")->Text().trimmed()))
        return;
    m_carried.insert("GWM31", post.ZipCode);
    edit("xEdit32")->SetText(post.Address1);
}

} // namespace gw
