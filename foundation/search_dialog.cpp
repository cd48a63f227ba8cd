/*
 * Runs a quick search for a record and hands back its number in FoundRecNo. An opening goes
 * through firstShow, which restores the search item, opens the dialog's own table if it has one
 * and ends in prepare. Enter in the edit calls runSearch, which clears away the old result and
 * calls the derived dialog's search. A single hit closes the dialog through choose, while several
 * go into the grid through showList and wait for chooseCurrentRow. The grid and m_recnos are kept
 * in step by row, so a row can be chosen even when its texts were never read.
 */
#include "foundation/search_dialog.h"

#include "core/action.h"
#include "core/settings_files.h"
#include "data/query_routines.h"
#include "data/table_framework.h"
#include "foundation/grid_models.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace gw {

namespace {

// The result grid with a footer strip between its rows and its scroll bar;
// the footer's texts stand under their columns.
class FooterTable : public QTableWidget {
public:
    FooterTable(int columns, QWidget *parent) : QTableWidget(0, columns, parent)
    {
        m_footer = new Strip(this);
        m_footer->setObjectName(QStringLiteral("DBGrid1Footer"));
        m_footer->hide();
    }
    // Setting the strip visible clears its hidden flag even while the grid itself is still hidden,
    // and updateGeometries reads that flag, so the space is reserved before the list appears.
    void setFooterTexts(const QHash<int, QString> &texts)
    {
        m_texts = texts;
        m_footer->setVisible(!texts.isEmpty());
        updateGeometries();
        m_footer->update();
    }
    QString footerText(int column) const { return m_texts.value(column); }
    bool hasFooterTexts() const { return !m_texts.isEmpty() || !m_footer->isHidden(); }

    // The rows are there without their items: a row's texts are asked of
    // `texts` (by row) when the row comes into view, and for every row
    // before a type-ahead search. Ends with clearRowSource (or a new source).
    void setRowSource(std::function<QStringList(int)> texts)
    {
        // The flags are sized from the current row count, so the rows must exist before the source
        // is set, as listRecords does it.
        m_source = std::move(texts);
        m_filled.assign(size_t(rowCount()), false);
    }
    void clearRowSource()
    {
        m_source = {};
        // With no flags left, fillRows clamps its last row to -1 and does nothing.
        m_filled.clear();
    }
    // Fills the rows in view (one more below for a row cut by the bottom).
    void fillShown()
    {
        if (!m_source || rowCount() == 0)
            return;
        // rowAt gives -1 where no row lies. At the top that becomes row 0; at the bottom it means
        // the rows end above the edge, so filling goes to the last row. With rows 20 to 27 in
        // view, rows 20 to 28 are asked for.
        const int first = std::max(0, rowAt(0));
        const int last = rowAt(viewport()->height() - 1);
        fillRows(first, last < 0 ? rowCount() - 1 : last + 1);
    }

protected:
    void scrollContentsBy(int dx, int dy) override
    {
        // The base class moves the view first; before that, rowAt would still report the rows of
        // the old position.
        QTableWidget::scrollContentsBy(dx, dy);
        fillShown();
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QTableWidget::resizeEvent(event);
        fillShown();
    }
    void keyboardSearch(const QString &search) override
    {
        // The base search compares item texts, so a row without items could not be found. Rows
        // already filled are skipped, which makes the full read a one-time cost per list.
        fillRows(0, rowCount() - 1);
        QTableWidget::keyboardSearch(search);
    }

    void updateGeometries() override
    {
        QTableWidget::updateGeometries();
        const int height = m_footer->isHidden() ? 0 : fontMetrics().height() + 8;
        if (viewportMargins().bottom() != height)
            setViewportMargins(0, 0, 0, height);
        // QRect::bottom is the last pixel row inside the rectangle, so one more is the first row
        // below the viewport.
        const QRect vg = viewport()->geometry();
        m_footer->setGeometry(vg.left(), vg.bottom() + 1, vg.width(), height);
    }

private:
    // Holds no data of its own: each paint reads the texts and the column positions from the
    // table.
    class Strip : public QWidget {
    public:
        explicit Strip(FooterTable *table) : QWidget(table), m_table(table) {}

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.fillRect(rect(), palette().window());
            const QHeaderView *header = m_table->horizontalHeader();
            for (auto it = m_table->m_texts.cbegin(); it != m_table->m_texts.cend(); ++it) {
                if (header->isSectionHidden(it.key()))
                    continue;
                // The strip shares the viewport's left edge, so the header's viewport positions
                // serve unchanged as x coordinates. A section at 100, 80 wide, gives a box from
                // 102 with a width of 76.
                const QRect cell(header->sectionViewportPosition(it.key()) + 2, 2,
                                 header->sectionSize(it.key()) - 4, height() - 4);
                p.drawRect(cell.adjusted(0, 0, -1, -1));
                p.drawText(cell.adjusted(2, 0, -2, 0), Qt::AlignRight | Qt::AlignVCenter, it.value());
            }
        }

    private:
        FooterTable *m_table;
    };

    void fillRows(int first, int last)
    {
        // Callers may pass a row past the end, as fillShown does with its extra row; the clamp
        // keeps the index within m_filled.
        last = std::min(last, int(m_filled.size()) - 1);
        if (!m_source || first > last)
            return;
        // A failed read stops the filling (the message is shown once).
        const bool ok = RunAction([&] {
            for (int row = first; row <= last; ++row) {
                if (m_filled[size_t(row)])
                    continue;
                const QStringList values = m_source(row);
                for (int c = 0; c < values.size() && c < columnCount(); ++c)
                    setItem(row, c, new QTableWidgetItem(values.at(c)));
                // Set only after the row's items are in place, so a row whose read throws does not
                // count as filled.
                m_filled[size_t(row)] = true;
            }
        });
        // Dropping the source keeps the next scroll or resize from repeating the failing read.
        // Rows not yet filled stay blank but can still be chosen, since their numbers are in
        // m_recnos.
        if (!ok)
            clearRowSource();
    }

    Strip *m_footer;
    QHash<int, QString> m_texts;
    std::function<QStringList(int)> m_source;
    // One flag per row, true once its items exist; its size is also the upper bound for fillRows.
    std::vector<bool> m_filled;
};

} // namespace

QList<quint32> MatchingRecords(DataTable &table, const gwdb::Condition &condition)
{
    gwdb::Cursor &c = table.cursor();
    // Only the filter is undone at the end; order 0 stays selected, so a caller needing another
    // order must set it again.
    c.setOrder(0);
    c.setFilter(condition);
    QList<quint32> recnos;
    for (bool ok = c.first(); ok; ok = c.next())
        recnos << c.recno();
    c.clearFilter();
    return recnos;
}

SearchDialog::SearchDialog(const QString &name, const QString &caption, const QStringList &items,
                           const QStringList &columns, QWidget *parent)
    : Dialog(parent)
{
    enableKeyPreview(this);
    setObjectName(name);
    setWindowTitle(caption);
    auto *main = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;

    auto *group = new QGroupBox(QStringLiteral("검색항목[ALT+?] "), this);
    group->setObjectName(QStringLiteral("RadioGroupScope"));
    auto *groupLayout = new QGridLayout(group);
    m_items = new QButtonGroup(this);
    // Two columns, filled downwards, with the odd item in the first: five items give three rows,
    // items 0 to 2 on the left and 3 and 4 on the right. With no items the loop, and so the modulo
    // by zero, is never reached.
    const int rows = (items.size() + 1) / 2;
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items.at(i), group);
        radio->setObjectName(QStringLiteral("RadioGroupScopeItem%1").arg(i + 1));
        // The button id is the item's index; searchItem, the remembered option and Alt+digit all
        // depend on that.
        m_items->addButton(radio, i);
        groupLayout->addWidget(radio, i % rows, i / rows);
    }
    top->addWidget(group);

    auto *find = new QGroupBox(QStringLiteral("찾을 자료는[F8]"), this);
    auto *findLayout = new QVBoxLayout(find);
    m_edit = new QLineEdit(find);
    m_edit->setObjectName(QStringLiteral("EditData"));
    m_edit->setMaxLength(40);
    findLayout->addWidget(m_edit);
    m_message = new QLabel(find);
    m_message->setObjectName(QStringLiteral("LabelRet"));
    findLayout->addWidget(m_message);
    top->addWidget(find, 1);

    auto *buttons = new QVBoxLayout;
    m_ok = new QPushButton(QStringLiteral("확인[F12]"), this);
    m_ok->setObjectName(QStringLiteral("BitBtnOK"));
    m_ok->setEnabled(false);
    // QDialog lets Enter press an auto-default button. Here Enter belongs to the edit and the
    // grid, see previewKeyPress.
    m_ok->setAutoDefault(false);
    m_cancel = new QPushButton(QStringLiteral("취소[Esc]"), this);
    m_cancel->setObjectName(QStringLiteral("BitBtnCancel"));
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    top->addLayout(buttons);
    main->addLayout(top);

    // Declared as a QTableWidget but created as a FooterTable here; the static_casts in the list
    // methods rely on it.
    m_grid = new FooterTable(int(columns.size()), this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setHorizontalHeaderLabels(columns);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->hide();
    main->addWidget(m_grid, 1);

    connect(m_ok, &QPushButton::clicked, this, guarded([this] { chooseCurrentRow(); }));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, guarded([this] { chooseCurrentRow(true); }));
    // idClicked comes from a click, real or through click(), and not from setChecked. So
    // setSearchItem leaves the focus alone, while Alt+digit moves it to the edit.
    connect(m_items, &QButtonGroup::idClicked, this, [this](int) {
        m_message->setText(QStringLiteral(" 검색할 내용을 입력하고 [Enter]를 누르면 검색됩니다."));
        m_edit->selectAll();
        m_edit->setFocus();
    });
    resize(760, kCollapsedHeight);
}

SearchDialog::~SearchDialog() = default;

int SearchDialog::searchItem() const
{
    return m_items->checkedId();
}

void SearchDialog::setSearchItem(int item)
{
    // An index without a button leaves the selection as it is.
    if (auto *b = m_items->button(item))
        b->setChecked(true);
}

void SearchDialog::setItemsEnabled(bool on)
{
    // Found by object name, so the name must match the one given in the constructor.
    findChild<QGroupBox *>(QStringLiteral("RadioGroupScope"))->setEnabled(on);
    m_edit->setEnabled(on);
}

void SearchDialog::setOwnTable(DataTable &table, std::function<void(DataTable &)> open)
{
    // Only the address is kept and opening waits for firstShow, so the table must live until the
    // dialog has ended.
    m_ownTable = &table;
    m_openOwnTable = std::move(open);
}

void SearchDialog::prepare()
{
    // The name is read through the pointer at each opening, so the caller can change it after
    // setPresetName.
    if (m_presetName && !m_presetName->isEmpty()) {
        setSearchItem(0);
        setItemsEnabled(false);
        m_edit->setText(*m_presetName);
        runSearch();
        return;
    }
    m_message->setText(QStringLiteral(" 검색할 내용을 입력하고 [Enter]를 누르면 검색됩니다."));
    m_edit->selectAll();
    m_edit->setFocus();
}

void SearchDialog::firstShow()
{
    const int item = ReadFoundOption(objectName(), false);
    // The remembered index may not fit this dialog's items; anything out of range falls back to
    // the first.
    setSearchItem(item >= 0 && item < m_items->buttons().size() ? item : 0);
    m_grid->hide();
    resize(width(), kCollapsedHeight);
    // Forty blanks fill the edit to its maximum length, so prepare selects them all: the first key
    // typed then replaces them. Left as they are, runSearch trims them to an empty text.
    m_edit->setText(QString(40, QLatin1Char(' ')));
    // Must come before prepare, which searches at once when a name is preset.
    if (m_ownTable && !m_ownTable->isOpen())
        m_openOwnTable(*m_ownTable);
    prepare();
}

// Accept and reject both end here, so the table is closed and the item remembered after a cancel
// too.
void SearchDialog::done(int result)
{
    if (m_ownTable && m_ownTable->isOpen()) {
        m_ownTable->cursor().clearFilter();
        m_ownTable->close();
    }
    WriteFoundOption(objectName(), searchItem(), false);
    QDialog::done(result);
}

void SearchDialog::runSearch()
{
    RunAction([this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The destructor puts the cursor back on the early return for blank text and when search
        // throws.
        struct Restore {
            ~Restore() { QApplication::restoreOverrideCursor(); }
        } restore;
        m_grid->hide();
        resize(width(), kCollapsedHeight);
        m_message->clear();
        // The rows of the previous list are still in the grid at this point; hiding the grid and
        // disabling OK keep chooseCurrentRow from taking one of them.
        m_ok->setEnabled(false);
        const QString text = m_edit->text().trimmed();
        if (text.isEmpty() && !m_blankAllowed) {
            showMessage(QStringLiteral("찾을 자료가 공백입니다. 다시 입력하세요"));
            return;
        }
        search(searchItem(), text);
    });
}

void SearchDialog::showMessage(const QString &message)
{
    m_message->setText(message);
}

void SearchDialog::showNotFound()
{
    showMessage(QStringLiteral("해당자료가 없습니다. 찾을 자료를 다시 입력하세요"));
}

void SearchDialog::choose(quint32 recno)
{
    // Stored before accept, because accept ends the dialog and the caller reads the number
    // afterwards.
    FoundRecNo = recno;
    accept();
}

bool SearchDialog::chooseOrList(const QList<quint32> &recnos, const std::function<QStringList(quint32)> &rowTexts,
                                bool okEnabled, ListRows rows)
{
    if (recnos.isEmpty())
        return false;
    if (recnos.size() == 1) {
        choose(recnos.first());
        return true;
    }
    // InView keeps a copy of rowTexts and calls it after this method has returned, so whatever it
    // captures must live as long as the list. AtOnce calls it only within the loop below.
    if (rows == ListRows::InView) {
        listRecords(recnos, rowTexts);
    } else {
        clearList();
        for (quint32 recno : recnos)
            addRow(recno, rowTexts(recno));
    }
    showList(recnos.size(), okEnabled);
    return true;
}

void SearchDialog::chooseByKey(DataTable &table, const QString &tag, const QString &key, const QString &missing)
{
    if (const quint32 recno = SeekKey(table, tag, key, false))
        choose(recno);
    else
        showMessage(missing);
}

void SearchDialog::clearList()
{
    auto *grid = static_cast<FooterTable *>(m_grid);
    // The source goes first, so that a scroll or resize caused by removing the rows asks for no
    // texts.
    grid->clearRowSource();
    grid->setRowCount(0);
    m_recnos.clear();
    if (grid->hasFooterTexts())
        grid->setFooterTexts({});
}

void SearchDialog::setFooterCount(int column, const QString &pattern)
{
    m_footerCounts.insert(column, pattern);
}

QString SearchDialog::footerText(int column) const
{
    return static_cast<const FooterTable *>(m_grid)->footerText(column);
}

void SearchDialog::listRecords(const QList<quint32> &recnos, std::function<QStringList(quint32)> rowTexts)
{
    clearList();
    m_recnos = recnos;
    auto *grid = static_cast<FooterTable *>(m_grid);
    // The rows and m_recnos must be complete before the source is set: it sizes its flags by the
    // rows and looks the record number up by row.
    grid->setRowCount(int(recnos.size()));
    grid->setRowSource([this, rowTexts = std::move(rowTexts)](int row) { return rowTexts(m_recnos.at(row)); });
}

void SearchDialog::addRow(quint32 recno, const QStringList &values)
{
    const int row = m_grid->rowCount();
    m_recnos.append(recno);
    m_grid->insertRow(row);
    for (int c = 0; c < values.size() && c < m_grid->columnCount(); ++c) {
        auto *item = new QTableWidgetItem(values.at(c));
        // chooseCurrentRow falls back on this number for a row beyond m_recnos.
        if (c == 0)
            item->setData(Qt::UserRole, recno);
        m_grid->setItem(row, c, item);
    }
}

void SearchDialog::showList(qint64 count, bool okEnabled)
{
    // The count passed in is used for this message only; the footer counts the grid's own rows.
    m_message->setText(QStringLiteral("해당자료가 %1개 존재합니다.").arg(count));
    QHash<int, QString> footer;
    for (auto it = m_footerCounts.cbegin(); it != m_footerCounts.cend(); ++it)
        footer.insert(it.key(), GridFormatNumber(it.value(), m_grid->rowCount()));
    auto *grid = static_cast<FooterTable *>(m_grid);
    if (!footer.isEmpty() || grid->hasFooterTexts())
        grid->setFooterTexts(footer);
    resize(width(), kListHeight);
    m_grid->show();
    // The grid takes its place now, so that the rows filled are those in
    // view.
    if (layout())
        layout()->activate();
    grid->fillShown();
    m_grid->selectRow(0);
    m_ok->setEnabled(okEnabled);
    m_grid->setFocus();
}

void SearchDialog::chooseCurrentRow(bool onRow)
{
    const int row = m_grid->currentRow();
    // A preset list may be shown with OK disabled; this lets Enter or a double click in it
    // through, but not F12 or the button, which pass onRow as false.
    const bool presetListed = onRow && m_presetChoosable && m_presetName && !m_presetName->isEmpty();
    if (row < 0 || !m_grid->isVisible() || !(m_ok->isEnabled() || presetListed))
        return;
    if (row < m_recnos.size())
        choose(m_recnos.at(row));
    else if (QTableWidgetItem *item = m_grid->item(row, 0))
        choose(item->data(Qt::UserRole).toUInt());
}

bool SearchDialog::previewKeyPress(QKeyEvent *event)
{
    const int key = event->key();
    if (event->modifiers() & Qt::AltModifier) {
        // Alt+1 gives 0 and Alt+3 gives 2; other keys fall outside the range and are left
        // unhandled, so Alt+F12 chooses nothing. While the items are locked, click() has no effect
        // but the key still counts as handled.
        const int n = key - Qt::Key_1;
        if (n >= 0 && n < m_items->buttons().size()) {
            m_items->button(n)->click();
            return true;
        }
        return false;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (keyTarget() == m_edit && enter) {
        runSearch();
        return true;
    }
    if (keyTarget() == m_grid && enter) {
        RunAction([this] { chooseCurrentRow(true); });
        return true;
    }
    if (keyTarget() == m_edit && (key == Qt::Key_Up || key == Qt::Key_Down) && m_grid->isVisible()) {
        // Moves from the row already selected: right after a search that is row 0, so Down goes to
        // row 1 and Up stays on row 0.
        const int row = qBound(0, m_grid->currentRow() + (key == Qt::Key_Up ? -1 : 1),
                               m_grid->rowCount() - 1);
        m_grid->selectRow(row);
        m_grid->setFocus();
        return true;
    }
    if (key == Qt::Key_F8) {
        m_edit->selectAll();
        m_edit->setFocus();
        return true;
    }
    if (key == Qt::Key_F12) {
        RunAction([this] { chooseCurrentRow(); });
        return true;
    }
    return false;
}

} // namespace gw
