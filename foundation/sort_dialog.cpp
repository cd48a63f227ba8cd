/*
 * Shows the sort choices as radio buttons and reorders the grid the moment one is chosen; OK
 * merely closes the dialog. The button group's signals lead to applyItem, which looks up the grid
 * through m_target on each call. On opening, the grid's order is mapped back to an item and
 * checked with the group's signals blocked, so showing the dialog reorders nothing. Keys check a
 * button the same way and then click OK.
 */
#include "foundation/sort_dialog.h"

#include "core/action.h"
#include "core/settings_files.h"
#include "foundation/cursor_grid_model.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <utility>

namespace gw {

namespace {
// A sign's index is its item number: "1" gives 0, "A" gives 9, "Z" gives 34.
const QString kKeys = QStringLiteral("123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// These items carry no order, and their constructor passes a null target, so applyItem does
// nothing unless a subclass overrides it.
QList<SortItem> captionsOnly(const QStringList &captions)
{
    QList<SortItem> items;
    for (const QString &caption : captions)
        items.append({caption, {}, 0});
    return items;
}

} // namespace

SortDialog::SortDialog(const QString &name, const QString &caption, const QStringList &items,
                       QWidget *parent)
    : SortDialog(name, caption, captionsOnly(items), nullptr, parent)
{
}

SortDialog::SortDialog(const QString &name, const QString &caption, const QList<SortItem> &items,
                       CursorGridModel *const *target, QWidget *parent)
    : Dialog(parent), m_group(new QButtonGroup(this)), m_items(items), m_target(target)
{
    enableKeyPreview(this);
    setObjectName(name);
    setWindowTitle(caption);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto *box = new QGroupBox(this);
    box->setObjectName(QStringLiteral("RadioGroupSort"));
    auto *grid = new QGridLayout(box);
    const int count = int(m_items.size());
    // Rounded up, so the left column takes the odd item: five items give three rows, 0 to 2 on the
    // left, 3 and 4 on the right.
    const int rows = (count + 1) / 2;
    for (int i = 0; i < count; ++i) {
        auto *b = new QRadioButton(items[i].caption, box);
        b->setObjectName(QStringLiteral("RadioGroupSort%1").arg(i));
        m_group->addButton(b, i);
        grid->addWidget(b, i % rows, i / rows);
    }
    // A change of choice also reports the button being unchecked; only the newly checked one is
    // applied.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            RunAction([this, id] { applyItem(id); });
    });
    // A click on the item already checked toggles nothing: it is applied
    // all the same (the order may have been changed elsewhere meanwhile).
    connect(m_group, &QButtonGroup::idPressed, this, [this](int id) { m_pressedChecked = checkedItem() == id; });
    // Press comes before the toggle and click after it, so the flag is true only when the choice
    // did not change, and no click applies an order twice.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
        if (std::exchange(m_pressedChecked, false))
            RunAction([this, id] { applyItem(id); });
    });
    m_ok = new QPushButton(QStringLiteral("확인"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    m_ok->setDefault(true);
    m_ok->setFocusPolicy(Qt::NoFocus);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(m_ok, 0, Qt::AlignRight);
    RestoreFormPosition(this, name, 300, 0, false);
}

int SortDialog::checkedItem() const
{
    return m_group->checkedId();
}

void SortDialog::applyItem(int item)
{
    CursorGridModel *grid = m_target ? *m_target : nullptr;
    if (!grid || item < 0 || item >= m_items.size())
        return;
    const SortItem &chosen = m_items.at(item);
    if (chosen.tag.isEmpty())
        grid->setOrder(chosen.order);
    else
        grid->setOrder(chosen.tag);
}

int SortDialog::itemOfCurrentOrder() const
{
    const CursorGridModel *grid = m_target ? *m_target : nullptr;
    // Order 0 matches no item, so nothing is checked.
    if (!grid || grid->order() == 0)
        return -1;
    // The items naming their tag first: such a tag may also stand at the
    // position another item orders by.
    const QByteArray name = grid->orderName().toUpper();
    // The cursor's name is upper-cased but the item's tag is not, so tags must be given in upper
    // case to match.
    for (int i = 0; i < m_items.size(); ++i)
        if (!m_items[i].tag.isEmpty() && m_items[i].tag == name)
            return i;
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].tag.isEmpty() && m_items[i].order == grid->order())
            return i;
    return -1;
}

void SortDialog::check(int item)
{
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for a
    // moment.
    if (item < 0) {
        m_group->setExclusive(false);
        if (QAbstractButton *b = m_group->checkedButton())
            b->setChecked(false);
        m_group->setExclusive(true);
        return;
    }
    if (QAbstractButton *b = m_group->button(item))
        b->setChecked(true);
}

void SortDialog::firstShow()
{
    const QSignalBlocker block(m_group);
    check(itemOfCurrentOrder());
    // Without a matching order the first button gets the focus but stays unchecked.
    QAbstractButton *focus = m_group->checkedButton() ? m_group->checkedButton() : m_group->button(0);
    if (focus)
        focus->setFocus();
}

void SortDialog::done(int result)
{
    SaveFormPosition(this, objectName());
    QDialog::done(result);
}

bool SortDialog::previewKeyPress(QKeyEvent *event)
{
    const QString text = event->text();
    if (text.size() != 1 || text[0].unicode() < '1' || text[0].unicode() > 'Z')
        return false;
    const int at = int(kKeys.indexOf(text[0]));
    if (at < 0) {
        const QSignalBlocker block(m_group);
        check(-1);
    } else {
        // With four items, "9" is position 8 and becomes item 3. An empty list gives -1, which
        // applyItem ignores.
        const int item = qMin(at, int(m_items.size()) - 1);
        // Checking a button already checked emits no toggle, so its order is applied directly;
        // otherwise check() triggers the toggle handler.
        if (checkedItem() == item)
            RunAction([this, item] { applyItem(item); });
        else
            check(item);
    }
    m_ok->click();
    return true;
}

bool SortDialog::previewKeyRelease(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F12 && !event->isAutoRepeat()) {
        m_ok->click();
        return true;
    }
    return false;
}

} // namespace gw
