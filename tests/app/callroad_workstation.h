#pragma once
// The workstation of the main-window caller road tests: a data folder with
// one customer (code 7, office 0212345678) and port 1 a caller-ID terminal
// (device code 4) on a pseudo-terminal; its main window.
#include "tests/support/pseudo_terminal.h"

#include "app/form_main.h"
#include "callerid/cid_window.h"
#include "core/cp949.h"
#include "core/ini_file.h"
#include "core/session.h"
#include "data/data_folder_setup.h"
#include "data/tables_customer.h"
#include "tests/support/dbfread.h"
#include "tests/support/scripted_prompts.h"
#include "tests/support/test_folders.h"

#include <QJsonArray>
#include <QJsonObject>

namespace gw::test {

struct Workstation {
    Workstation()
    {
        folders.useDataFolder();
        CreateMissingTables(folders.dataFolder());
        DataTable gwm;
        OpenCustomerTable(gwm);
        gwdb::Table &t = gwm.table();
        t.appendBlank();
        t.setText(t.fieldIndex(QStringLiteral("GWM05")), "         7");
        t.setText(t.fieldIndex(QStringLiteral("GWM01")), cp949::encode(QStringLiteral("홍길동")));
        t.setText(t.fieldIndex(QStringLiteral("GWM27")), "0212345678");
        t.setText(t.fieldIndex(QStringLiteral("CID27")), "0212345678");
        t.post();
        t.unlock();
        gwm.close();
        IniFile ini(folders.programLog() + "GWTYPE.INI");
        ini.writeString("SET", "CIDOK", "Y");
        ini.writeString("SET", "CIDPORT", "COM1");
        ini.writeString("SET", "CIDTYPE", "4");
        ini.writeString("PORTMAP", "COM1", pty.slavePath());
        session().edition = 1;
        session().clearCidPopupHolds();
    }
    QJsonArray callLog() const
    {
        return testsupport::readDbf(folders.dataFolder() + "CIDLOG.DBF", true)
            .value("records")
            .toArray();
    }
    // A call on channel 1 as the terminal sends it.
    bool ring(const QByteArray &number) const { return pty.write("\x02" "10" + number + "\x03"); }

    TestFolders folders;
    ScriptedPrompts prompts;
    PseudoTerminal pty;
};

// The main window of such a workstation with its caller-ID window, started
// as showing the window starts it (ports, notice sender).
struct StartedMainWindow {
    StartedMainWindow()
    {
        window.setTreatAsActive(true);
        main.setCallerIdWindows(&window, nullptr);
        main.startCallerId();
    }
    ~StartedMainWindow() { main.stopCallerId(); }
    TFormMain main{1};
    TFormGWCIDLOG window;
};

} // namespace gw::test
