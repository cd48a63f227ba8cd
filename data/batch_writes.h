#pragma once
// Commands that write many records of one table (an import, a stamping, a
// bulk status change) write them in bounded batches: each batch takes the
// table's write lock once and writes the index pages it changed once
// (Table::runBatch), and the screen runs between batches, never inside one,
// so this workstation's other windows and the other workstations wait at
// most one batch.

#include <functional>
#include <initializer_list>

namespace gwdb {
class Table;
}

namespace gw {

// Records a batch writes at most before the screen runs again.
constexpr int kWriteBatchSize = 256;

// Runs writeOne while more() says there is a record left to write, up to
// batchSize times in each batch, and between() after each batch, outside
// its locks. A batch whose locks cannot be had at once (another holder
// keeps a record locked, as an open edit does, or is writing) writes its
// records one by one instead, each waiting for its own lock as a single
// write does, so a record held elsewhere stops the run at that record. A
// failure stops the run and reaches the caller; every record written before
// it stays, with its keys.
void WriteInBatches(gwdb::Table &table, const std::function<bool()> &more,
                    const std::function<void()> &writeOne, const std::function<void()> &between = {},
                    int batchSize = kWriteBatchSize);
// The same for records written into several tables at once (a move from one
// table into another): each batch holds the batches of all of them, taken
// in the order given; when one cannot be had at once, the records of that
// batch go one by one.
void WriteInBatches(std::initializer_list<gwdb::Table *> tables, const std::function<bool()> &more,
                    const std::function<void()> &writeOne, const std::function<void()> &between = {},
                    int batchSize = kWriteBatchSize);

} // namespace gw
