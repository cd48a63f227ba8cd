/*
 * Stores the preview on disk as fixed-size records and splits it back into pages. A writer is
 * opened, given one append per line or marker, then closed. Later readPreviewRecords loads the
 * texts and previewPageLines picks one page by counting markers.
 */
#include "printing/preview_file.h"

#include "core/cp949.h"
#include "printing/print_host.h"

namespace printing {

QString previewFilePath()
{
    return programFolder() + QStringLiteral("/REPORT.BAK");
}

bool isPageMarker(const QByteArray &text)
{
    const QByteArray t = text.trimmed();
    return t == ".TopPage" || t == ".NewPage" || t == ".EndPage";
}

void PreviewFileWriter::open(const QString &path)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw PrintError(QStringLiteral("미리보기 화일을 만들 수 없습니다: ") + path);
}

void PreviewFileWriter::append(const QByteArray &text)
{
    const QByteArray cut = cp949::cutBytes(text, kPreviewMaxText);
    // Zero-filled at full size; the replace below swaps equal byte counts, so the record stays 256
    // bytes long.
    QByteArray record(kPreviewRecordSize, '\0');
    record[0] = char(cut.size());
    record.replace(1, cut.size(), cut);
    if (m_file.write(record) != kPreviewRecordSize)
        throw PrintError(QStringLiteral("미리보기 화일에 쓸 수 없습니다: ") + m_file.fileName());
}

void PreviewFileWriter::close()
{
    if (!m_file.isOpen())
        return;
    // Flushed separately because close() returns no result; the file is closed before the error is
    // thrown.
    const bool ok = m_file.flush();
    m_file.close();
    if (!ok)
        throw PrintError(QStringLiteral("미리보기 화일에 쓸 수 없습니다: ") + m_file.fileName());
}

QList<QByteArray> readPreviewRecords(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PrintError(QStringLiteral("미리보기 화일을 읽을 수 없습니다: ") + path);
    QList<QByteArray> records;
    while (true) {
        const QByteArray record = file.read(kPreviewRecordSize);
        if (record.size() < kPreviewRecordSize)
            break;
        // Read as unsigned: a length of 200 would turn negative where char is signed.
        const int n = static_cast<unsigned char>(record[0]);
        records.append(record.mid(1, n));
    }
    return records;
}

QList<QByteArray> previewPageLines(const QList<QByteArray> &records, int page)
{
    QList<QByteArray> lines;
    // Markers passed so far. With .TopPage, A, .NewPage, B, page 2 yields B; page 0 yields
    // whatever precedes the first marker.
    int counter = 0;
    for (const QByteArray &text : records) {
        if (counter > page)
            break;
        if (isPageMarker(text))
            ++counter;
        else if (counter == page)
            lines.append(text);
    }
    return lines;
}

} // namespace printing
