/*
 * Combines the fixed list of label papers with the settings a user can edit for each of them.
 * LoadPaperTable copies grid and kind from kPapers and fills the settings from the INI file or
 * from PaperSettingDefault; SavePaperTable writes just the settings back. Both walk
 * PaperSettingKeys, so that list decides what is remembered. Settings stay text in PaperData and
 * turn into numbers when asked for, with the grid counts held within the page limits.
 */
#include "printing/dm_paper.h"

#include "core/ini_file.h"
#include "core/number_routines.h"
#include "core/paths.h"

namespace printing {

namespace {

// One fixed paper: its code, which also names its INI section, the two display texts, the grid and
// the kind.
struct BuiltIn {
    const char *code;
    const char *list;
    const char *page;
    int columns, rows;
    bool direct, sideBySide;
};

// The position is the paper number less one, and PAPERNO stores that number, so reordering entries
// changes which paper a saved number means. The margins and fonts go by code and would not move.
// The grid inside the texts is typed by hand and has to be changed together with the columns and
// rows beside it.
const BuiltIn kPapers[kPaperCount] = {
    {"L25", " 1. 가로 2 x 세로 5    라벨용지 ( 2 x 5 )", "1. 가로 2 x 세로 5    라벨용지 ( 2 x 5 )", 2, 5, false, false},
    {"L35", " 2. 가로 2 x 세로 7    라벨용지 ( 2 x 7 )", "2. 가로 2 x 세로 7    라벨용지 ( 2 x 7 )", 2, 7, false, false},
    {"L36", " 3. 가로 2 x 세로 6    라벨용지 ( 2 x 6 )", "3. 가로 2 x 세로 6    라벨용지 ( 2 x 6 )", 2, 6, false, false},
    {"L42", " 4. 가로 2 x 세로 9    라벨용지 ( 2 x 9 )", "4. 가로 2 x 세로 9    라벨용지 ( 2 x 9 )", 2, 9, false, false},
    {"L38", " 5. 가로 3 x 세로 7    라벨용지 ( 3 x 7 )", "5. 가로 3 x 세로 7    라벨용지 ( 3 x 7 )", 3, 7, false, false},
    {"P25", " 6. 가로 2 x 세로 5    라벨용지 ( 2 x 5 )", "6. 가로 2 x 세로 5    라벨용지 ( 2 x 5 )", 2, 5, false, false},
    {"P35", " 7. 가로 2 x 세로 7    라벨용지 ( 2 x 7 )", "7. 가로 2 x 세로 7    라벨용지 ( 2 x 7 )", 2, 7, false, false},
    {"P36", " 8. 가로 2 x 세로 6    라벨용지 ( 2 x 6 )", "8. 가로 2 x 세로 6    라벨용지 ( 2 x 6 )", 2, 6, false, false},
    {"P42", " 9. 가로 2 x 세로 6    라벨용지 ( 2 x 6 )", "9. 가로 2 x 세로 6    라벨용지 ( 2 x 6 )", 2, 6, false, false},
    {"P32", "10. 가로 2 x 세로 8    라벨용지 ( 2 x 8 )", "10. 가로 2 x 세로 8    라벨용지 ( 2 x 8 )", 2, 8, false, false},
    {"A4S", "11. A4용지(오려붙이기) 라벨용지 ( 2 x 6 )", "11. A4용지(오려붙이기) 낱장용지 ( 2 x 6 )", 2, 6, false, false},
    {"080", "12. 80 Col(오려붙이기) 라벨용지 ( 2 x 6 )", "12. 80 Col(오려붙이기) 연속용지 ( 2 x 6 )", 2, 6, false, false},
    {"136", "13. 136Col(오려붙이기) 라벨용지 ( 3 x 6 )", "13. 136Col(오려붙이기) 연속용지 ( 3 x 6 )", 3, 6, false, false},
    {"B14", "14. 대봉투(오려붙이기) 라벨용지 ( 1 x 4 )", "14. 대봉투(오려붙이기) 연속용지 ( 1 x 4 )", 1, 4, false, false},
    {"B16", "15. 대봉투(오려붙이기) 라벨용지 ( 1 x 6 )", "15. 대봉투(오려붙이기) 연속용지 ( 1 x 6 )", 1, 6, false, false},
    {"B23", "16. 중봉투(오려붙이기) 라벨용지 ( 2 x 3 )", "16. 중봉투(오려붙이기) 연속용지 ( 2 x 3 )", 2, 3, false, false},
    {"D21", "17. 띠  지(직접인쇄)   라벨용지 ( 2 x 1 )", "17. 띠  지(직접인쇄)   연속용지 ( 2 x 1 )", 2, 1, true, true},
    {"D31", "18. 띠  지(직접인쇄)   라벨용지 ( 3 x 1 )", "18. 띠  지(직접인쇄)   연속용지 ( 3 x 1 )", 3, 1, true, true},
    {"FRE", "19. 대봉투(직접인쇄)   라벨용지 ( 1 x 1 )", "19. 대봉투(직접인쇄)   연속용지 ( 1 x 1 )", 1, 1, true, false},
    {"MID", "20. 중봉투(직접인쇄)   라벨용지 ( 1 x 1 )", "20. 중봉투(직접인쇄)   연속용지 ( 1 x 1 )", 1, 1, true, false},
    {"LET", "21. 소봉투(직접인쇄)   라벨용지 ( 1 x 1 )", "21. 소봉투(직접인쇄)   연속용지 ( 1 x 1 )", 1, 1, true, false},
    {"TIN", "22. 엽서/소봉투(직접)  라벨용지 ( 1 x 1 )", "22. 엽서/소봉투(직접)  낱장용지 ( 1 x 1 )", 1, 1, true, false},
};

const QString kSet = QStringLiteral("SET");
const QString kPaperNo = QStringLiteral("PAPERNO");

} // namespace

// A key that is not in settings gives an empty text and so 0.
int PaperData::number(const QString &key) const
{
    return gw::StrToIntSafe(value(key));
}

// Text that is not a number counts as 1 and "12" as 4. Callers divide the page width by this, so
// it must not be 0.
int PaperData::columnCount() const
{
    return qBound(1, gw::StrToIntSafe(Columns), kMaxLabelColumns);
}

// Bounded like the columns, from 1 to 10, because the page height is divided by it.
int PaperData::rowCount() const
{
    return qBound(1, gw::StrToIntSafe(Rows), kMaxLabelRows);
}

// Built once, on the first call: 13 plain keys, then name and size for four lines on each of two
// sides, 13 + 16 = 29. T is the receiver's side and F the sender's. A key left out here is neither
// loaded nor saved.
const QStringList &PaperSettingKeys()
{
    static const QStringList keys = [] {
        QStringList k = {"TOPMARGIN", "LEFTMARGIN", "ROWMARGIN", "COLMARGIN", "CROWMARGIN", "PCOLMARGIN",
                         "FROMIS", "TOIS", "SEQOK", "SENDOK", "COMPOK", "NAMECOLMARGIN", "POSTCOLMARGIN"};
        for (const char *side : {"T", "F"})
            for (int line = 1; line <= 4; ++line)
                k << QStringLiteral("FONTNAME%1%2").arg(QLatin1String(side)).arg(line)
                  << QStringLiteral("FONTSIZE%1%2").arg(QLatin1String(side)).arg(line);
        return k;
    }();
    return keys;
}

QString PaperSettingDefault(const QString &key)
{
    if (key.startsWith(QLatin1String("FONTNAME")))
        return QStringLiteral("굴림체");
    if (key.startsWith(QLatin1String("FONTSIZE")))
        return key.endsWith(QLatin1Char('4')) ? QStringLiteral("12") : QStringLiteral("10");
    if (key == QLatin1String("FROMIS"))
        return QStringLiteral(" 보냄");
    if (key == QLatin1String("TOIS"))
        return QStringLiteral(" 귀하");
    if (key == QLatin1String("SEQOK") || key == QLatin1String("SENDOK"))
        return QStringLiteral("N");
    if (key == QLatin1String("COMPOK"))
        return QStringLiteral("Y");
    // What remains are the margins and indents, in millimetres.
    return QStringLiteral("0");
}

// Numbers start at 1, so paper 1 is kPapers[0]. A number outside 1 to 22 gives an empty text
// instead of reading past the table.
QString PaperListText(int no)
{
    return no >= 1 && no <= kPaperCount ? QString::fromUtf8(kPapers[no - 1].list) : QString();
}

QString PaperPageText(int no)
{
    return no >= 1 && no <= kPaperCount ? QString::fromUtf8(kPapers[no - 1].page) : QString();
}

QString PaperSettingsPath()
{
    return gw::FindPath(gw::EnsureProgramLogFolder(), QStringLiteral("QNDM.INI"));
}

void LoadPaperTable(PaperTable &table)
{
    // The file is read once for all papers, so the whole table comes from the same state of it.
    const gw::IniDocument doc = gw::IniFile(PaperSettingsPath()).read();
    for (int i = 0; i < kPaperCount; ++i) {
        const BuiltIn &b = kPapers[i];
        PaperData &p = table[i];
        p.Code = QLatin1String(b.code);
        p.Columns = QString::number(b.columns);
        p.Rows = QString::number(b.rows);
        p.DirectPrint = b.direct ? QStringLiteral("Y") : QStringLiteral("N");
        p.SideBySide = b.sideBySide ? QStringLiteral("Y") : QStringLiteral("N");
        // Clearing first drops keys from an earlier load, so the table can be loaded again over
        // old contents.
        p.settings.clear();
        for (const QString &key : PaperSettingKeys())
            p.settings.insert(key, doc.value(p.Code, key).value_or(PaperSettingDefault(key)));
    }
}

// Pass a table that LoadPaperTable has filled: an untouched PaperData has an empty code and empty
// settings, and these would be written. Columns, rows and kind are not stored.
bool SavePaperTable(const PaperTable &table)
{
    gw::IniFile(PaperSettingsPath()).update([&](gw::IniDocument &doc) {
        for (const PaperData &p : table)
            for (const QString &key : PaperSettingKeys())
                doc.setValue(p.Code, key, p.value(key));
        return true;
    });
    return true;
}

// The range is checked on reading, since the INI file can hold any number; the result can go
// straight to PaperListText.
int ReadPaperNo()
{
    const int no = gw::IniFile(PaperSettingsPath()).readInteger(kSet, kPaperNo, 1);
    return no >= 1 && no <= kPaperCount ? no : 1;
}

// Writes the number as given. A 30 would be stored, and ReadPaperNo would then return 1.
bool SavePaperNo(int number)
{
    gw::IniFile(PaperSettingsPath()).writeInteger(kSet, kPaperNo, number);
    return true;
}

} // namespace printing
