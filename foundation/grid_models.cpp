/*
 * Turns a flat source model into the filtered, sorted and optionally grouped rows of a grid, and
 * computes and formats the summaries. GridFilterModel sits on the source and decides which rows
 * pass; GridRowsModel sits on the filter model and arranges its rows as a tree of numbered nodes,
 * with node 0 as the root. An index carries the number of the node that contains it, and m_places
 * leads back from a filter row to its node and position. Rebuilding renumbers the nodes, so it has
 * to happen inside a model reset or a layout change. Edits and sort requests go down to the filter
 * model, whose signals then bring the tree up to date.
 */
#include "foundation/grid_models.h"

#include <QFont>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace gw {

// Typed numbers are true when they are not zero, while other values are judged by the first
// character of their text. So the number 2 is true but the text "2" is not; "yes", "T" and "10"
// are true, and an empty or invalid value is false.
bool GridValueIsTrue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: return value.toDouble() != 0;
    default: break;
    }
    const QString text = value.toString().trimmed().toUpper();
    return text.startsWith(QLatin1Char('T')) || text.startsWith(QLatin1Char('Y'))
           || text.startsWith(QLatin1Char('1'));
}

namespace {

// A value as a number: a numeric value as it is, a text without its
// thousands separators.
std::optional<double> numberOf(const QVariant &v)
{
    // Types outside this list go through their text, where "1,234.5" gives 1234.5 and an empty
    // text gives no number.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: return v.toDouble();
    default: break;
    }
    bool ok = false;
    const double d = v.toString().trimmed().remove(QLatin1Char(',')).toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// Characters that may continue a number run. A run can start only at # or 0, so a comma or point
// before that belongs to the text in front.
bool isNumberPatternChar(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
}

} // namespace

// Count takes in every value, blanks included; the other kinds skip what does not read as a
// number. For "10", "" and "20" the count is 3, but the average is 30 / 2 = 15.
std::optional<double> GridSummaryValue(SummaryKind kind, const QList<QVariant> &values)
{
    if (kind == SummaryKind::None)
        return std::nullopt;
    if (kind == SummaryKind::Count)
        return double(values.size());
    QList<double> numbers;
    for (const QVariant &v : values)
        if (const auto d = numberOf(v))
            numbers << *d;
    // Without numbers there is no result rather than 0. This also keeps the average from dividing
    // by zero and the minimum and maximum from dereferencing an end iterator.
    if (numbers.isEmpty())
        return std::nullopt;
    double result = 0;
    switch (kind) {
    case SummaryKind::Sum:
    case SummaryKind::Average:
        for (double d : numbers)
            result += d;
        if (kind == SummaryKind::Average)
            result /= numbers.size();
        break;
    case SummaryKind::Min: result = *std::min_element(numbers.begin(), numbers.end()); break;
    case SummaryKind::Max: result = *std::max_element(numbers.begin(), numbers.end()); break;
    default: break;
    }
    return result;
}

namespace {

// A summary's value as it reads without a pattern.
QString plainSummary(double result)
{
    const QLocale english(QLocale::English);
    // Whole results read like "1,234", others with two decimals like "2.50". The 1e15 bound keeps
    // the cast to qint64 within range.
    return result == std::floor(result) && std::abs(result) < 1e15
               ? english.toString(qint64(result))
               : english.toString(result, 'f', 2);
}

QString formattedSummary(const std::optional<double> &value, const SummaryFormat &format)
{
    QString text;
    if (value)
        text = format.pattern.isEmpty() ? plainSummary(*value) : GridFormatNumber(format.pattern, *value);
    // The hook also runs when there is no value, with an empty text, so it can still supply
    // something to show.
    return format.hook ? format.hook(text) : text;
}

} // namespace

QString GridSummaryText(SummaryKind kind, const QList<QVariant> &values)
{
    const auto value = GridSummaryValue(kind, values);
    return value ? plainSummary(*value) : QString();
}

QString GridSummaryText(SummaryKind kind, const QList<QVariant> &values, const SummaryFormat &format)
{
    return formattedSummary(GridSummaryValue(kind, values), format);
}

// Needs only the number of rows, so a count can be shown without collecting any cells.
QString GridCountText(qsizetype rows, const SummaryFormat &format)
{
    return formattedSummary(double(rows), format);
}

// Splits the pattern into leading text, one run of number characters and trailing text, then
// formats the value into the run. With "#,##0.00", 1234.5 gives the digits "1234.50" and the
// result "1,234.50". The minus sign goes between the leading text and the number, so "(0)" with -5
// gives "(-5)".
QString GridFormatNumber(const QString &pattern, double value)
{
    int first = 0;
    while (first < pattern.size() && pattern.at(first) != QLatin1Char('#') && pattern.at(first) != QLatin1Char('0'))
        ++first;
    // A pattern without # or 0 is plain text and comes back unchanged; the value does not appear
    // in it.
    if (first == pattern.size())
        return pattern;
    int last = first;
    while (last < pattern.size() && isNumberPatternChar(pattern.at(last)))
        ++last;
    const QString run = pattern.mid(first, last - first);
    const int point = run.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? run : run.left(point);
    const QString fraction = point < 0 ? QString() : run.mid(point + 1).remove(QLatin1Char(','));
    const bool thousands = whole.contains(QLatin1Char(','));
    const int minWhole = int(whole.count(QLatin1Char('0')));
    const int decimals = int(fraction.size());
    // Decimals up to the last 0 are kept, and those after it are dropped when zero. For "0.0#"
    // there are 2 decimals and at least 1, so 2.5 reads "2.5" and 2 reads "2.0".
    const int minDecimals = fraction.lastIndexOf(QLatin1Char('0')) + 1;

    QString digits = QString::number(std::abs(value), 'f', decimals);
    QString intPart = digits.section(QLatin1Char('.'), 0, 0);
    QString fracPart = decimals > 0 ? digits.section(QLatin1Char('.'), 1, 1) : QString();
    while (fracPart.size() > minDecimals && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    // A lone zero is dropped and comes back only if the pattern asks for it with 0. So 0.5 reads
    // ".5" with "#.##" but "0.5" with "0.##".
    if (intPart == QLatin1String("0"))
        intPart.clear();
    while (intPart.size() < minWhole)
        intPart.prepend(QLatin1Char('0'));
    // Done after the padding, so added zeros are grouped too: 7 with "0,000" becomes "0007" and
    // then "0,007". Inserting from the right keeps the positions still to come valid.
    if (thousands)
        for (int i = int(intPart.size()) - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char(','));
    QString number = intPart;
    if (!fracPart.isEmpty())
        number += QLatin1Char('.') + fracPart;
    // A value that rounds to zero loses its sign: -0.001 with "0.00" reads "0.00", not "-0.00".
    const bool negative = value < 0 && !number.isEmpty() && number.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return pattern.left(first) + (negative ? QStringLiteral("-") : QString()) + number + pattern.mid(last);
}

// --- filtering ---------------------------------------------------------------

GridFilterModel::GridFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
    // An edited cell does not move or hide its row at once. Sorting waits for the next sort,
    // filtering for the next invalidateRowsFilter.
    setDynamicSortFilter(false);
}

// Stored row filters keep their raw text and are read with the current wildcards when a row is
// tested, so changing the wildcards calls for a new filter run.
void GridFilterModel::setWildcards(QChar anyRun, QChar oneChar)
{
    m_anyRun = anyRun;
    m_oneChar = oneChar;
    invalidateRowsFilter();
}

// Keeps one text per column. Blank text removes the entry, and the rest is stored trimmed because
// cell texts are compared trimmed as well.
void GridFilterModel::setRowFilter(int column, const QString &text)
{
    if (text.trimmed().isEmpty())
        m_rowFilters.remove(column);
    else
        m_rowFilters.insert(column, text.trimmed());
    invalidateRowsFilter();
}

void GridFilterModel::setValueFilter(int column, const ValueFilter &filter)
{
    if (filter.mode == ValueFilter::Off)
        m_valueFilters.remove(column);
    else
        m_valueFilters.insert(column, filter);
    invalidateRowsFilter();
}

void GridFilterModel::clearFilters()
{
    m_rowFilters.clear();
    m_valueFilters.clear();
    invalidateRowsFilter();
}

// The text all filters compare: the displayed one, trimmed, so a cell holding only spaces counts
// as blank.
QString GridFilterModel::cellText(int sourceRow, int column) const
{
    const QAbstractItemModel *source = sourceModel();
    return source ? source->index(sourceRow, column).data(Qt::DisplayRole).toString().trimmed() : QString();
}

// Reads the source rows, not the filtered ones, so values hidden by a filter are listed too.
// Blanks are left out. Texts differing only in case are listed separately, in no fixed order
// between them.
QStringList GridFilterModel::distinctValues(int column) const
{
    QStringList values;
    if (!sourceModel())
        return values;
    QSet<QString> seen;
    for (int r = 0; r < sourceModel()->rowCount(); ++r) {
        const QString text = cellText(r, column);
        if (!text.isEmpty() && !seen.contains(text)) {
            seen.insert(text);
            values << text;
        }
    }
    std::sort(values.begin(), values.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return values;
}

// Translates the pattern into a regular expression, escaping everything but the two wildcards.
// With * as the run wildcard, "ab*" becomes "ab.*", which matches "ABC" but not "xab".
bool GridFilterModel::matchesPattern(const QString &value, const QString &pattern) const
{
    QString re;
    for (QChar c : pattern) {
        if (c == m_anyRun)
            re += QStringLiteral(".*");
        else if (c == m_oneChar)
            re += QLatin1Char('.');
        else
            re += QRegularExpression::escape(QString(c));
    }
    // Anchoring makes the pattern cover the whole value, so one without wildcards is an equality
    // test ignoring case. The dot option lets a wildcard cross line breaks.
    const QRegularExpression expression(QRegularExpression::anchoredPattern(re),
                                        QRegularExpression::CaseInsensitiveOption
                                            | QRegularExpression::DotMatchesEverythingOption);
    return expression.match(value).hasMatch();
}

// The model pointer supplies the wildcards and is used only by Like and NotLike, which therefore
// need it non-null.
bool GridFilterModel::matches(const QString &value, FilterOperator op, const QString &operand,
                              const GridFilterModel *m)
{
    bool numeric = false, numericOperand = false;
    const double a = QString(value).remove(QLatin1Char(',')).toDouble(&numeric);
    const double b = QString(operand).remove(QLatin1Char(',')).toDouble(&numericOperand);
    // Compared as numbers only if both sides are numbers. "1,000" is then greater than "999",
    // though as text it would come first. An empty cell is no number, so it is compared as text.
    const int order = numeric && numericOperand ? (a < b ? -1 : a > b ? 1 : 0)
                                                : QString::compare(value, operand, Qt::CaseInsensitive);
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    switch (op) {
    case FilterOperator::Equal: return order == 0;
    case FilterOperator::NotEqual: return order != 0;
    case FilterOperator::Less: return order < 0;
    case FilterOperator::LessEqual: return order <= 0;
    case FilterOperator::Greater: return order > 0;
    case FilterOperator::GreaterEqual: return order >= 0;
    case FilterOperator::Like: return m->matchesPattern(value, operand);
    case FilterOperator::NotLike: return !m->matchesPattern(value, operand);
    case FilterOperator::Blank: return value.isEmpty();
    case FilterOperator::NotBlank: return !value.isEmpty();
    case FilterOperator::BeginsWith: return value.startsWith(operand, cs);
    case FilterOperator::NotBeginsWith: return !value.startsWith(operand, cs);
    case FilterOperator::EndsWith: return value.endsWith(operand, cs);
    case FilterOperator::NotEndsWith: return !value.endsWith(operand, cs);
    case FilterOperator::Contains: return value.contains(operand, cs);
    case FilterOperator::NotContains: return !value.contains(operand, cs);
    }
    return true;
}

// A row has to pass the filters of every column, both the typed ones and the chosen ones; the
// first failure rejects it.
bool GridFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    for (auto it = m_rowFilters.cbegin(); it != m_rowFilters.cend(); ++it) {
        const QString value = cellText(sourceRow, it.key());
        const QString &pattern = it.value();
        const bool wild = pattern.contains(m_anyRun) || pattern.contains(m_oneChar);
        // Without wildcards the text is a prefix: "12" accepts "1234". With one it has to fit the
        // whole value: "*12" accepts "A12" but not "A123".
        if (wild ? !matchesPattern(value, pattern) : !value.startsWith(pattern, Qt::CaseInsensitive))
            return false;
    }
    for (auto it = m_valueFilters.cbegin(); it != m_valueFilters.cend(); ++it) {
        const QString value = cellText(sourceRow, it.key());
        const ValueFilter &f = it.value();
        switch (f.mode) {
        case ValueFilter::Value:
            // A plain text comparison, unlike Equal in a custom filter, where "1,000" and "1000"
            // are the same number.
            if (QString::compare(value, f.operand, Qt::CaseInsensitive) != 0)
                return false;
            break;
        case ValueFilter::Blanks:
            if (!value.isEmpty())
                return false;
            break;
        case ValueFilter::NonBlanks:
            if (value.isEmpty())
                return false;
            break;
        case ValueFilter::Custom:
            if (!matches(value, f.op, f.operand, this))
                return false;
            break;
        case ValueFilter::Off: break;
        }
    }
    return true;
}

// --- flat or grouped rows ------------------------------------------------------

GridRowsModel::GridRowsModel(GridFilterModel *rows, QObject *parent)
    : QAbstractItemModel(parent), m_rows(rows)
{
    // These signals may move rows between places or change their numbers, so the whole tree is
    // built anew and the indexes handed out before become invalid.
    auto reset = [this] {
        beginResetModel();
        rebuild();
        endResetModel();
    };
    connect(m_rows, &QAbstractItemModel::modelReset, this, reset);
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, reset);
    connect(m_rows, &QAbstractItemModel::rowsInserted, this, reset);
    connect(m_rows, &QAbstractItemModel::rowsRemoved, this, reset);
    connect(m_rows, &QAbstractItemModel::dataChanged, this, &GridRowsModel::sourceDataChanged);
    // The first build needs no reset around it, because nothing can be attached to the model yet.
    rebuild();
}

void GridRowsModel::setGroupColumn(int column)
{
    setGroupColumns(column >= 0 ? QList<int>{column} : QList<int>{});
}

void GridRowsModel::setGroupColumns(const QList<int> &columns)
{
    beginResetModel();
    m_groupColumns = columns;
    rebuild();
    endResetModel();
}

// The position in the list is the column, and columns beyond its end have no summary. The nodes
// stay as they are, since summaries are computed when asked for; the reset only makes views read
// them again.
void GridRowsModel::setGroupSummaries(const QList<SummaryKind> &kinds)
{
    beginResetModel();
    m_summaries = kinds;
    endResetModel();
}

void GridRowsModel::setGroupSummaryFormat(int column, const SummaryFormat &format)
{
    beginResetModel();
    m_summaryFormats.insert(column, format);
    endResetModel();
}

// These items take the place of the plain row count in the group text.
void GridRowsModel::setGroupRowSummaries(const QList<GroupRowSummary> &items)
{
    beginResetModel();
    m_rowSummaries = items;
    endResetModel();
}

// Builds node 0 with every filter row, splits it by the grouping columns, then records where each
// filter row ended up. A group at any level keeps the full list of its rows, so a summary needs no
// descent into subgroups. Callers wrap this in a reset or a layout change.
void GridRowsModel::rebuild()
{
    m_nodes.clear();
    Node root;
    root.rows.reserve(m_rows->rowCount());
    for (int r = 0; r < m_rows->rowCount(); ++r)
        root.rows << r;
    m_nodes.append(root);
    if (!m_groupColumns.isEmpty())
        split(0);
    m_places.fill({0, -1}, m_rows->rowCount());
    for (int n = 0; n < m_nodes.size(); ++n) {
        const Node &node = m_nodes.at(n);
        // Only nodes of the last level hold data rows directly. With two grouping columns these
        // are the nodes of level 1; without grouping it is the root, whose level is -1.
        if (node.level + 1 != m_groupColumns.size())
            continue;
        for (int i = 0; i < node.rows.size(); ++i)
            m_places[node.rows.at(i)] = {n, i};
    }
}

// A cell changed in the rows: without grouping, or outside the grouping
// columns, that is a change of the rows it lies in and of the group rows
// above them (their summaries); the view keeps its groups, place and
// scroll. A change of a grouping column moves rows between groups.
void GridRowsModel::sourceDataChanged(const QModelIndex &from, const QModelIndex &to)
{
    if (!from.isValid() || !to.isValid())
        return;
    for (int column : std::as_const(m_groupColumns))
        if (column >= from.column() && column <= to.column()) {
            regroupKeepingPlaces();
            return;
        }
    QSet<int> groups;
    // A dataChanged range has to lie under one parent, so the changed rows are reported in runs of
    // neighbours. If filter rows 0 and 2 are the first two rows of group A and row 1 is in group
    // B, three ranges go out: A, B, then A again.
    int runNode = -1, runFirst = 0, runLast = -1;
    const auto flush = [&] {
        if (runNode >= 0)
            emit dataChanged(createIndex(runFirst, from.column(), quintptr(runNode)),
                             createIndex(runLast, to.column(), quintptr(runNode)));
    };
    for (int r = from.row(); r <= to.row() && r < m_places.size(); ++r) {
        const auto [node, row] = m_places.at(r);
        if (row < 0)
            continue;
        if (node != runNode || row != runLast + 1) {
            flush();
            runNode = node;
            runFirst = row;
        }
        runLast = row;
        // Collects the row's group and all groups above it. The set makes sure a group shared by
        // many changed rows is reported once, and node 0 is left out because the root has no row.
        for (int g = node; g > 0; g = m_nodes.at(g).parent)
            groups.insert(g);
    }
    flush();
    // The whole group row is reported, because the text in its first column can contain summaries
    // of other columns.
    for (int g : std::as_const(groups))
        emit dataChanged(groupIndex(g, 0), groupIndex(g, columnCount() - 1));
}

// The group values from the outermost level down. They identify a group across a rebuild, when its
// node number may change.
QStringList GridRowsModel::groupPath(int node) const
{
    QStringList path;
    for (int g = node; g > 0; g = m_nodes.at(g).parent)
        path.prepend(m_nodes.at(g).value);
    return path;
}

// The reverse of groupPath, comparing values exactly. Returns -1 if a step is gone, and the root
// for an empty path.
int GridRowsModel::nodeOfPath(const QStringList &path) const
{
    int node = 0;
    for (const QString &value : path) {
        const QList<int> &children = m_nodes.at(node).children;
        const auto it = std::find_if(children.cbegin(), children.cend(),
                                     [&](int child) { return m_nodes.at(child).value == value; });
        if (it == children.cend())
            return -1;
        node = *it;
    }
    return node;
}

QModelIndex GridRowsModel::groupIndex(int node, int column) const
{
    const Node &g = m_nodes.at(node);
    return createIndex(g.rowInParent, column, quintptr(g.parent));
}

// Regroups the rows as one layout change: every index a view keeps (its
// open groups, current row, selection) moves to where its group or row
// lies now; a group that is gone leaves its indexes invalid.
void GridRowsModel::regroupKeepingPlaces()
{
    // Sent before the list is read, because a receiver may still create persistent indexes in
    // answer to it.
    emit layoutAboutToBeChanged();
    const QModelIndexList before = persistentIndexList();
    struct Place {
        QStringList group;   // a group row: its values
        int row = -1;        // a data row: its filter model row
        int column = 0;
    };
    QList<Place> places;
    places.reserve(before.size());
    for (const QModelIndex &i : before) {
        Place p;
        p.column = i.column();
        // Has to be worked out before the rebuild, while the node numbers in the old indexes still
        // mean something.
        const int node = groupNode(i);
        if (node > 0)
            p.group = groupPath(node);
        else
            p.row = filterRow(i);
        places.append(p);
    }
    rebuild();
    QModelIndexList after;
    after.reserve(before.size());
    for (const Place &p : std::as_const(places)) {
        if (p.row >= 0) {
            const auto [node, row] = m_places.value(p.row, {0, -1});
            after.append(row < 0 ? QModelIndex() : createIndex(row, p.column, quintptr(node)));
        } else {
            const int node = p.group.isEmpty() ? -1 : nodeOfPath(p.group);
            // Vanished places still get an entry, an invalid one, because both lists have to match
            // item by item.
            after.append(node > 0 ? groupIndex(node, p.column) : QModelIndex());
        }
    }
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

// Splits a node's rows into the groups of the next level, in ascending order
// of their values; each group keeps its rows in the filter model's order.
void GridRowsModel::split(int node)
{
    const int level = m_nodes[node].level + 1;
    const int column = m_groupColumns.at(level);
    QHash<QString, int> byValue;
    QList<Node> groups;
    for (int r : std::as_const(m_nodes[node].rows)) {
        // Groups form by trimmed displayed text, case included, so "Kim" and "kim" are two groups.
        // Blank cells form a group of their own.
        const QString value = m_rows->index(r, column).data(Qt::DisplayRole).toString().trimmed();
        auto it = byValue.find(value);
        if (it == byValue.end()) {
            it = byValue.insert(value, int(groups.size()));
            Node g;
            g.value = value;
            g.level = level;
            g.parent = node;
            groups.append(g);
        }
        groups[*it].rows << r;
    }
    // The comparison ignores case, and the stable sort leaves groups that compare equal in the
    // order they were first met.
    std::stable_sort(groups.begin(), groups.end(), [](const Node &a, const Node &b) {
        return QString::compare(a.value, b.value, Qt::CaseInsensitive) < 0;
    });
    for (int i = 0; i < groups.size(); ++i) {
        groups[i].rowInParent = i;
        // The id is the node's position in m_nodes. Appending can move the list's storage, also in
        // the nested split, so nodes are reached by number here and not through a kept reference.
        const int id = int(m_nodes.size());
        m_nodes.append(groups[i]);
        m_nodes[node].children << id;
        if (level + 1 < m_groupColumns.size())
            split(id);
    }
}

// Gives the node an index stands for: 0 for the invalid index, a positive number for a group row,
// -1 for a data row. The index holds its container's number, so if that container has children,
// the row picks one of them.
int GridRowsModel::groupNode(const QModelIndex &index) const
{
    if (!index.isValid())
        return 0;
    // An index left from an earlier, larger tree may carry a number past the end.
    if (index.internalId() >= quintptr(m_nodes.size()))
        return -1;
    const Node &in = m_nodes.at(int(index.internalId()));
    return in.children.isEmpty() ? -1 : in.children.value(index.row(), -1);
}

bool GridRowsModel::isGroupRow(const QModelIndex &index) const
{
    return index.isValid() && groupNode(index) > 0;
}

int GridRowsModel::groupLevel(const QModelIndex &index) const
{
    const int node = index.isValid() ? groupNode(index) : -1;
    return node > 0 ? m_nodes.at(node).level : -1;
}

// Counts the data rows at any depth below the group, not its subgroups.
int GridRowsModel::groupRowCount(const QModelIndex &index) const
{
    const int node = index.isValid() ? groupNode(index) : -1;
    return node > 0 ? int(m_nodes.at(node).rows.size()) : 0;
}

// Counts the outermost groups only.
int GridRowsModel::groupCount() const
{
    return m_groupColumns.isEmpty() ? 0 : int(m_nodes.at(0).children.size());
}

int GridRowsModel::filterRow(const QModelIndex &index) const
{
    if (!index.isValid() || isGroupRow(index) || index.internalId() >= quintptr(m_nodes.size()))
        return -1;
    const Node &in = m_nodes.at(int(index.internalId()));
    // Only a node of the last level holds data rows.
    if (in.level + 1 != m_groupColumns.size())
        return -1;
    // The node's list translates the place: in a group holding filter rows 1 and 4, its second row
    // gives 4.
    return in.rows.value(index.row(), -1);
}

QModelIndex GridRowsModel::toFilter(const QModelIndex &index) const
{
    const int row = filterRow(index);
    return row < 0 ? QModelIndex() : m_rows->index(row, index.column());
}

// The check against rowCount also ensures that a valid parent here is a group row, so groupNode
// cannot give -1 for the new index.
QModelIndex GridRowsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount() || row >= rowCount(parent))
        return {};
    return createIndex(row, column, quintptr(parent.isValid() ? groupNode(parent) : 0));
}

// The stored number is the containing node itself. Node 0 means top level, which has no parent;
// any other node's own index is made from its position and its parent's number.
QModelIndex GridRowsModel::parent(const QModelIndex &child) const
{
    const int in = child.isValid() ? int(child.internalId()) : 0;
    if (in <= 0 || in >= m_nodes.size())
        return {};
    const Node &node = m_nodes.at(in);
    return createIndex(node.rowInParent, 0, quintptr(node.parent));
}

int GridRowsModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children, as usual in Qt's tree models.
    if (parent.isValid() && parent.column() != 0)
        return 0;
    const int node = parent.isValid() ? groupNode(parent) : 0;
    if (node < 0)
        return 0;
    const Node &n = m_nodes.at(node);
    // Only a group of the last level (or the root without grouping) holds
    // data rows.
    if (!n.children.isEmpty())
        return int(n.children.size());
    return n.level + 1 == m_groupColumns.size() ? int(n.rows.size()) : 0;
}

int GridRowsModel::columnCount(const QModelIndex &) const
{
    return m_rows->columnCount();
}

QString GridRowsModel::columnSummary(int node, int column, SummaryKind kind, const SummaryFormat &format) const
{
    if (kind == SummaryKind::Count)
        return GridCountText(m_nodes.at(node).rows.size(), format);
    QList<QVariant> values;
    for (int r : m_nodes.at(node).rows) {
        const QModelIndex cell = m_rows->index(r, column);
        const QVariant edit = cell.data(Qt::EditRole);
        // Typed numbers come from the edit role, so rounding in the display does not enter the
        // sum. Other cells, numeric strings included, are read as displayed.
        values << (numberOf(edit) && edit.typeId() != QMetaType::QString ? edit : cell.data(Qt::DisplayRole));
    }
    return GridSummaryText(kind, values, format);
}

// Reads "Dept : A (3)" for a group of three rows by default. Row summaries replace the number in
// brackets, as in "Dept : A (3, 1,200)". A summary kind on column 0 without row summaries drops
// the brackets: a count gives "Dept : A 3".
QString GridRowsModel::groupText(int node) const
{
    const Node &g = m_nodes.at(node);
    const int column = m_groupColumns.at(g.level);
    QString text = m_rows->headerData(column, Qt::Horizontal).toString() + QStringLiteral(" : ") + g.value;
    const SummaryKind first = m_summaries.value(0, SummaryKind::None);
    if (m_rowSummaries.isEmpty()) {
        if (first == SummaryKind::None)
            return text + QStringLiteral(" (%1)").arg(g.rows.size());
    } else {
        QStringList parts;
        for (const GroupRowSummary &s : m_rowSummaries) {
            // An empty level list means the item applies to groups of every level.
            if (!s.levels.isEmpty() && !s.levels.contains(g.level))
                continue;
            const QString part = columnSummary(node, s.column, s.kind, s.format);
            if (!part.isEmpty())
                parts << part;
        }
        if (!parts.isEmpty())
            text += QStringLiteral(" (") + parts.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // A summary aligned with the first column follows the group's value.
    if (first != SummaryKind::None) {
        const QString summary = columnSummary(node, 0, first, m_summaryFormats.value(0));
        if (!summary.isEmpty())
            text += QLatin1Char(' ') + summary;
    }
    return text;
}

QVariant GridRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int node = groupNode(index);
    if (node > 0) {
        if (role == Qt::DisplayRole) {
            if (index.column() == 0)
                return groupText(node);
            // Away from column 0 a group row shows just the summary belonging to that column, if
            // it has one.
            const SummaryKind kind = m_summaries.value(index.column(), SummaryKind::None);
            if (kind == SummaryKind::None)
                return {};
            return columnSummary(node, index.column(), kind, m_summaryFormats.value(index.column()));
        }
        if (role == Qt::FontRole) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    }
    const QModelIndex f = toFilter(index);
    if (role == Qt::CheckStateRole) {
        if (!m_checkColumns.contains(index.column()))
            return {};
        return GridValueIsTrue(f.data(Qt::EditRole)) ? Qt::Checked : Qt::Unchecked;
    }
    // The tick already shows the value, so its text is withheld here. Code that needs the text has
    // to read the filter model.
    if (role == Qt::DisplayRole && m_checkColumns.contains(index.column()))
        return {};
    return f.data(role);
}

bool GridRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Group rows have no filter row, so writing to them is refused here.
    const QModelIndex f = toFilter(index);
    if (!f.isValid())
        return false;
    // A tick is written as true or false through the edit role; a partial tick counts as false. No
    // signal is sent from here, since the filter model's dataChanged arrives in sourceDataChanged.
    if (role == Qt::CheckStateRole)
        return m_rows->setData(f, value.toInt() == Qt::Checked, Qt::EditRole);
    return m_rows->setData(f, value, role);
}

Qt::ItemFlags GridRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (isGroupRow(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The editable flag is taken away, so views open no editor of their own on these cells. Check
    // columns can still be toggled, and setData still accepts values.
    Qt::ItemFlags f = m_rows->flags(toFilter(index)) & ~Qt::ItemIsEditable;
    if (m_checkColumns.contains(index.column()))
        f |= Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return f;
}

QVariant GridRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_rows->headerData(section, orientation, role);
}

// Sorts the filter model, whose layoutChanged then rebuilds the tree. Rows inside a group follow
// the new order, while the groups themselves stay ascending by value.
void GridRowsModel::sort(int column, Qt::SortOrder order)
{
    m_rows->sort(column, order);
}

} // namespace gw
