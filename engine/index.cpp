#include "index.h"

namespace gwdb {

struct CompoundIndex::Impl {};

CompoundIndex::CompoundIndex(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
CompoundIndex::~CompoundIndex() = default;

} // namespace gwdb
