#pragma once
// The one exception class of the table engine. It carries the message a user
// should see (Korean) and a kind that callers may test.

#include <QString>
#include <stdexcept>

namespace gwdb {

enum class ErrorKind {
    FileMissing,        // the .DBF (or its .SMT) does not exist
    FileLocked,         // another workstation/process holds the table (exclusive open refused)
    DamagedFile,        // header, field descriptors, memo pointer or block damaged
    WrongPassword,      // table password does not decrypt the table
    LockTimeout,        // a record/header/table lock could not be had in the engine time-out
    WaitGivenUp,        // the user ended a lock wait (locks::WaitWatcher): the command ends, nothing more to say
    InvalidExpression,  // "Invalid Query Expression" (expression layer)
    FieldNotFound,      // no field of that name
    ValueTooLarge,      // a number or value does not fit its field
    InvalidArgument,    // bad field definition, bad record number, wrong type
    NotOpen,            // the table is closed
    NotExclusive,       // the operation needs the exclusive open
    ReadOnly,           // the file cannot be written
    IoError,            // read/write/create/rename failed (disk full, rights)
    IndexError,         // index layer errors
    QueryError          // SQL layer errors
};

class EngineError : public std::runtime_error {
public:
    EngineError(ErrorKind kind, const QString &message);

    ErrorKind kind() const noexcept { return m_kind; }
    // The Korean message the forms show.
    const QString &message() const noexcept { return m_message; }

private:
    ErrorKind m_kind;
    QString m_message;
};

} // namespace gwdb
