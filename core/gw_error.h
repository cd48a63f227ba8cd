#pragma once
// The exception a routine raises when an action cannot go on and the user
// must be told why. It carries the Korean message to show; what() holds it
// in UTF-8 (as every std::exception the action handler catches is read).

#include <QString>
#include <stdexcept>

namespace gw {

class UserError : public std::runtime_error {
public:
    explicit UserError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace gw
