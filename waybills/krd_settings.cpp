/*
 * Reads the shared waybill options from one INI section into a plain struct, taking gated values
 * only when their Y/N switch is on.
 */
#include "waybills/krd_settings.h"

#include "core/ini_file.h"
#include "core/server_folder.h"
#include "data/required_folder.h"

namespace gw {

QString KrMainIniPath()
{
    // The name is appended without a separator, so the folder path has to end in one.
    return RequireFolder(GetServerFolder(), QStringLiteral("LOG")) + QStringLiteral("KRMAIN.INI");
}

WaybillSettings ReadWaybillSettings()
{
    const IniFile ini(KrMainIniPath());
    const QString set = QStringLiteral("SET");
    auto text = [&](const char *key, const QString &def = {}) {
        return ini.readString(set, QLatin1String(key), def);
    };
    // Only an exact "Y" switches an option on; a missing key or "y" counts as off.
    auto yes = [&](const char *key) { return text(key, QStringLiteral("N")) == QLatin1String("Y"); };
    WaybillSettings s;
    if (yes("PRTSEND")) {
        s.senderName = text("PRTNAME");
        s.senderPost = text("PRTPOST");
        s.senderAddress1 = text("PRTJUSO1");
        s.senderTel1 = text("PRTTEL1");
        s.senderTel2 = text("PRTTEL2");
    }
    s.labelSel = ini.readInteger(set, QStringLiteral("LABELSEL"), 0);
    if (yes("CTRYCHK"))
        s.country = text("CTRY", QStringLiteral("SOUTH KOREA"));
    // Read whatever KRD35CHK says; feeApplied() combines the two.
    s.fee = ini.readInteger(set, QStringLiteral("KRD35"), 0);
    s.feeOn = yes("KRD35CHK");
    if (yes("KPSKGYN"))
        s.weight = text("KPSKG");
    if (yes("KPSCMYN"))
        s.size = text("KPSCM");
    s.feeMarkOn = yes("KPSPAYYN");
    s.feeKind = ini.readInteger(set, QStringLiteral("KPSPAY"), 0);
    return s;
}

} // namespace gw
