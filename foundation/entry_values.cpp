#include "foundation/entry_values.h"

#include "foundation/txedit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QBoxLayout>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

#include <algorithm>

namespace gw {

namespace {

// The value of an entry control; invalid for any other widget.
QVariant valueOf(const QWidget *w)
{
    if (auto *e = qobject_cast<const TxEdit *>(w))
        return e->Text();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *e = qobject_cast<const QPlainTextEdit *>(w))
        return e->toPlainText();
    if (auto *e = qobject_cast<const QTextEdit *>(w))
        return e->toPlainText();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->isCheckable() ? QVariant(b->isChecked()) : QVariant();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return QStringList{QString::number(c->currentIndex()), c->currentText()};
    if (auto *d = qobject_cast<const QDateTimeEdit *>(w))
        return d->dateTime();
    if (auto *s = qobject_cast<const QSpinBox *>(w))
        return s->value();
    if (auto *s = qobject_cast<const QDoubleSpinBox *>(w))
        return s->value();
    return {};
}

void setValue(QWidget *w, const QVariant &v)
{
    if (auto *e = qobject_cast<TxEdit *>(w)) {
        e->SetText(v.toString());
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        e->setText(v.toString());
    } else if (auto *e = qobject_cast<QPlainTextEdit *>(w)) {
        e->setPlainText(v.toString());
    } else if (auto *e = qobject_cast<QTextEdit *>(w)) {
        e->setPlainText(v.toString());
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        b->setChecked(v.toBool());
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        const QStringList both = v.toStringList();
        c->setCurrentIndex(both.value(0).toInt());
        if (c->isEditable())
            c->setEditText(both.value(1));
    } else if (auto *d = qobject_cast<QDateTimeEdit *>(w)) {
        d->setDateTime(v.toDateTime());
    } else if (auto *s = qobject_cast<QSpinBox *>(w)) {
        s->setValue(v.toInt());
    } else if (auto *s = qobject_cast<QDoubleSpinBox *>(w)) {
        s->setValue(v.toDouble());
    }
}

// A control inside another control or a grid is part of that one.
bool partOfAnother(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QComboBox *>(p)
            || qobject_cast<const QAbstractSpinBox *>(p))
            return true;
    }
    return false;
}

void put(QWidget *w, const QVariant &v)
{
    if (valueOf(w) != v)
        setValue(w, v);
}

} // namespace

EntryValues EntryValues::Take(const QWidget *window)
{
    EntryValues values;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->window() != window->window() || partOfAnother(w, window))
            continue;
        const QVariant v = valueOf(w);
        if (!v.isValid())
            continue;
        values.m_order.append(w);
        values.m_values.insert(w, v);
    }
    return values;
}

void EntryValues::restore() const
{
    // A radio button is unticked by ticking another: the ticks go last.
    for (const bool ticks : {false, true}) {
        for (const QPointer<QWidget> &w : m_order) {
            if (!w)
                continue;
            const QVariant v = m_values.value(w);
            if ((v.typeId() == QMetaType::Bool && v.toBool()) == ticks)
                put(w, v);
        }
    }
}

bool EntryValues::changed(const QWidget *control) const
{
    return m_values.contains(control) && valueOf(control) != m_values.value(control);
}

bool EntryValues::anyChanged() const
{
    return std::any_of(m_order.cbegin(), m_order.cend(), [this](const QPointer<QWidget> &w) { return w && changed(w); });
}

QStringList EntryValues::changedCaptions() const
{
    QStringList captions;
    for (const QPointer<QWidget> &w : m_order) {
        if (!w || !changed(w))
            continue;
        const QString caption = ControlCaption(w);
        if (!caption.isEmpty() && !captions.contains(caption))
            captions.append(caption);
    }
    return captions;
}

namespace {

// The label's text on one line, without its accelerator mark, the "*" of
// a required field and a closing colon.
QString cleaned(QString text)
{
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text = text.trimmed();
    while (text.startsWith(QLatin1Char('*')))
        text = text.mid(1).trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text = text.chopped(1).trimmed();
    return text;
}

bool meaningful(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// A hint standing among the fields ("[항목내용을 입력했을 경우 필히 Enter를
// 치십시오]") tells how to enter, it names no control.
bool isHint(const QString &text)
{
    return text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'));
}

// The text of a label standing in the layout item (a label, or the last
// label of a row of widgets).
QString labelIn(QLayoutItem *item)
{
    if (!item)
        return {};
    if (auto *label = qobject_cast<QLabel *>(item->widget()))
        return meaningful(label->text()) ? cleaned(label->text()) : QString();
    if (QLayout *inner = item->layout()) {
        for (int i = inner->count() - 1; i >= 0; --i)
            if (const QString text = labelIn(inner->itemAt(i)); !text.isEmpty())
                return text;
    }
    return {};
}

// The layouts from `layout` down to the item holding w, with the item's
// index in each.
bool pathTo(QLayout *layout, const QWidget *w, QList<QPair<QLayout *, int>> &path)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && pathTo(item->layout(), w, path))) {
            path.prepend({layout, i});
            return true;
        }
    }
    return false;
}

// The label before the item in its layout: the cell to its left in a
// grid, the form row's label, the widget before it in a row.
QString labelBefore(QLayout *layout, int index)
{
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        // The nearest label to the left: a box beside a field (a phone's
        // type next to its number) goes by the field's label.
        for (int c = column - 1; c >= 0; --c)
            if (QLayoutItem *left = grid->itemAtPosition(row, c))
                if (const QString text = labelIn(left); !text.isEmpty())
                    return text;
        return {};
    }
    if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        int row = 0;
        QFormLayout::ItemRole role = QFormLayout::FieldRole;
        form->getItemPosition(index, &row, &role);
        return role == QFormLayout::FieldRole ? labelIn(form->itemAt(row, QFormLayout::LabelRole)) : QString();
    }
    if (qobject_cast<QBoxLayout *>(layout) && index > 0)
        return labelIn(layout->itemAt(index - 1));
    return {};
}

} // namespace

QString ControlCaption(const QWidget *control)
{
    const QWidget *window = control->window();
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy() == control && meaningful(label->text()))
            return cleaned(label->text());
    if (auto *b = qobject_cast<const QAbstractButton *>(control); b && meaningful(b->text()))
        return cleaned(b->text());
    // A text box (notes, a memo) goes by its own name: the labels around it
    // belong to the fields beside it.
    const bool textBox = qobject_cast<const QPlainTextEdit *>(control) || qobject_cast<const QTextEdit *>(control);
    for (const QWidget *w = control; !textBox && w && w != window; w = w->parentWidget()) {
        QLayout *layout = w->parentWidget() ? w->parentWidget()->layout() : nullptr;
        QList<QPair<QLayout *, int>> path;
        if (!layout || !pathTo(layout, w, path))
            continue;
        bool hint = false;
        for (auto level = path.crbegin(); level != path.crend() && !hint; ++level) {
            const QString text = labelBefore(level->first, level->second);
            if (isHint(text))
                hint = true;   // the nearest label is a hint: the control's own name
            else if (!text.isEmpty())
                return text;
        }
        if (hint)
            break;
    }
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    if (textBox)
        return QStringLiteral("메모");
    return {};
}

} // namespace gw
