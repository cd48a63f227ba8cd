#pragma once
// The records a report driver walks: a table cursor or a query result seen
// through a small adapter. Positions are record numbers for tables and row
// numbers (from 1) for query results; goTo moves back to a position that
// recordNumber gave.
//
// beginReport/endReport bracket a run: the adapter of a form's cursor holds
// its grid model's updates and keeps its form from closing in between.

#include <QtGlobal>

namespace printing {

class RecordSource {
public:
    virtual ~RecordSource() = default;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    virtual qint64 recordNumber() const = 0;
    virtual void goTo(qint64 recordNumber) = 0;
    virtual void beginReport() {}
    virtual void endReport() {}
};

// A query result: goTo(n) is the first row moved forward by n - 1 rows.
class RowSource : public RecordSource {
public:
    void goTo(qint64 row) override
    {
        first();
        for (qint64 i = 1; i < row && !eof(); ++i)
            next();
    }
};

// True while any report driver runs (the main window uses it to refuse
// closing a form whose records are being printed).
bool reportRunning();

} // namespace printing
