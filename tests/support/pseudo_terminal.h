#pragma once
// A pseudo-terminal pair standing for a caller-ID device: the program opens
// the slave end as its serial port, the test writes device frames into the
// master end.
#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace gw::test {

class PseudoTerminal {
public:
    PseudoTerminal()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        if (const char *name = ::ptsname(m_master))
            m_slave = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal()
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    bool isValid() const { return !m_slave.isEmpty(); }
    QString slavePath() const { return m_slave; }
    bool write(const QByteArray &bytes) const
    {
        return ::write(m_master, bytes.constData(), bytes.size()) == bytes.size();
    }

private:
    int m_master = -1;
    QString m_slave;
};

} // namespace gw::test
