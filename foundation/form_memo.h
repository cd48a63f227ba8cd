#pragma once
// " 메 모 장": a larger editor for the memo field of the caller's current
// record. OK (or F12) writes the text, without trailing blanks and line
// breaks, into the record under its lock; Esc inside the editor cancels.
//
// Other workstations: the notes are read from the file when the editor
// opens (not as the caller's cursor last read them). OK writes nothing when
// the text is as it was read. Otherwise it checks under the record lock
// that the record is still there (not deleted, the same key) and that its
// notes are still the ones read: notes another workstation changed
// meanwhile are not overwritten; the user is asked whether to see them
// (yes: the editor shows the stored notes, the typed text dropped; no: the
// typed text stays, and the next OK writes it over them knowingly). A
// record gone meanwhile refuses the save with its message; the editor
// stays open.

#include "data/guarded_edit.h"
#include "foundation/dialog.h"
#include "foundation/key_preview.h"

class QPlainTextEdit;
class QPushButton;

namespace gw {

class DataTable;

class TFormMemo : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    explicit TFormMemo(QWidget *parent = nullptr);
    ~TFormMemo() override;

    // Set by the caller before showing.
    DataTable *MemoTable = nullptr;   // its cursor stands on the record
    QString MemoFieldName;
    QWidget *SourceMemo = nullptr;    // width and font size are copied
    int MemoWidth = 0;
    QString KeyFieldName;             // the record's key field (empty: none)

protected:
    // Loads the record's memo once per opening: a restore from minimised
    // keeps what was typed.
    void firstShow() override;
    bool previewKeyPress(QKeyEvent *event) override;
    void done(int result) override;

private:
    // Reads the record's notes from the file into the editor and notes
    // them as what the edit began from.
    void loadStored();
    void save();

    QPlainTextEdit *m_memo;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    // What the edit began from: the record and its notes as read.
    GuardedEdit m_guard;
    bool m_recordGone = false;   // the record shown was deleted before the editor read it
    QString m_shownText;
};

} // namespace gw
