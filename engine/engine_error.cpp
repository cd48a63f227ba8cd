/*
 * Keeps the message twice: UTF-8 for what(), QString for message().
 */
#include "engine/engine_error.h"

namespace gwdb {

EngineError::EngineError(ErrorKind kind, const QString &message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
{
}

} // namespace gwdb
