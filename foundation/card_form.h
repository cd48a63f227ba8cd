#pragma once
// CardForm: the base of the card forms, the customer forms of both editions
// and the staff form. One record of a card table (GWM.DBF, GWN.DBF; the key
// field GWM05 right-aligned in 10) shown as a card of entry fields:
//
// - the controls by name, laid out from tables of fields (blocks of label,
//   field and entry aid, each field as wide as its bytes), the top row
//   (mode, sort order, navigator, counter, reminder) and the command rows;
// - browsing: navigator, PgUp / PgDn, the counter "position / records";
// - the save skeleton: the key question, the DM target, the append with a
//   free key under the append lock or the edit under the record lock (into
//   the record the edit began from, refused when another workstation
//   changed or deleted it meanwhile), the event-log row, the beep; the form
//   supplies writeFields;
// - the key field's exit (a key that is taken shows that record), the
//   duplicate warnings' cursor handling, the phone fields' selection;
// - the commands SMS (caller-ID pop-up held while the dialog is open),
//   card print, memo, picture and the points counter, and the entry aids
//   (code-table picker, calendar, postal lookup).
//
// The differences of the forms stand in CardRules (data) and in a few
// hooks (writeFields, printCard, dmTarget, beforeWrite, afterWrite).

#include "data/table_framework.h"
#include "foundation/entry_values.h"
#include "foundation/record_form.h"

#include <QHash>

#include <functional>
#include <span>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;
class TxEdit;

namespace gwdb {
class Condition;
class Cursor;
class Table;
} // namespace gwdb

namespace gw {

struct CardRules {
    QString tableCode;        // event-log table code: "GWM", "GWN"
    QString tableMissing;     // the table is not open
    QString recordMissing;    // no current record
    QString keyQuestion;      // a blank or taken key on save
    QString picturePrefix;    // picture key: prefix + trimmed key
    QString smsReplyNumber;   // preset reply number of the SMS dialog
    QString printRight;       // right the card print asks (empty: none)
    QString notesPlaceholder; // the memo box's text of an empty GWM88
    // The event log takes the key stored (true) or the key edit's text.
    bool logStoredKey = false;
    // What a new entry's text fields start with.
    QString blankEntry = QStringLiteral(" ");
    // The phone fields whose Enter warns of a duplicate (empty: every field
    // with the phone mask).
    QStringList checkedPhones;
    // Fields whose Enter opens their picker button while they are blank.
    QList<QPair<QString, QString>> pickOnEnter;
    // The reminder label shown while adding or changing.
    QString warnLabel = QStringLiteral("LabelWarn");
    // Focus jumps while adding or changing: Enter in the first field goes
    // on at the second; so does a Tab out of the first field (the fields
    // after it in the focus order are then reached backwards or by the
    // mouse).
    QList<QPair<QString, QString>> enterJumps;
    QList<QPair<QString, QString>> tabJumps;
    // The fields of the postal lookup of the home and the office address
    // (a blank name: the card has no such field). Enter in address 1, or in
    // a zip that is not blank, looks the address up (addressEntered); a
    // found address is split into the zip, address 1 and address 2.
    struct AddressFields {
        QString zip;
        QString address1;
        QString address2;
    };
    AddressFields homeAddress;
    AddressFields officeAddress;
};

class CardForm : public RecordForm {
    Q_OBJECT
public:
    CardForm(const QString &positionName, CardRules rules, QWidget *parent = nullptr);

    // The tables a form's layout is made from.
    struct FieldDef {
        const char *name;
        const char *label;
        const char *mask;   // TextFormat, or empty
        int max;            // MaxLength in bytes, 0 none
        int block;          // 0 person, 1 addresses, 2 texts
        bool korean;        // Korean input mode
    };
    struct AidDef {
        const char *name;     // button; empty: a note label
        const char *caption;
        const char *field;    // the field it stands beside
    };
    struct CommandDef {
        const char *name;
        const char *caption;
        const char *hint;
        bool browse;          // enabled while browsing (else while editing)
    };

    bool tablesOpen() const { return m_card.isOpen(); }
    // Moves the browsing cursor to a record and shows it (while browsing).
    void goRecord(quint32 recno);
    // The current record into the card, and a new entry's blank card (the
    // forms' own routines; the record-form hooks run them).
    virtual void ShowRecord() = 0;
    virtual void ClearForNewRecord() = 0;

    // Appends a record of a card table in one step under the append lock:
    // a blank or taken key is replaced by the next free one (key tells
    // which was stored), fill writes the fields and the record is posted
    // and released. A failed write leaves no record under a key.
    static quint32 AppendKeyed(DataTable &table, QString &key, const std::function<void(gwdb::Table &)> &fill);
    // The next free key (right-aligned in 10) and whether a key is taken
    // (a blank key never is).
    static QString NextKey(DataTable &table);
    static bool KeyTaken(DataTable &table, const QString &key);

protected:
    // --- controls by name
    TxEdit *edit(const char *name) const;
    TxEdit *edit(const QString &name) const;
    QCheckBox *check(const char *name) const;
    QWidget *control(const char *name) const { return m_controls.value(QLatin1String(name)); }
    QWidget *keep(QWidget *w);

    // --- layout
    // Mode caption, sort order (when given), navigator, counter, stretch and
    // the reminder shown while entering (CardRules::warnLabel).
    QHBoxLayout *buildTopRow(QComboBox *sort);
    // The entry panel PanelMain: three blocks of fields in focus order, the
    // key field xEdit05 first, the e-mail's two halves on one row, the sex
    // drop-down after the name, the DM boxes beside the zips, the aids
    // beside their fields and the memo box Memo88 below the third block.
    void buildBlocks(QVBoxLayout *main, std::span<const FieldDef> fields, std::span<const AidDef> aids);
    // Called after each field was placed (extra rows of a form).
    virtual void fieldPlaced(const QString &name) { Q_UNUSED(name); }
    // The label of a field (a form may name it for relabelling).
    virtual QLabel *fieldLabel(const QString &name, const QString &caption, QWidget *parent);
    void placeRow(int block, QWidget *label, QWidget *w, QWidget *aid = nullptr);
    TxEdit *makeEdit(const FieldDef &def, QWidget *parent);
    QPushButton *makeAid(const char *name, const QString &caption, QWidget *parent);
    void fitWidth(QWidget *w, int bytes) const;
    // Command buttons, perRow to a row; their clicks are connected by the
    // form.
    void buildCommandRows(QVBoxLayout *main, std::span<const CommandDef> commands, int perRow);
    void connectClick(const char *name, std::function<void()> f);
    // The key field: yellow, read-only except while adding, no tab stop.
    TxEdit *makeKeyField(QWidget *parent);

    QGridLayout *m_grids[3] = {};
    int m_rows[3] = {0, 0, 0};
    QWidget *m_panel = nullptr;

    // --- modes and keys
    // Entry panel, colours, buttons and the reminder of a mode; the key
    // field editable only while adding.
    void applyMode(Mode mode) override;
    // Showing a record while changing it notes what the card shows of it.
    void displayRecord() override;
    void prepareNewEntry() override { ClearForNewRecord(); }
    // Changing: the focus on the date with its text selected.
    void beginEdit() override;
    // The browsing cursor's record, keyed by GWM05.
    EditedRecord editedRecord() override;
    // The fields that follow from others (phone keys, search texts, lunar
    // keys, the DM zip): never compared; the save computes them from the
    // card and keeps them as stored when none of their sources changed.
    QStringList derivedFields() const override;
    // A new entry: every field blank, the memo empty, the next free key,
    // today's date, the mobile "01", the DM boxes from the workstation's last
    // choice; the key editable and the focus on the date.
    void clearCard();
    virtual void setDmTarget(int target);
    // Phones select past their lead on entry; leaving the third anniversary
    // forwards goes on at home address 1.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Enter while adding or changing: the duplicate warnings (adding only),
    // the pickers of blank fields, the postal lookups and the focus jumps.
    bool previewKeyPress(QKeyEvent *event) override;
    virtual void checkMemberNumber() {}
    virtual void checkNamesake() {}
    virtual void checkPhone(TxEdit *phone) { Q_UNUSED(phone); }
    // Enter in an address 1 (byZip false) or a zip field that is not blank.
    virtual void addressEntered(bool home, bool byZip) { postLookup(home, byZip); }

    // --- showing
    // The current record's values as the card shows them; empty texts (and
    // zero, false) when there is no current record.
    class CardValues {
    public:
        explicit CardValues(const gwdb::Cursor *cursor) : m_cursor(cursor) {}
        bool has() const { return m_cursor != nullptr; }
        QString stored(const char *field) const;    // as stored
        QString trimmed(const char *field) const;   // trailing blanks removed
        QString memo(const char *field) const;      // trailing blanks removed
        qint64 integer(const char *field) const;
        bool logical(const char *field) const;

    private:
        const gwdb::Cursor *m_cursor;
    };
    // Starts showing the current record: its key into m_currentCode and the
    // key field, its date GWM07 into xEdit07; returns its values.
    CardValues beginShowRecord();
    // The value into a field; a field that still shows, untouched, what this
    // call last put there is left as it is.
    void setText(const char *name, const QString &text);
    // The notes into the memo box (its placeholder when empty) and the DM
    // target GWM39 ("1" office, "2" home, "3" both).
    void showNotesAndDm(const CardValues &values);
    // The commands every card form has, connected to their buttons.
    void connectCardCommands();

    // --- browsing
    void moveRecord(int delta) override;
    void navigate(int button);
    void afterMove();
    void updateCounter();

    // --- saving
    // Writes the fields of the record being saved (under its lock). While
    // changing a record, a field whose controls still show what they showed
    // of it (a field no control shows: always) is written back as it was
    // shown, bytes and all, never in the card's form of it: a blank count,
    // a drop-down value not in its list, a phone in another form, a text
    // with leading blanks stay as another program stored them. The fields
    // that follow from others are written as computed (the save keeps them
    // as stored when none of their sources changed). The notes (GWM88) are
    // never written by the save: the notes editor writes them.
    class CardWriter {
    public:
        CardWriter(gwdb::Table &table, const CardForm &form) : m_table(table), m_form(form) {}
        void text(const char *field, const QString &value);
        void memo(const char *field, const QString &value);
        void integer(const char *field, qint64 value);
        void logical(const char *field, bool value);
        // The field's text as the record holds it now (trailing blanks removed).
        QString current(const char *field) const;

    private:
        // The field's index; -1 when it was written as shown.
        int unlessAsShown(const char *field) const { return m_form.unlessAsShown(m_table, QString::fromLatin1(field)); }
        gwdb::Table &m_table;
        const CardForm &m_form;
    };
    // A field's text as typed, and without its leading blanks.
    QString typed(const char *name) const;
    QString typedLeft(const char *name) const;
    // A stored phone for a message: "-"-ended text (an empty masked phone)
    // shows as nothing.
    static QString shownPhone(const QString &phone);
    // The next free key of the table (its error when the table is closed).
    QString nextFreeKey();
    bool writeEntry(bool continuing) override;
    void writeRecord();
    virtual void writeFields(gwdb::Table &t) = 0;
    // Before anything is written (checks that refuse the save throw).
    virtual void beforeWrite() {}
    // After the record and its log row are written.
    virtual void afterWrite(const QString &key) { Q_UNUSED(key); }
    // The DM target 0-3 of the entry: office box 1, home box 2, both 3.
    virtual int dmTarget() const;
    void appendEvent(const QString &job, const QString &before);
    // Leaving the key field while adding: the key trimmed and right-aligned
    // in 10; a key that is taken shows its record instead of the entry
    // (not when F12 completes the field: the save's question then asks).
    void keyFieldLeft(bool forSave);

    // --- duplicate warnings (on the second cursor, which they leave as it
    // was): the first record matching the condition in natural order, or
    // the number of records matching it.
    bool findFirst(const gwdb::Condition &condition, const std::function<void(const gwdb::Cursor &)> &found);
    qint64 countMatching(const gwdb::Condition &condition, const std::function<void(const gwdb::Cursor &)> &one);
    // The opening of a warning about the record found: the heading, a blank
    // line, its key and its member number (left-trimmed unless asked for
    // as stored), each on its line.
    static QString foundOpening(const QString &heading, const gwdb::Cursor &found, bool memberAsStored = false);
    // The found record's address (1 and 2, trimmed, a blank between) and
    // phone field: the office's when its DM target is "1", else the home's.
    static QString foundAddress(const gwdb::Cursor &found);
    static const char *foundPhoneField(const gwdb::Cursor &found, bool second = false);
    static QString foundText(const gwdb::Cursor &found, const char *field);   // trimmed
    // Entering a phone field selects past the mask's lead: the mobile from
    // its third character, the others from the fifth.
    void selectPhoneOnEntry(QObject *watched);

    // --- commands
    // The current record's key as stored into m_currentCode; false (with
    // the message) when there is none.
    bool needRecord();
    void smsCommand();
    void printCommand();
    virtual void printCard() = 0;
    void memoEditCommand();
    void pictureCommand();
    virtual void openPicture(const QString &key, const QString &title);
    // The points counter GWM56 of the record being changed (not while
    // adding: the cursor's record is another one), stored at once.
    void pointsCommand(int delta);
    virtual void showPoints(qint64 value);
    void pickInto(const QString &key, TxEdit *target);
    void pickDate(TxEdit *target);
    void postLookup(bool home, bool byZip);

    const CardRules m_rules;
    DataTable m_card;    // the browsing cursor
    DataTable m_scope;   // the second cursor for look-ups
    DataTable m_event;   // QNEVENT.DBF
    QString m_currentCode;

    QHash<QString, QWidget *> m_controls;
    QComboBox *m_sex = nullptr;
    QPlainTextEdit *m_memo = nullptr;
    // What setText last put into a field: the value, the text shown and the
    // cursor position it left.
    struct ShownText {
        QString value;
        QString display;
        int cursor = 0;
    };
    QHash<const TxEdit *, ShownText> m_shownTexts;
    // The controls that show a field (an empty list for a field the card
    // carries unseen: written as shown).
    std::optional<QList<const QWidget *>> controlsOf(const QString &field) const override;
    // After the merge: a field that follows from others whose sources are
    // all as stored is kept as stored.
    void keepUnchangedDerived(gwdb::Table &t, const QByteArray &stored) const;
    QList<QWidget *> m_entryControls;
    QList<QWidget *> m_browseButtons;
    QList<QWidget *> m_editButtons;
};

} // namespace gw
