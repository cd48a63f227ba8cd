#pragma once
// A small editor for a print template: the print dialog's F8 opens the
// report's template in it. It reads and writes the file as CP949 with CR LF
// line ends, and refuses to save text that CP949 cannot hold.

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace printing {

class TemplateEditor : public QWidget {
    Q_OBJECT
public:
    explicit TemplateEditor(const QString &path, QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // Writes the text back; false (after a message) when it cannot.
    bool save();

private:
    QString m_path;
    QPlainTextEdit *m_memo;
};

} // namespace printing
