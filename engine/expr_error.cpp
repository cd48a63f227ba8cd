#include "expr_error.h"

#include <stdexcept>

namespace gwdb::detail {

void throwInvalidExpression()
{
    throw std::runtime_error("Invalid Query Expression");
}

} // namespace gwdb::detail
