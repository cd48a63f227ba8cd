#pragma once
// TFormPrtBoard: the preview window "미리보기". It reads the preview file
// REPORT.BAK and shows one page at a time as plain text; the scroll bar and
// the arrow buttons page through it, three buttons change the text size.
// Lines stand apart by the ink height of the font's Hangul, which reaches
// past the font's line spacing.

#include "foundation/key_preview.h"

#include <QByteArray>
#include <QDialog>
#include <QList>

class QLabel;
class QTextEdit;
class QScrollBar;
class QToolButton;

namespace printing {

class TFormPrtBoard : public QDialog, public gw::KeyPreview {
    Q_OBJECT
public:
    explicit TFormPrtBoard(QWidget *parent = nullptr);

    int PageCount = 0;

    // Opens the preview file (done when first shown). Throws PrintError when
    // it is missing or unreadable.
    void openPreview(const QString &path);
    void ShowPage(int page);
    int currentPage() const { return m_page; }

protected:
    void showEvent(QShowEvent *event) override;
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    void setMemoFontSize(int points);
    void spaceLines();

    bool m_opened = false;
    int m_page = 0;
    QList<QByteArray> m_records;
    QTextEdit *m_memo;
    QScrollBar *m_scroll;
    QLabel *m_indicator;
};

} // namespace printing
