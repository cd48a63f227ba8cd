/*
 * Maps the shared document settings to and from one INI section. ReadDocSettings and
 * WriteDocSettings name the keys independently, so a new setting needs a matching entry in both,
 * with the same key and encoding. Switches travel as "Y" or "N" through yn, except monthOnly,
 * which is an INI boolean.
 */
#include "documents/doc_settings.h"

#include "core/ini_file.h"
#include "core/paths.h"
#include "core/server_folder.h"

namespace gw {

namespace {

const QString kSection = QStringLiteral("GWD");

QString yn(bool on)
{
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}

} // namespace

QString DocSettings::taxFootText() const
{
    // Switching the foot off hides the text without clearing it, so the stored wording returns
    // when the switch is turned on again.
    return taxFootOn ? taxFoot : QStringLiteral(" ");
}

QString DocSettings::statementFootText() const
{
    return statementFootOn ? statementFoot : QStringLiteral(" ");
}

QString DocSettingsPath()
{
    // The folder is ensured on every call, so even reading the settings can create LOG.
    return JoinPath(EnsureFolder(GetServerFolder(), QStringLiteral("LOG")), QStringLiteral("GWTYPE.INI"));
}

DocSettings ReadDocSettings()
{
    const IniFile ini(DocSettingsPath());
    auto text = [&](const char *key, const QString &def = {}) {
        return ini.readString(kSection, QLatin1String(key), def);
    };
    auto flag = [&](const char *key, bool def) {
        // The default passes through yn so that it is compared like a stored value. Only an exact
        // capital "Y" counts as on: a stored "y" or "1" reads as false, even for HAN13, whose
        // default is true.
        return text(key, yn(def)) == QLatin1String("Y");
    };
    DocSettings s;
    s.itemKorean = flag("HAN13", true);
    s.specKorean = flag("HAN14", true);
    // EXDAY is read as a boolean to match the "1" or "0" written for it; flag would take "1" for
    // off.
    s.monthOnly = ini.readBool(kSection, QStringLiteral("EXDAY"), false);
    s.regNo = text("PRTREGNO");
    s.corpName = text("PRTCORPNAME");
    s.ceoName = text("PRTCEONAME");
    s.address1 = text("PRTADDR1");
    s.address2 = text("PRTADDR2");
    s.business1 = text("PRTBUSCON1");
    s.business2 = text("PRTBUSCON2");
    s.item1 = text("PRTITEM1");
    s.item2 = text("PRTITEM2");
    s.zeroSpace = flag("ZEROSPACE", false);
    s.specInUnit = flag("COSTOK", false);
    // The layout stays text because PrintDocumentByLayout compares it with "0" and "1"; the
    // default "0" selects the pre-printed sheet.
    s.taxForm = text("TAXFORM", QStringLiteral("0"));
    s.taxFootOn = flag("TAXBOTYN", false);
    s.taxFoot = text("TAXBOT");
    s.lineDates = flag("TRADATE", false);
    s.statementForm = text("TRAFORM", QStringLiteral("0"));
    s.statementFootOn = flag("TRABOTYN", false);
    s.statementFoot = text("TRABOT");
    s.partyNotesFoot = flag("TRABOT88YN", false);
    return s;
}

void WriteDocSettings(const DocSettings &s)
{
    IniFile ini(DocSettingsPath());
    // Every field is written whether or not it changed, so start from the result of
    // ReadDocSettings: a freshly constructed DocSettings would blank the stored supplier block and
    // foot texts.
    ini.update([&](IniDocument &doc) {
        auto put = [&](const char *key, const QString &value) { doc.setValue(kSection, QLatin1String(key), value); };
        put("HAN13", yn(s.itemKorean));
        put("HAN14", yn(s.specKorean));
        put("EXDAY", s.monthOnly ? QStringLiteral("1") : QStringLiteral("0"));
        put("PRTREGNO", s.regNo);
        put("PRTCORPNAME", s.corpName);
        put("PRTCEONAME", s.ceoName);
        put("PRTADDR1", s.address1);
        put("PRTADDR2", s.address2);
        put("PRTBUSCON1", s.business1);
        put("PRTBUSCON2", s.business2);
        put("PRTITEM1", s.item1);
        put("PRTITEM2", s.item2);
        put("ZEROSPACE", yn(s.zeroSpace));
        put("COSTOK", yn(s.specInUnit));
        put("TAXFORM", s.taxForm);
        put("TAXBOTYN", yn(s.taxFootOn));
        put("TAXBOT", s.taxFoot);
        put("TRADATE", yn(s.lineDates));
        put("TRAFORM", s.statementForm);
        put("TRABOTYN", yn(s.statementFootOn));
        put("TRABOT", s.statementFoot);
        put("TRABOT88YN", yn(s.partyNotesFoot));
        return true;
    });
}

} // namespace gw
