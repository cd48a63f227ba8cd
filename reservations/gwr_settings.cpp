/*
 * Reads and writes the reservation desk's settings in one INI file. Reading gives each band its
 * built-in times first and lays the stored values over them; writing switches off bands that
 * cannot work and derives the overall check from those left on. Both sides build the numbered keys
 * through key, so their names have to match.
 */
#include "reservations/gwr_settings.h"

#include "core/ini_file.h"
#include "core/number_routines.h"
#include "core/paths.h"
#include "core/server_folder.h"
#include "core/text_routines.h"

namespace gw {

namespace {

const QString kSet = QStringLiteral("SET");

const char *const kFrom[6] = {"06:00", "09:00", "12:00", "15:00", "18:00", "21:00"};
const char *const kTo[6] = {"08:59", "11:59", "14:59", "17:59", "20:59", "23:59"};

QString key(const char *name, int band)
{
    // Bands count from 0 in the array and from 1 in the file: band 0 reads CHECK1.
    return QString::fromLatin1(name) + QString::number(band + 1);
}

QString yesNo(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

QString GwrSettingsPath()
{
    return EnsureFolder(GetServerFolder(), QStringLiteral("LOG")) + QStringLiteral("GWRMAIN.INI");
}

GwrSettings ReadGwrSettings(bool everyBand)
{
    IniFile ini(GwrSettingsPath());
    GwrSettings s;
    s.autoCustomer = ini.readString(kSet, QStringLiteral("AUTOGWM"), QStringLiteral("Y")) == QLatin1String("Y");
    s.check = ini.readString(kSet, QStringLiteral("CHECK"), QStringLiteral("N")) == QLatin1String("Y");
    for (int i = 0; i < 6; ++i) {
        GwrBand &b = s.bands[i];
        b.from = QString::fromLatin1(kFrom[i]);
        b.to = QString::fromLatin1(kTo[i]);
        // The times are already set here, so a skipped band is off but still has its default
        // hours.
        if (!s.check && !everyBand)
            continue;
        b.on = ini.readString(kSet, key("CHECK", i), QStringLiteral("N")) == QLatin1String("Y");
        b.limit = ini.readString(kSet, key("CNT", i), QStringLiteral("50"));
        b.from = ini.readString(kSet, key("FTIME", i), b.from);
        b.to = ini.readString(kSet, key("TTIME", i), b.to);
    }
    s.reportLayout = ini.readString(kSet, QStringLiteral("TYPERPT"), QStringLiteral("1"));
    return s;
}

void WriteGwrSettings(GwrSettings s)
{
    bool any = false;
    for (GwrBand &b : s.bands) {
        // Text order is time order only for zero-padded HH:MM. Equal times pass and leave a band
        // one minute long.
        if (StrToIntSafe(b.limit) < 1 || b.from > b.to)
            b.on = false;
        any = any || b.on;
    }
    IniFile ini(GwrSettingsPath());
    ini.update([&](IniDocument &doc) {
        doc.setValue(kSet, QStringLiteral("AUTOGWM"), yesNo(s.autoCustomer));
        // CHECK comes from the bands and not from s.check, so it cannot be stored as on with no
        // band on.
        doc.setValue(kSet, QStringLiteral("CHECK"), yesNo(any));
        for (int i = 0; i < 6; ++i) {
            const GwrBand &b = s.bands[i];
            doc.setValue(kSet, key("CHECK", i), yesNo(b.on));
            doc.setValue(kSet, key("CNT", i), KeepDigits(b.limit));
            doc.setValue(kSet, key("FTIME", i), b.from);
            doc.setValue(kSet, key("TTIME", i), b.to);
        }
        doc.setValue(kSet, QStringLiteral("TYPERPT"), s.reportLayout);
        return true;
    });
}

} // namespace gw
