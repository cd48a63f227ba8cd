#pragma once
// ScopeDialog: the skeleton of the multi-condition dialogs. "BitBtnOK"
// (also F12 on key release) and "BitBtnCancel" (Esc), the progress bar
// "ProgressBar1", a memory of the ticks and texts in the program folder's
// LOG/GWTYPE.INI (or the file named at construction) under the dialog's objectName (check boxes as "Y"/"N"),
// and the stamping loop: every record of the target meeting a condition
// gets the key in the stamp field, in bounded batches under one table lock
// each (records one by one, each under its own lock, when another holder
// keeps a record locked), with the progress bar moving and window messages
// running between batches. A second OK
// while the loop runs is ignored. MatchCount counts the records stamped.
// A stamping stopped part-way (a record lock that cannot be had) still
// closes the dialog with OK, after a message saying how many records were
// stamped before the stop: the caller then shows them as the selection
// they are, instead of leaving them marked behind the user's back.
//
// Each opening (see Dialog) loads the remembered ticks and texts; a restore
// from minimised keeps what the user ticked and typed.
//
// A dialog supplies accepted(): build the condition from its ticks (the
// engine's condition builder; typed values only as data) and stamp.

#include "engine/condition.h"
#include "foundation/dialog.h"
#include "foundation/key_preview.h"

#include <functional>

class QCheckBox;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace gw {

class DataTable;

class ScopeDialog : public Dialog, public KeyPreview {
    Q_OBJECT
public:
    // iniName: the settings file of the program folder's LOG.
    ScopeDialog(const QString &name, const QString &caption, QWidget *parent = nullptr,
                const QString &iniName = QStringLiteral("GWTYPE.INI"));

    int MatchCount = 0;

    // Stamps every record of target meeting condition (empty: every
    // record): natural order, the filter set, each record written through
    // Table::editRecord; the filter is cleared afterwards. A record lock
    // that cannot be had ends the loop with a UserError carrying the
    // engine's message and the count stamped so far (those records keep the
    // key, MatchCount counts them); the dialog then closes with OK. Records
    // stamped by another list still at work are stamped only after the user
    // says yes to one question naming how many there are.
    void stampMatches(DataTable &target, const gwdb::Condition &condition,
                      const QByteArray &stampField, const QString &key);

    QProgressBar *progressBar() const { return m_progress; }

protected:
    // OK: build and stamp. False keeps the dialog open (a refused input).
    virtual bool accepted() = 0;

    // Memory. A check box is stored as "Y"/"N"; a value through its getter
    // and setter, default def when missing.
    void rememberCheck(QCheckBox *box, const QString &key);
    void rememberValue(const QString &key, const QString &def, std::function<QString()> get,
                       std::function<void(const QString &)> set);
    void loadMemory();
    void saveMemory();

    // The area the dialog puts its conditions in (above the buttons).
    QVBoxLayout *body() const { return m_body; }

    // Loads the memory; a dialog's override calls this first.
    void firstShow() override;
    void done(int result) override;
    bool previewKeyRelease(QKeyEvent *event) override;

private:
    struct Memory {
        QString key;
        QString def;
        std::function<QString()> get;
        std::function<void(const QString &)> set;
    };
    void okClicked();
    QString iniPath() const;

    QList<Memory> m_memory;
    QVBoxLayout *m_body;
    QProgressBar *m_progress;
    QPushButton *m_ok;
    bool m_running = false;
    bool m_stopped = false;   // the stamping stopped part-way
    QString m_iniName;
};

} // namespace gw
