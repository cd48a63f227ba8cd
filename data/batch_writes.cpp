#include "data/batch_writes.h"

#include "engine/table.h"

#include <vector>

namespace gw {

namespace {

// How long a batch waits for its locks before its records go one by one:
// long enough for another workstation's single write, short enough that a
// record held open elsewhere costs little per batch.
constexpr int kBatchLockWaitMs = 20;

// Runs work inside the batches of tables[from..], nested in order; false,
// without running work, when one of them cannot be had at once.
bool inBatches(const std::vector<gwdb::Table *> &tables, size_t from, const std::function<void()> &work)
{
    if (from == tables.size()) {
        work();
        return true;
    }
    bool all = false;
    const bool outer = tables[from]->tryRunBatch([&] { all = inBatches(tables, from + 1, work); },
                                                 kBatchLockWaitMs);
    return outer && all;
}

} // namespace

void WriteInBatches(std::initializer_list<gwdb::Table *> tables, const std::function<bool()> &more,
                    const std::function<void()> &writeOne, const std::function<void()> &between, int batchSize)
{
    const std::vector<gwdb::Table *> list(tables);
    const int size = batchSize > 0 ? batchSize : 1;
    while (more()) {
        auto writeBatch = [&] {
            for (int n = 0; n < size && more(); ++n)
                writeOne();
        };
        if (!inBatches(list, 0, writeBatch))
            writeBatch();
        if (between)
            between();
    }
}

void WriteInBatches(gwdb::Table &table, const std::function<bool()> &more,
                    const std::function<void()> &writeOne, const std::function<void()> &between, int batchSize)
{
    WriteInBatches({&table}, more, writeOne, between, batchSize);
}

} // namespace gw
