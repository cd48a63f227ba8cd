// Field filling and template loading: byte columns, overwrite, lengthening,
// double-byte boundaries and the mark-up lines.
#include "core/cp949.h"
#include "printing/print_host.h"
#include "printing/print_markup.h"
#include "printing/print_template.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QDir>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printing;

namespace {

// Turns a UTF-8 literal into CP949 bytes, the form in which templates are filled, so a Korean
// syllable counts as two columns.
QByteArray k(const char *utf8) { return cp949::encode(QString::fromUtf8(utf8)); }

struct FillCase {
    const char *name;
    const char *line;
    // Order matters: pairs are applied one after another, and a value put in by one pair can hold
    // the key of a later one.
    TemplateFields pairs;
    // In blank mode the value gives only the width; blanks are written in its place.
    bool blank;
    const char *expected;
};

} // namespace

TEST(FillTemplateFields, ColumnRules)
{
    // A short value is padded to the key's width: Kim in .NAME becomes Kim and two blanks. A long
    // one takes the bytes after the key, so XYZ for .A in x.Ay swallows the y, and the line grows
    // only when the value runs past its end. A mark-up line never grows: in ab#F12x#L05.A two
    // bytes remain for LONGER, which leaves LO.
    const FillCase cases[] = {
        {"same length", "Page .PG", {{".PG", "  7"}}, false, "Page   7"},
        {"longer lengthens", "Page .PG", {{".PG", "1234"}}, false, "Page 1234"},
        {"short value padded to key width", "[.NAME]", {{".NAME", "Kim"}}, false, "[Kim  ]"},
        {"long value overwrites neighbour", "x.Ay", {{".A", "XYZ"}}, false, "xXYZ"},
        {"long value at line end", "x.A", {{".A", "XYZ"}}, false, "xXYZ"},
        {"every occurrence", ".A|.A|", {{".A", "1"}}, false, "1 |1 |"},
        {"empty value blanks the key", "<.NAME>", {{".NAME", ""}}, false, "<     >"},
        {"lower-case key in template untouched", "[.title]", {{".TITLE", "T"}}, false, "[.title]"},
        {"key given in lower case is upper-cased", "[.TITLE]", {{".title", "T"}}, false, "[T     ]"},
        {"missing key leaves line", "abc", {{".X", "1"}}, false, "abc"},
        {"blank mode keeps columns", "[.NAME]", {{".NAME", "Kim"}}, true, "[     ]"},
        {"blank mode long value lengthens only", "x.A", {{".A", "XYZ"}}, true, "x   "},
        {"pairs in order: value holds later key", "[.A    ]", {{".A", ".B"}, {".B", "Q"}}, false,
         "[Q     ]"},
        {"two long values lengthen step by step", ".A  .B", {{".A", "123"}, {".B", "4567"}}, false,
         "123 4567"},
        {"markup line: first occurrence only", "#F12.A.A#L10x", {{".A", "Z"}}, false,
         "#F12ZA.A#L10x"},
        {"markup line: never past the end", "ab#F12x#L05.A", {{".A", "LONGER"}}, false,
         "ab#F12x#L05LO"},
        {"#F without #L is plain text", "#F .A.A", {{".A", "1"}}, false, "#F 1 1 "},
    };
    for (const FillCase &c : cases) {
        TemplateFields pairs;
        for (const auto &p : c.pairs)
            pairs.append(p);
        EXPECT_EQ(fillTemplateLine(c.line, pairs, c.blank), QByteArray(c.expected)) << c.name;
    }
}

// Lengths here are bytes. In the mark-up case .AB leaves three bytes for the four of 가나: 가 fits,
// half of 나 may not be written, and so the key's own B stays in the last column.
TEST(FillTemplateFields, DoubleByteBoundaries)
{
    // A Korean value is placed by bytes: two columns per syllable.
    EXPECT_EQ(fillTemplateLine("[.NAME]", {templateField(".NAME", QStringLiteral("김"))}),
              k("[김   ]"));
    // A long value whose end falls inside a syllable of the line: the
    // orphaned second byte becomes a blank.
    EXPECT_EQ(fillTemplateLine(k(".A가나"), {templateField(".A", QStringLiteral("XYZ"))}),
              k("XYZ 나"));
    // Mark-up overwrite near the end never leaves half a syllable.
    EXPECT_EQ(fillTemplateLine("#F12#L01.AB", {templateField(".AB", QStringLiteral("가나"))}),
              k("#F12#L01가B"));
    // XYZ covers .A and the first byte of 나; the second byte, now alone, turns into a blank and
    // the line keeps its length.
    EXPECT_EQ(fillTemplateLine(k("#F12#L01.A나"), {templateField(".A", QStringLiteral("XYZ"))}),
              k("#F12#L01XYZ "));
    // A key that would match across a syllable's second byte is not a key.
    const QByteArray line = k("갂A");  // 0x81 0x41 'A': second byte is 'A'
    // Makes sure that the syllable really is two bytes, as the boundary checks below depend on it.
    ASSERT_EQ(line.size(), 3);
    EXPECT_EQ(fillTemplateLine(line, {{"AA", "ZZ"}}), line);
    // Of the three bytes equal to A, the first is the second half of 갂 and stays; the two real
    // letters are replaced.
    EXPECT_EQ(fillTemplateLine(line + "A", {{"A", "Z"}}), k("갂ZZ"));
}

TEST(Markup, Flattening)
{
    const QByteArray line = "AB#F14CD#L10EF";
    EXPECT_EQ(flattenForText(line), QByteArray("ABCDEF"));
    // The text before the column mark, ABCD, is set to end at column 10, which takes six blanks in
    // front. Three blanks then separate it from the last part.
    EXPECT_EQ(flattenForPreview(line), QByteArray("      ABCD   EF"));
    const auto m = parseMarkup(line);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->fontSize, 14);
    EXPECT_EQ(m->column, 10);
    // Longer than the column: not padded.
    EXPECT_EQ(flattenForPreview("ABCDEFGH#F14IJKL#L05X"), QByteArray("ABCDEFGHIJKL   X"));
    // "PRT#F" lines and lines without a later "#L" stay as they are.
    EXPECT_EQ(flattenForText("PRT#F14x#L10y"), QByteArray("PRT#F14x#L10y"));
    EXPECT_EQ(flattenForPreview("PRT#F14x#L10y"), QByteArray("PRT#F14x#L10y"));
    // The column mark must come after the size mark; in the reverse order the line is plain text.
    EXPECT_EQ(flattenForText("a#L10b#F14c"), QByteArray("a#L10b#F14c"));
    EXPECT_FALSE(isMarkupLine("only #F12 here"));
    // A size or column that is not a number reads as 0.
    const auto bad = parseMarkup("#Fxxa#Lyyb");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->fontSize, 0);
    EXPECT_EQ(bad->column, 0);
    // Each mark takes two characters after its letter, whether digits or not, so xx and yy vanish.
    // Column 0 gives no padding and only the three separating blanks remain.
    EXPECT_EQ(flattenForPreview("#Fxxa#Lyyb"), QByteArray("a   b"));
}

class LoadTemplate : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
    }
    // Opening for writing empties the file, so a test can call this twice. The file is closed when
    // f goes out of scope, which puts the bytes on disk before the caller loads them.
    QString write(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("GWMPRT#1.TXT"));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    QTemporaryDir dir;
    // Catches the messages that loading shows, so a test can check their text or that none came.
    gw::test::ScriptedPrompts prompts;
};

TEST_F(LoadTemplate, ReadsCutsAndPads)
{
    QByteArray longLine = QByteArray(253, 'x') + k("가") + "yyyy"; // 259 bytes, cut inside 가
    const QString path = write(k("첫째 .TITLE\r\n") + longLine + "\r\n" + "third\r\n");
    QList<QByteArray> lines;
    ASSERT_TRUE(LoadPrintTemplate(path, lines, 5));
    // The last argument is the highest line index, not a count: 5 gives six lines, and those the
    // file lacks are empty.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], k("첫째 .TITLE"));
    EXPECT_EQ(lines[1], QByteArray(253, 'x')); // 254 would split 가
    EXPECT_EQ(lines[2], QByteArray("third"));
    EXPECT_EQ(lines[3], QByteArray());
    EXPECT_EQ(lines[5], QByteArray());
    EXPECT_TRUE(prompts.messages().isEmpty());

    const QString plain = write(QByteArray(300, 'a') + "\r\n");
    // The same list is passed again, and its first line must now come from the new file.
    ASSERT_TRUE(LoadPrintTemplate(plain, lines, 0));
    EXPECT_EQ(lines[0].size(), 254);
}

TEST_F(LoadTemplate, FcutMarkerVanishesAndAddsNothing)
{
    QByteArray text;
    for (int i = 0; i < 10; ++i)
        text += (i == 1 ? QByteArray("a.FCUTb.FCUT") : QByteArray("line")) + "\r\n";
    QList<QByteArray> lines;
    ASSERT_TRUE(LoadPrintTemplate(write(text), lines, 9));
    EXPECT_EQ(lines[1], QByteArray("ab"));
    EXPECT_EQ(lines[7], QByteArray("line"));
}

// The file is never created. Loading must return false and show a single message that names the
// full path.
TEST_F(LoadTemplate, MissingFileShowsMessage)
{
    QList<QByteArray> lines;
    const QString path = dir.filePath(QStringLiteral("NONE.TXT"));
    EXPECT_FALSE(LoadPrintTemplate(path, lines, 3));
    ASSERT_EQ(prompts.messages().size(), 1);
    EXPECT_EQ(prompts.messages()[0], QStringLiteral("출력양식이 존재하지않습니다: ") + path
                               + QStringLiteral("\r\r홈페이지를 방문해서 출력양식을 다운받으십시오."
                                                "\r출력양식을 설치해야만 인쇄작업이 가능합니다.\r"));
}

TEST(TemplatePath, FoundWithoutRegardToCase)
{
    gw::test::TestFolders folders;
    folders.useDataFolder();
    QDir().mkpath(folders.dataFolder() + QStringLiteral("SYS"));
    // Written in lower case on purpose, while the lookups below ask in upper case.
    QFile f(folders.dataFolder() + QStringLiteral("SYS/gwmprt#1.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("line\r\n");
    // Closed before the lookups so that the line is on disk when the loader reads it.
    f.close();
    // A name without an extension is looked up as .TXT, and the result carries the spelling found
    // on disk.
    EXPECT_EQ(templatePath(QStringLiteral("GWMPRT#1")), f.fileName());
    // A name with its own extension keeps it. No such file exists, so the path comes back as it
    // was asked for.
    EXPECT_EQ(templatePath(QStringLiteral("OTHER.FRM")),
              folders.dataFolder() + QStringLiteral("SYS/OTHER.FRM"));
    gw::test::ScriptedPrompts prompts;
    QList<QByteArray> lines;
    // Here the folder differs in case as well, sys against SYS, and the loader must still find the
    // file.
    EXPECT_TRUE(LoadPrintTemplate(folders.dataFolder() + QStringLiteral("sys/GWMPRT#1.TXT"), lines, 0));
    EXPECT_EQ(lines[0], QByteArray("line"));
}
