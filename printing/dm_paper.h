#pragma once
// The 22 label papers of direct-mail printing and what the workstation
// remembers about them in the program folder's LOG/QNDM.INI:
//  - one section per paper code with the 29 keys of its margins (whole
//    millimetres), title words, options and line fonts;
//  - [SET] PAPERNO, the paper used last (1 to 22; anything else reads 1);
//  - [DMPRINT] ORIENTATIONS, PRINTERINDEX and PRINTERNAME of the label
//    printer dialog.
// The grid and kind of a paper (code, columns, rows, direct print, side by
// side) are built in; QNDM.INI cannot change them.

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>

namespace printing {

constexpr int kPaperCount = 22;
// A page holds at most this many label rows and columns.
constexpr int kMaxLabelRows = 10;
constexpr int kMaxLabelColumns = 4;

struct PaperData {
    QString Code;
    QString Columns;
    QString Rows;
    QString DirectPrint; // "Y": printed directly, a sender block may be printed
    QString SideBySide;  // "Y": the columns are separate sheets side by side
    // The 29 settings (PaperSettingKeys) as text.
    QHash<QString, QString> settings;

    QString value(const QString &key) const { return settings.value(key); }
    void setValue(const QString &key, const QString &text) { settings.insert(key, text); }
    // A setting as a whole number (0 when it is not one).
    int number(const QString &key) const;
    bool isYes(const QString &key) const { return value(key) == QLatin1String("Y"); }
    int columnCount() const;
    int rowCount() const;
    bool direct() const { return DirectPrint == QLatin1String("Y"); }
    bool sideBySide() const { return SideBySide == QLatin1String("Y"); }
};

using PaperTable = std::array<PaperData, kPaperCount>;

// TOPMARGIN ... FONTSIZEF4, in the order of the paper record.
const QStringList &PaperSettingKeys();
// The default of a setting when QNDM.INI has none.
QString PaperSettingDefault(const QString &key);

// The paper box's item and the layout page's caption of paper no (1-based).
QString PaperListText(int no);
QString PaperPageText(int no);

// <program folder>/LOG/QNDM.INI (the folder is created).
QString PaperSettingsPath();

void LoadPaperTable(PaperTable &table);
bool SavePaperTable(const PaperTable &table);
int ReadPaperNo();
bool SavePaperNo(int number);

} // namespace printing
