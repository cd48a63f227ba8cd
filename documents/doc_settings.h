#pragma once
// The document settings every workstation shares: section GWD of the data
// folder's LOG/GWTYPE.INI. Which layout prints the tax invoice and the
// statement, the supplier block, the foot texts and a few switches.

#include <QString>

namespace gw {

struct DocSettings {
    bool itemKorean = true;       // HAN13
    bool specKorean = true;       // HAN14
    bool monthOnly = false;       // EXDAY (INI boolean)
    QString regNo;                // PRTREGNO
    QString corpName;             // PRTCORPNAME
    QString ceoName;              // PRTCEONAME
    QString address1;             // PRTADDR1
    QString address2;             // PRTADDR2
    QString business1;            // PRTBUSCON1
    QString business2;            // PRTBUSCON2
    QString item1;                // PRTITEM1
    QString item2;                // PRTITEM2
    bool zeroSpace = false;       // ZEROSPACE
    bool specInUnit = false;      // COSTOK
    QString taxForm = QStringLiteral("0");   // TAXFORM
    bool taxFootOn = false;       // TAXBOTYN
    QString taxFoot;              // TAXBOT
    bool lineDates = false;       // TRADATE
    QString statementForm = QStringLiteral("0");   // TRAFORM
    bool statementFootOn = false; // TRABOTYN
    QString statementFoot;        // TRABOT
    bool partyNotesFoot = false;  // TRABOT88YN

    // The foot texts as the lines window hands them on: the text when its
    // switch is on, else a single blank.
    QString taxFootText() const;
    QString statementFootText() const;
};

// <data folder>/LOG/GWTYPE.INI (the LOG folder is made when missing).
QString DocSettingsPath();
DocSettings ReadDocSettings();
// Writes every key of the section; other keys and sections stay.
void WriteDocSettings(const DocSettings &settings);

} // namespace gw
