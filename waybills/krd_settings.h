#pragma once
// The waybill settings every workstation of a data folder shares:
// KRMAIN.INI in the data folder's LOG, section SET. The waybill batch reads
// what its printers need from here; its dialog memory lives in the same
// section.

#include <QString>

namespace gw {

// <data folder>/LOG/KRMAIN.INI (the LOG folder is created when missing).
QString KrMainIniPath();

// What a waybill print takes from the settings.
struct WaybillSettings {
    // Sender block; all empty unless PRTSEND is "Y".
    QString senderName;
    QString senderPost;
    QString senderAddress1;
    QString senderTel1;
    QString senderTel2;
    int labelSel = 0;          // courier form 0-12
    QString country;           // empty unless CTRYCHK is "Y"
    qint64 fee = 0;            // applied only when feeApplied()
    bool feeOn = false;
    QString weight;            // empty unless KPSKGYN is "Y"
    QString size;              // empty unless KPSCMYN is "Y"
    bool feeMarkOn = false;
    int feeKind = 0;

    bool feeApplied() const { return feeOn && fee != 0; }
};

WaybillSettings ReadWaybillSettings();

} // namespace gw
