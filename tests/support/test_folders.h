#pragma once
// Temporary program and data folders for a test. While it lives,
// GWCRM_HOME names its program folder (the previous value is restored after).
// The program folder's LOG/GWTYPE.INI always carries
// [SET] CIDBROADCAST=127.255.255.255, so no test ever broadcasts beyond
// this machine.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace gw::test {

class TestFolders {
public:
    TestFolders();
    ~TestFolders();
    TestFolders(const TestFolders &) = delete;
    TestFolders &operator=(const TestFolders &) = delete;

    bool isValid() const { return m_valid; }
    // Both end with '/'.
    QString programFolder() const { return m_program; }
    QString dataFolder() const { return m_data; }
    // The program folder's LOG (created).
    QString programLog() const { return m_program + QStringLiteral("LOG/"); }

    // Points the program folder's LOG/QNUSER.INI [SERVER] ServerName at the
    // data folder (the program folder itself when empty).
    void useDataFolder(bool networkClient = false);

private:
    QTemporaryDir m_root;
    QString m_program;
    QString m_data;
    QByteArray m_previousHome;
    bool m_hadHome = false;
    bool m_valid = false;
};

} // namespace gw::test
