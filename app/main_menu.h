#pragma once
// The main window's menu and toolbar: every command with its rights check,
// the maintenance commands around the released ports and tables, and the
// device setup. A command whose module is not part of this build stays in
// the menu and says so.
#include <QObject>

class QAction;
class QMenu;
#include <functional>

namespace gw {

class TFormMain;

class MainMenu : public QObject {
    Q_OBJECT
public:
    // Builds the menu bar and toolbar of main (actions named Menu...).
    explicit MainMenu(TFormMain &main);

    QAction *action(const QString &objectName) const;

    // The commands (each runs inside the shared action handler).
    void showCustomerRecord();
    void showCustomerLedger();
    void showCustomerSmsList();
    void sendDirectSms();
    void showCallerIdWindow();
    void showAbout();
    void showCalendar();
    void showOwnerInfo();
    void userPassword();
    void dataFolder();
    void systemCheck();
    void deleteAll();
    void deviceSetup();
    void backup();
    void restore();
    void exitProgram();

private:
    QAction *add(QMenu *menu, const char *name, const QString &caption,
                 const std::function<void()> &command);
    void closeCallerIdWindow();

    TFormMain &m_main;
};

// The message of a command whose window is not part of this build.
QString NotAvailableMessage(const QString &caption);

} // namespace gw
