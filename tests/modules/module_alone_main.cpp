// Links every object of one module library (whole archive) with nothing but
// the libraries that module declares, and starts: a module that reached into
// another module's code would not link here.
#include <QApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::printf("%s alone\n", GW_MODULE);
    return 0;
}
