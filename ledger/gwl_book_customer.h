#pragma once
// The customer whose code a ledger window keeps (a customer's receipts
// ledger, a customer's cash book). Every write of the window runs under
// the customer's record lock with the code the customer holds then
// (data/customer_code_write.h): when another workstation changed the code
// meanwhile, the window follows it (its book takes the new key) and the
// user is told; when it deleted the customer, nothing is written and the
// write is refused with a message.

#include "data/customer_code_write.h"
#include "data/table_framework.h"

#include <QString>

#include <functional>

namespace gw {

class BookCustomer {
public:
    // code: the customer's code as stored (blank: the book is no
    // customer's, and writes run without a lock).
    void open(const QString &code);
    void close();

    // Runs write(code) under the customer's lock with the code it holds now
    // and returns what the user is to be told (empty: nothing). Throws a
    // UserError, write not run, when the customer was deleted meanwhile.
    QString write(const std::function<void(const QString &code)> &write);

    // As write: follow(code) first (the window takes the code the customer
    // holds), then write(); a code changed meanwhile is told to the user.
    void writeFollowing(const std::function<void(const QString &code)> &follow,
                        const std::function<void()> &write);

private:
    DataTable m_gwm;
    GuardedEdit m_note;
    QString m_code;
};

} // namespace gw
