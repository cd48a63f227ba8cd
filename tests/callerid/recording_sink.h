#pragma once
// A call sink for tests: records every call as "label|number" and every
// keyphone record.

#include "callerid/cid_decoder.h"

#include <QList>
#include <QStringList>

namespace gw::test {

class RecordingSink : public CidCallSink {
public:
    void callerNumber(const QString &lineLabel, const QString &number) override
    {
        calls.append(lineLabel + QLatin1Char('|') + number);
    }
    void keyphoneRecord(const KeyphoneCallRecord &record) override { records.append(record); }

    QStringList calls;
    QList<KeyphoneCallRecord> records;
};

} // namespace gw::test
