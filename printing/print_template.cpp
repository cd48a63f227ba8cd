#include "printing/print_template.h"

#include "core/cp949.h"
#include "core/paths.h"
#include "core/prompts.h"
#include "printing/print_host.h"
#include "printing/print_markup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace printing {

namespace {

constexpr qsizetype kMaxLineBytes = 254;

QByteArray asciiUpper(QByteArray key)
{
    for (char &c : key) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return key;
}

// Next occurrence of key at or after from that starts on a character
// boundary (never inside a double-byte character).
qsizetype findKey(const QByteArray &line, const QByteArray &key, qsizetype from)
{
    qsizetype pos = line.indexOf(key, from);
    while (pos >= 0 && cp949::isTrailPosition(line, pos))
        pos = line.indexOf(key, pos + 1);
    return pos;
}

// After bytes [start, end) of line were overwritten: a trail byte left at end
// whose lead byte was overwritten becomes a blank.
void mendBoundary(QByteArray &line, const QByteArray &before, qsizetype end)
{
    if (end > 0 && end < line.size() && cp949::isTrailPosition(before, end))
        line[end] = ' ';
}

} // namespace

QPair<QByteArray, QByteArray> templateField(const QString &key, const QString &value)
{
    return {cp949::encode(key), cp949::encode(value)};
}

QString templatePath(const QString &reportName)
{
    const QString name = reportName.contains(QLatin1Char('.')) ? reportName
                                                               : reportName + QStringLiteral(".TXT");
    return gw::FindPath(dataFolder(), QStringLiteral("sys/") + name);
}

bool LoadPrintTemplate(const QString &path, QList<QByteArray> &lines, int lastIndex)
{
    QString actual = path;
    if (!QFileInfo::exists(actual)) {
        // Names inside the data folder are looked up without regard to case.
        const QString absolute = QFileInfo(path).absoluteFilePath();
        actual = gw::FindPath(QStringLiteral("/"), absolute);
    }
    if (!QFileInfo::exists(actual)) {
        gw::ShowInfoMessage(QStringLiteral("출력양식이 존재하지않습니다: ") + path
                        + QStringLiteral("\r\r홈페이지를 방문해서 출력양식을 다운받으십시오.")
                        + QStringLiteral("\r출력양식을 설치해야만 인쇄작업이 가능합니다.\r"));
        return false;
    }
    QFile file(actual);
    if (!file.open(QIODevice::ReadOnly))
        throw PrintError(QStringLiteral("출력양식을 읽을 수 없습니다: ") + path);

    lines.clear();
    for (int i = 0; i <= lastIndex; ++i) {
        QByteArray line;
        if (!file.atEnd()) {
            line = file.readLine();
            if (line.endsWith('\n'))
                line.chop(1);
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.size() > kMaxLineBytes)
                line = cp949::cutBytes(line, kMaxLineBytes);
        }
        lines.append(line);
    }

    // ".FCUT" is a marker without meaning for printing: it is removed from
    // its line. No text is added to other lines (an added "#FCUT" would be
    // taken for font mark-up).
    if (lastIndex >= 4) {
        for (int i = 0; i <= lastIndex - 4; ++i)
            lines[i].replace(".FCUT", "");
    }
    return true;
}

void FillTemplateFields(const QByteArray &line, const TemplateFields &pairs,
                        QByteArray &result, bool blank)
{
    result = line;
    for (const auto &pair : pairs) {
        const QByteArray key = asciiUpper(pair.first);
        if (key.isEmpty())
            continue;
        const QByteArray &value = pair.second;
        qsizetype from = 0;
        while (true) {
            const qsizetype at = findKey(result, key, from);
            if (at < 0)
                break;
            const QByteArray before = result;
            if (isMarkupLine(result)) {
                // Mark-up line: overwrite the first occurrence only, within
                // the line's length, never past a character boundary.
                QByteArray text = blank ? QByteArray(value.size(), ' ') : value;
                text = cp949::cutBytes(text, result.size() - at);
                result.replace(at, text.size(), text);
                mendBoundary(result, before, at + text.size());
                break;
            }
            QByteArray text = value;
            if (text.size() < key.size())
                text.append(QByteArray(key.size() - text.size(), ' '));
            if (at + text.size() > result.size())
                result.append(QByteArray(at + text.size() - result.size(), ' '));
            if (blank) {
                // Only the key itself turns into blanks.
                result.replace(at, key.size(), QByteArray(key.size(), ' '));
            } else {
                result.replace(at, text.size(), text);
                mendBoundary(result, before, at + text.size());
            }
            from = at + text.size();
        }
    }
}

QByteArray fillTemplateLine(const QByteArray &line, const TemplateFields &pairs, bool blank)
{
    QByteArray result;
    FillTemplateFields(line, pairs, result, blank);
    return result;
}

} // namespace printing
