// The program's entry point. Start-up (single instance, login, edition by
// executable name, the main window) grows here; until then a plain window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("통합고객관리"));
    window.resize(1024, 700);
    window.show();
    return app.exec();
}
