// The program's entry point: one executable, three editions chosen by the
// name it is started under (gwcrm, vovoz, vuvad).
#include "app/startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    gw::ChooseWindowSystem();
    QApplication app(argc, argv);
    return gw::RunProgram(argc > 0 ? argv[0] : "gwcrm");
}
