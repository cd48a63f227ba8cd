// Saving a listing, and the entry points the caller-ID windows and the
// overview call.

#include "listings/gwu_main.h"

#include "core/action.h"
#include "core/clock.h"
#include "core/cp949.h"
#include "core/gw_error.h"
#include "core/number_routines.h"
#include "core/text_routines.h"
#include "listings/gwu_rules.h"
#include "foundation/cursor_grid_model.h"
#include "foundation/txedit.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>

namespace gw {

namespace {

// The digits of a phone, its display form and its CID keys.
struct ListingPhone {
    QString formatted;
    QString digits;
    QString tail;
    explicit ListingPhone(const QString &typed)
    {
        // The digits come first because the display form and the tail key are both derived from
        // them. Typed as "010-1234-5678", the number becomes "01012345678" before it is formatted.
        digits = KeepDigits(typed);
        formatted = FormatPhoneNumber(digits);
        MakePhoneTailKey(digits, tail);
    }
    // Separators left by the mask do not count: a text without a digit is no phone.
    bool stored() const { return !digits.isEmpty(); }
};

// Keeps an unfilled date from being stored as the mask's bare punctuation. Any other text is
// passed on unchanged.
QString dateOrEmpty(const QString &text)
{
    return IsBlankDate(text) ? QString() : text;
}

} // namespace

// Names the record being edited by cursor, record number and key field. With the table closed the
// result is empty; otherwise its cursor pointer points into m_gwu.
RecordForm::EditedRecord TFormGWUMain::editedRecord()
{
    if (!m_gwu.isOpen())
        return {};
    return {&m_gwu.cursor(), m_recno, "GWU01"};
}

// Failure is reported by the exceptions of SaveRecord, so true means that the save ran to its end.
bool TFormGWUMain::writeEntry(bool)
{
    SaveRecord();
    return true;
}

// Tells which widgets show a field, so that a value can be compared with what its controls showed
// at first.
std::optional<QList<const QWidget *>> TFormGWUMain::controlsOf(const QString &field) const
{
    // The phone keys follow their phone.
    static const QHash<QString, QStringList> shownBy = [] {
        QHash<QString, QStringList> m;
        for (const char *n : {"10", "80", "11", "20", "40", "41"})
            m.insert(QStringLiteral("GWU") + QLatin1String(n), {QStringLiteral("xEdit") + QLatin1String(n)});
        for (const char *n : {"81", "30", "31"})
            m.insert(QStringLiteral("GWU") + QLatin1String(n), {QStringLiteral("ComboBox") + QLatin1String(n)});
        // The prefix matters as well as the number: GWU12 is the memo Memo12, while GWM12 is the
        // mobile in xEdit12.
        for (const char *n : {"12", "13"})
            m.insert(QStringLiteral("GWU") + QLatin1String(n), {QStringLiteral("Memo") + QLatin1String(n)});
        // One phone control feeds three fields: "34B" maps GWM34B, CID34B and CID34BN to xEdit34B.
        // Formatted number and keys are thus kept or rewritten together.
        for (const char *n : {"12", "34", "34B"}) {
            const QStringList phone = {QStringLiteral("xEdit") + QLatin1String(n)};
            m.insert(QStringLiteral("GWM") + QLatin1String(n), phone);
            m.insert(QStringLiteral("CID") + QLatin1String(n), phone);
            m.insert(QStringLiteral("CID") + QLatin1String(n) + QLatin1Char('N'), phone);
        }
        return m;
    }();
    return controlsNamed(shownBy, field);
}

// Fills the record for both a new listing and a change. It sets neither the key GWU01 nor the
// status GWU90.
void TFormGWUMain::writeFields(gwdb::Table &t)
{
    // A value whose controls still show what they showed is written as shown.
    auto text = [&](const char *f, const QString &v) {
        // A negative index means the field is to be left alone; 0 is a valid field.
        if (const int i = unlessAsShown(t, QString::fromLatin1(f)); i >= 0)
            t.setText(i, cp949::encode(v));
    };
    auto memoField = [&](const char *f, const QString &v) {
        if (const int i = unlessAsShown(t, QString::fromLatin1(f)); i >= 0)
            t.setMemo(i, cp949::encode(v));
    };
    const ListingPhone p12(edit("xEdit12")->Text());
    const ListingPhone p34(edit("xEdit34")->Text());
    const ListingPhone p34b(edit("xEdit34B")->Text());

    text("GWU10", edit("xEdit10")->Text());
    text("GWU80", edit("xEdit80")->Text().trimmed());
    text("GWU81", combo("ComboBox81")->currentText().trimmed());
    text("GWU11", edit("xEdit11")->Text().trimmed());
    memoField("GWU12", memo("Memo12")->toPlainText().trimmed());
    // Unlike the unit text, the price text gets thousands separators when saved, so it can come
    // back looking different from what was typed.
    memoField("GWU13", InsertThousandsSeparators(memo("Memo13")->toPlainText().trimmed()));
    text("GWU20", edit("xEdit20")->Text().trimmed());
    text("GWU40", dateOrEmpty(edit("xEdit40")->Text()));
    text("GWU41", dateOrEmpty(edit("xEdit41")->Text()));
    text("GWU30", combo("ComboBox30")->currentText().trimmed());
    text("GWU31", combo("ComboBox31")->currentText().trimmed());
    text("GWM12", p12.formatted);
    const std::pair<const char *, const ListingPhone *> keys[] = {
        {"CID12", &p12}, {"CID34", &p34}, {"CID34B", &p34b}};
    // Empty keys are written too, so removing a phone also clears the keys by which it was found.
    // The key name is the field plus N, as in CID34 and CID34N.
    for (const auto &[field, phone] : keys) {
        text(field, phone->digits);
        text((QByteArray(field) + 'N').constData(), phone->tail);
    }
    text("GWM34", p34.stored() ? p34.formatted : QString());
    text("GWM34B", p34b.stored() ? p34b.formatted : QString());
}

// Writes first and touches the form only afterwards. An exception from the write leaves the mode
// and the typed values as they were, so the user can go on editing.
void TFormGWUMain::SaveRecord()
{
    if (!m_gwu.isOpen())
        throw UserError(QStringLiteral("매물 자료(GWU.DBF)가 열려 있지 않습니다. 확인 요망"));
    gwdb::Table &t = m_gwu.table();
    // A copy, because a new listing gets its number only from AppendListing, and the number is
    // needed again once the list has been reloaded.
    quint32 recno = m_recno;
    if (isAdding()) {
        recno = AppendListing(m_gwu, currentDateTime(), [this](gwdb::Table &table) { writeFields(table); });
    } else {
        if (!recno)
            throw UserError(QStringLiteral("매물 자료가 존재하지 않습니다. 확인 요망"));
        try {
            guardedWrite(t, [&] {
                writeFields(t);
            });
        } catch (const RecordGoneElsewhere &gone) {
            // Turns the low-level reason into a message for the user.
            throw UserError(ListingGoneMessage(gone.reason()));
        }
    }
    // The area code of the next new listing: the second phone wins.
    for (const char *name : {"xEdit34", "xEdit34B"}) {
        const ListingPhone p(edit(name)->Text());
        if (p.stored())
            AreaCode = p.formatted.left(3);
    }
    QApplication::beep();
    // The mode changes before the reload, so the row changes that follow take place while
    // browsing.
    setMode(Mode::Browse);
    m_model->reload();
    // The saved listing is shown on its row. A list that no longer holds it
    // (another workstation changed its status meanwhile) gives way to every
    // listing.
    if (!shownIndexOf(recno).isValid())
        showAll();
    selectRecNo(recno);
    startClock();
    OpenedForCaller = false;
}

// --- entry points -------------------------------------------------------------------

bool TFormGWUMain::bringUpListingForCaller(const QString &listingKey, const QString &callerNumber,
                                        const QString &clientName, bool hasClient)
{
    show();
    raise();
    activateWindow();
    return OpenListingForCaller(listingKey, callerNumber, clientName, hasClient);
}

void TFormGWUMain::bringUpListing(const QString &listingKey)
{
    show();
    raise();
    activateWindow();
    ShowListing(listingKey);
}

// Returns whether an entry was started. An empty key begins a new listing with the caller's
// number; any other key opens that listing for change.
bool TFormGWUMain::OpenListingForCaller(const QString &listingKey, const QString &callerNumber,
                                        const QString &clientName, bool hasClient)
{
    bool started = false;
    RunAction([&] {
        // Opening another listing now would replace values that have not been saved.
        if (isEditing())
            throw UserError(QStringLiteral("매물자료를 입력(수정) 중입니다. 저장 또는 취소한 후 다시 하세요"));
        if (listingKey.trimmed().isEmpty()) {
            // A new listing: nothing starts without the right to add.
            if (!checkRight(addRight()))
                return;
            stopClock();
            OpenedForCaller = true;
            setMode(Mode::Add);
            // Has to come before the caller's values, which would otherwise be overwritten by the
            // presets of a new entry.
            prepareNewEntry();
            const QString number = callerNumber.trimmed();
            if (!number.isEmpty()) {
                const QString formatted = FormatPhoneNumber(KeepDigits(number));
                // A known client comes first, whatever the number: "01012345678" then goes to
                // xEdit34 with tag and name. Without a client the same number goes to the mobile,
                // and "0311234567" to xEdit34. With no number at all, the client name is not
                // filled in either.
                if (hasClient) {
                    edit("xEdit34")->SetText(formatted);
                    combo("ComboBox30")->setEditText(QStringLiteral("(거래처)"));
                    edit("xEdit20")->SetText(clientName);
                } else if (number.startsWith(QLatin1String("01"))) {
                    edit("xEdit12")->SetText(formatted);
                } else {
                    edit("xEdit34")->SetText(formatted);
                }
            }
            edit("xEdit11")->setFocus();
            edit("xEdit11")->selectAll();
            started = true;
            return;
        }
        stopClock();
        OpenedForCaller = true;
        // Narrows the list to the one key, so that changeClick finds the wanted listing as the
        // current row.
        setList(QStringLiteral("매물자료"), QByteArrayLiteral("GWU01"),
                gwdb::Condition::compare("GWU01", gwdb::CompareOp::Equal, cp949::encode(listingKey.trimmed())));
        selectRecNo(0);
        changeClick();
        // changeClick returns nothing that is used here, so the mode shows whether editing began.
        // If it did not, the clock stopped above is started again.
        started = isEditing();
        if (isBrowsing())
            startClock();
    });
    return started;
}

// Only shows the listing and starts no entry, hence the cleared caller flag. The clock stands
// still during the search and runs again after it.
void TFormGWUMain::ShowListing(const QString &listingKey)
{
    RunAction([&] {
        if (isEditing())
            throw UserError(QStringLiteral("매물자료를 입력(수정) 중입니다. 저장 또는 취소한 후 다시 하세요"));
        stopClock();
        OpenedForCaller = false;
        seekInList(listingKey, QStringLiteral("검색자료"));
        startClock();
    });
}

} // namespace gw
