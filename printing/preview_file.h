#pragma once
// The preview file REPORT.BAK: fixed 256-byte records, one per printed line.
// Byte 0 holds the text length n (0..255), bytes 1..n the CP949 text, the
// rest is zero. The markers ".TopPage", ".NewPage" and ".EndPage" (matched
// after trimming blanks) separate the pages.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace printing {

constexpr int kPreviewRecordSize = 256;
constexpr int kPreviewMaxText = 255;

// <program folder>/REPORT.BAK
QString previewFilePath();

// True for a record text that is one of the three page markers.
bool isPageMarker(const QByteArray &text);

class PreviewFileWriter {
public:
    // Creates the file anew (emptied). Throws PrintError on failure.
    void open(const QString &path);
    // One record: the text cut to 255 bytes on a character boundary.
    void append(const QByteArray &text);
    void close();
    bool isOpen() const { return m_file.isOpen(); }

private:
    QFile m_file;
};

// Every record text of the file. Throws PrintError when the file cannot
// be read.
QList<QByteArray> readPreviewRecords(const QString &path);

// The lines of page n (1-based): the non-marker records after the n-th
// marker. A page beyond the last marker is empty.
QList<QByteArray> previewPageLines(const QList<QByteArray> &records, int page);

} // namespace printing
