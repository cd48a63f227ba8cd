#pragma once
// A small editor for a print template: the print dialog's F8 opens the
// report's template in it. It reads and writes the file as CP949 with CR LF
// line ends, and refuses to save text that CP949 cannot hold.
//
// It is a window of its own that outlives the print dialog and the window
// that opened that dialog, but it stands above that window (its transient,
// so also above a window that stays on top, and usable while a modal list
// that opened the print is still open).

#include <QPointer>
#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace printing {

class TemplateEditor : public QWidget {
    Q_OBJECT
public:
    // opener: the window the editor stands above (null: none).
    explicit TemplateEditor(const QString &path, QWidget *opener = nullptr);

    QString path() const { return m_path; }
    // Writes the text back; false (after a message) when it cannot.
    bool save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QPointer<QWidget> m_opener;
    QString m_path;
    QPlainTextEdit *m_memo;
};

} // namespace printing
