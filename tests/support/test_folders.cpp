/*
 * Builds program and data folders under one root and points GWCRM_HOME at the program folder while
 * the object lives. The variable belongs to the whole process, so the destructor restores it.
 */
#include "tests/support/test_folders.h"

#include "core/ini_file.h"

#include <QDir>

namespace gw::test {

TestFolders::TestFolders()
{
    // qgetenv gives an empty value for both unset and empty, so the flag tells them apart.
    m_hadHome = qEnvironmentVariableIsSet("GWCRM_HOME");
    m_previousHome = qgetenv("GWCRM_HOME");
    if (!m_root.isValid())
        return;
    m_program = m_root.path() + QStringLiteral("/program/");
    m_data = m_root.path() + QStringLiteral("/data/");
    m_valid = QDir().mkpath(m_program + QStringLiteral("LOG")) && QDir().mkpath(m_data);
    qputenv("GWCRM_HOME", QFile::encodeName(m_program));
    // A loopback broadcast address: packets sent to it stay on this machine.
    IniFile(m_program + QStringLiteral("LOG/GWTYPE.INI"))
        .writeString(QStringLiteral("SET"), QStringLiteral("CIDBROADCAST"), QStringLiteral("127.255.255.255"));
}

TestFolders::~TestFolders()
{
    if (m_hadHome)
        qputenv("GWCRM_HOME", m_previousHome);
    else
        qunsetenv("GWCRM_HOME");
}

void TestFolders::useDataFolder(bool networkClient)
{
    IniFile ini(m_program + QStringLiteral("LOG/QNUSER.INI"));
    ini.writeString(QStringLiteral("SERVER"), QStringLiteral("ServerName"), m_data);
    if (networkClient)
        ini.writeString(QStringLiteral("SERVER"), QStringLiteral("NetworkClient"), QStringLiteral("Y"));
}

} // namespace gw::test
