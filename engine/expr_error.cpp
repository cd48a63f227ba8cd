/*
 * Gives the expression code one shared place to raise its InvalidExpression error.
 */
#include "engine/expr_error.h"

#include "engine/engine_error.h"

namespace gwdb::detail {

void throwInvalidExpression()
{
    throw EngineError(ErrorKind::InvalidExpression, QStringLiteral("Invalid Query Expression"));
}

} // namespace gwdb::detail
