// The record an edit of the documents windows changes (F3), which their
// saves check under the record lock against other workstations' changes.

#include "documents/gwd_list.h"
#include "documents/gwd_main.h"

#include "engine/cursor.h"

#include <QHash>

namespace gw {

RecordForm::EditedRecord TFormDocMain::editedRecord()
{
    if (!m_opened)
        return {};
    gwdb::Cursor &c = m_gwd.cursor();
    return {&c, c.eof() ? 0 : c.recno(), "GWD01"};
}

RecordForm::EditedRecord TFormGWDocList::editedRecord()
{
    if (!m_opened || m_model->rowCount() == 0)
        return {};
    gwdb::Cursor &c = m_main.cursor();
    return {&c, c.eof() ? 0 : c.recno()};
}

// A line's supply amount and VAT follow from its price, quantity and rate:
// never compared with another workstation's, worked out again by the save.
QStringList TFormGWDocList::derivedFields() const
{
    return {QStringLiteral("LST17"), QStringLiteral("LST19")};
}

namespace {

// Fields shown each by the edit of the same number.
QHash<QString, QStringList> shownByEdits(const char *prefix, std::initializer_list<const char *> numbers)
{
    QHash<QString, QStringList> m;
    for (const char *n : numbers)
        m.insert(QLatin1String(prefix) + QLatin1String(n), {QStringLiteral("xEdit") + QLatin1String(n)});
    return m;
}

} // namespace

std::optional<QList<const QWidget *>> TFormDocMain::controlsOf(const QString &field) const
{
    static const QHash<QString, QStringList> shownBy = [] {
        QHash<QString, QStringList> m =
            shownByEdits("GWD", {"01", "03", "04", "05", "06", "07", "08", "09", "10", "12"});
        m.insert(QStringLiteral("GWD88"), {QStringLiteral("Memo88")});
        return m;
    }();
    return controlsNamed(shownBy, field);
}

// The amounts that follow from others are never written as shown.
std::optional<QList<const QWidget *>> TFormGWDocList::controlsOf(const QString &field) const
{
    static const QHash<QString, QStringList> shownBy =
        shownByEdits("LST", {"02", "10", "11", "12", "13", "14", "15", "16", "18"});
    return controlsNamed(shownBy, field);
}

} // namespace gw
