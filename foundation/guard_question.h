#pragma once
// The one question every window asks when its save found values another
// workstation changed too (the guarded edit's Asked): it names them by
// their captions; yes shows what is stored (the entry is dropped), no keeps
// the merged entry on screen and the next save writes this edit's values.

#include <QStringList>

namespace gw {

bool AskAfterMerge(const QStringList &both);

} // namespace gw
