#pragma once
// GWRMAIN.INI: the reservation desk's settings, shared by every workstation
// (the data folder's LOG), read by the desk and written by its settings
// dialog. Missing keys take their defaults.

#include <QString>

#include <array>

namespace gw {

// One hourly reception limit band: receptions within one clock hour between
// from and to ("HH:MM", both included).
struct GwrBand {
    bool on = false;
    QString limit = QStringLiteral("50"); // as stored (read with StrToIntSafe)
    QString from;
    QString to;
};

struct GwrSettings {
    bool autoCustomer = true;      // AUTOGWM
    bool check = false;            // CHECK
    std::array<GwrBand, 6> bands;  // CHECKn, CNTn, FTIMEn, TTIMEn
    QString reportLayout = QStringLiteral("1"); // TYPERPT
};

// LOG/GWRMAIN.INI of the data folder (the LOG folder is created).
QString GwrSettingsPath();
// Missing keys take their defaults. With CHECK "N" the bands are not read
// (every band off) unless everyBand asks for them as stored (the dialog).
GwrSettings ReadGwrSettings(bool everyBand = false);
// Every key as the settings dialog saves it (bands whose limit is below 1
// or whose from-time is after the to-time are switched off; CHECK derived).
void WriteGwrSettings(GwrSettings settings);

} // namespace gw
