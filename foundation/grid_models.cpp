#include "foundation/grid_models.h"

#include <QFont>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace gw {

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

QString GridSummaryText(SummaryKind kind, const QList<QVariant> &values)
{
    if (kind == SummaryKind::None)
        return {};
    if (kind == SummaryKind::Count)
        return QLocale(QLocale::English).toString(values.size());
    QList<double> numbers;
    for (const QVariant &v : values) {
        bool ok = false;
        const double d = v.toString().trimmed().remove(QLatin1Char(',')).toDouble(&ok);
        if (ok)
            numbers << d;
    }
    if (numbers.isEmpty())
        return {};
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
    const QLocale english(QLocale::English);
    return result == std::floor(result) && std::abs(result) < 1e15
               ? english.toString(qint64(result))
               : english.toString(result, 'f', 2);
}

// --- filtering ---------------------------------------------------------------

GridFilterModel::GridFilterModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setSortCaseSensitivity(Qt::CaseInsensitive);
    setDynamicSortFilter(false);
}

void GridFilterModel::setWildcards(QChar anyRun, QChar oneChar)
{
    m_anyRun = anyRun;
    m_oneChar = oneChar;
    invalidateRowsFilter();
}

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

QString GridFilterModel::cellText(int sourceRow, int column) const
{
    const QAbstractItemModel *source = sourceModel();
    return source ? source->index(sourceRow, column).data(Qt::DisplayRole).toString().trimmed() : QString();
}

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
    const QRegularExpression expression(QRegularExpression::anchoredPattern(re),
                                        QRegularExpression::CaseInsensitiveOption
                                            | QRegularExpression::DotMatchesEverythingOption);
    return expression.match(value).hasMatch();
}

bool GridFilterModel::matches(const QString &value, FilterOperator op, const QString &operand,
                              const GridFilterModel *m)
{
    bool numeric = false, numericOperand = false;
    const double a = QString(value).remove(QLatin1Char(',')).toDouble(&numeric);
    const double b = QString(operand).remove(QLatin1Char(',')).toDouble(&numericOperand);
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

bool GridFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    for (auto it = m_rowFilters.cbegin(); it != m_rowFilters.cend(); ++it) {
        const QString value = cellText(sourceRow, it.key());
        const QString &pattern = it.value();
        const bool wild = pattern.contains(m_anyRun) || pattern.contains(m_oneChar);
        if (wild ? !matchesPattern(value, pattern) : !value.startsWith(pattern, Qt::CaseInsensitive))
            return false;
    }
    for (auto it = m_valueFilters.cbegin(); it != m_valueFilters.cend(); ++it) {
        const QString value = cellText(sourceRow, it.key());
        const ValueFilter &f = it.value();
        switch (f.mode) {
        case ValueFilter::Value:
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
    auto reset = [this] {
        beginResetModel();
        rebuild();
        endResetModel();
    };
    connect(m_rows, &QAbstractItemModel::modelReset, this, reset);
    connect(m_rows, &QAbstractItemModel::layoutChanged, this, reset);
    connect(m_rows, &QAbstractItemModel::rowsInserted, this, reset);
    connect(m_rows, &QAbstractItemModel::rowsRemoved, this, reset);
    connect(m_rows, &QAbstractItemModel::dataChanged, this,
            [this, reset](const QModelIndex &from, const QModelIndex &to) {
                if (m_groupColumn >= 0) {
                    reset();
                    return;
                }
                emit dataChanged(index(from.row(), from.column()), index(to.row(), to.column()));
            });
    rebuild();
}

void GridRowsModel::setGroupColumn(int column)
{
    beginResetModel();
    m_groupColumn = column;
    rebuild();
    endResetModel();
}

void GridRowsModel::setGroupSummaries(const QList<SummaryKind> &kinds)
{
    beginResetModel();
    m_summaries = kinds;
    endResetModel();
}

void GridRowsModel::rebuild()
{
    m_groups.clear();
    if (m_groupColumn < 0)
        return;
    QHash<QString, int> byValue;
    for (int r = 0; r < m_rows->rowCount(); ++r) {
        const QString value = m_rows->index(r, m_groupColumn).data(Qt::DisplayRole).toString().trimmed();
        auto it = byValue.find(value);
        if (it == byValue.end()) {
            it = byValue.insert(value, int(m_groups.size()));
            m_groups.append({value, {}});
        }
        m_groups[*it].rows << r;
    }
    std::stable_sort(m_groups.begin(), m_groups.end(), [](const Group &a, const Group &b) {
        return QString::compare(a.value, b.value, Qt::CaseInsensitive) < 0;
    });
}

bool GridRowsModel::isGroupRow(const QModelIndex &index) const
{
    return m_groupColumn >= 0 && index.isValid() && index.internalId() == 0;
}

int GridRowsModel::filterRow(const QModelIndex &index) const
{
    if (!index.isValid() || isGroupRow(index))
        return -1;
    if (m_groupColumn < 0)
        return index.row();
    return m_groups.value(int(index.internalId()) - 1).rows.value(index.row(), -1);
}

QModelIndex GridRowsModel::toFilter(const QModelIndex &index) const
{
    const int row = filterRow(index);
    return row < 0 ? QModelIndex() : m_rows->index(row, index.column());
}

QModelIndex GridRowsModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column < 0 || column >= columnCount() || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, quintptr(0));
    return createIndex(row, column, quintptr(parent.row() + 1));
}

QModelIndex GridRowsModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || m_groupColumn < 0 || child.internalId() == 0)
        return {};
    return createIndex(int(child.internalId()) - 1, 0, quintptr(0));
}

int GridRowsModel::rowCount(const QModelIndex &parent) const
{
    if (m_groupColumn < 0)
        return parent.isValid() ? 0 : m_rows->rowCount();
    if (!parent.isValid())
        return int(m_groups.size());
    if (parent.internalId() == 0 && parent.column() == 0)
        return int(m_groups.value(parent.row()).rows.size());
    return 0;
}

int GridRowsModel::columnCount(const QModelIndex &) const
{
    return m_rows->columnCount();
}

QVariant GridRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (isGroupRow(index)) {
        const Group &g = m_groups.at(index.row());
        if (role == Qt::DisplayRole) {
            if (index.column() == 0) {
                const QString caption = m_rows->headerData(m_groupColumn, Qt::Horizontal).toString();
                return QStringLiteral("%1 : %2 (%3)").arg(caption, g.value).arg(g.rows.size());
            }
            const SummaryKind kind = m_summaries.value(index.column(), SummaryKind::None);
            if (kind == SummaryKind::None)
                return {};
            QList<QVariant> values;
            for (int r : g.rows)
                values << m_rows->index(r, index.column()).data(Qt::DisplayRole);
            return GridSummaryText(kind, values);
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
    if (role == Qt::DisplayRole && m_checkColumns.contains(index.column()))
        return {};
    return f.data(role);
}

bool GridRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const QModelIndex f = toFilter(index);
    if (!f.isValid())
        return false;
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
    Qt::ItemFlags f = m_rows->flags(toFilter(index)) & ~Qt::ItemIsEditable;
    if (m_checkColumns.contains(index.column()))
        f |= Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return f;
}

QVariant GridRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return m_rows->headerData(section, orientation, role);
}

void GridRowsModel::sort(int column, Qt::SortOrder order)
{
    m_rows->sort(column, order);
}

} // namespace gw
