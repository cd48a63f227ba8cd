#pragma once
// The rows of the listing overview's search. The search reads the matching
// records in blocks and keeps per row only what the grid needs of every
// row: the record number, the key, the registration date, the status and
// the grouping and order texts (kind, designation, deal; each distinct text
// converted once), in the overview's order (kind, designation and deal in
// CP949 byte order, then the key as tag GWU01 orders it). The other cells
// of a row, the unit and price memos among them, are read and converted
// when the grid first asks for that row (the rows it shows), then kept.

#include "engine/condition.h"
#include "engine/field.h"

#include <QAbstractTableModel>
#include <QBitArray>
#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <functional>
#include <vector>

namespace gw {

class DataTable;

// The matching records of a search, in display order.
struct ListingOverviewRecords {
    std::vector<quint32> recnos;
    QByteArray kept;           // per row GWU01, GWU10 and GWU90 as stored
    int keyWidth = 0;
    int dateWidth = 0;
    int statusWidth = 0;
    int stride() const { return keyWidth + dateWidth + statusWidth; }
    QList<QString> texts;      // the distinct kinds, designations and deals as shown
    std::vector<int> kind, designation, deal;   // per row, into texts
};

// Reads the listings meeting `condition` (deleted ones never): the records
// the tags name when they answer the condition, else every record, read in
// blocks; then orders them as the overview shows them.
ListingOverviewRecords CollectListingOverview(DataTable &table, const gwdb::Condition &condition);

// A collected listing as it is now: its record image (GWU01 equal to the
// collected key) with its unit and price memos.
struct ListingOverviewRecord {
    QByteArray image;
    QByteArray unit;
    QByteArray price;
};

class ListingOverviewRows : public QAbstractTableModel {
public:
    // Reads a collected listing (record number and key GWU01 as stored);
    // false when it cannot be read now (table closed), an empty image when
    // the listing is gone.
    using Reader = std::function<bool(quint32 recno, const QByteArray &key, ListingOverviewRecord &out)>;

    explicit ListingOverviewRows(QObject *parent);
    // `fields`: the table's fields (the places of the shown ones).
    ListingOverviewRows(ListingOverviewRecords records, const QList<gwdb::Field> &fields, Reader reader,
                        QObject *parent);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Gives these rows the status and takes their ticks away, as one change
    // of those two columns (a change of the grid's rows, never a regroup).
    void setStatus(const std::vector<int> &rows, const QString &status);

private:
    const char *keyAt(int row) const;   // the key's bytes as stored, the date's, the status's
    QString collectedKey(int row) const;
    QString collectedDate(int row) const;
    QString collectedStatus(int row) const;
    const QStringList *cells(int row) const;

    ListingOverviewRecords m_records;
    QList<gwdb::Field> m_fields;   // by the shown fields' order
    qsizetype m_imageLength = 1;   // an image holding them all
    Reader m_reader;
    QBitArray m_checked;
    QHash<qint64, QString> m_edits;               // cells changed after the search
    mutable QHash<int, QStringList> m_cells;      // rows read so far
};

} // namespace gw
