// Links every object file of the logic libraries, and QtCore, QtSql,
// QtNetwork (and QtGui, which printing lays text out with) but not
// QtWidgets: if any logic code used a widget, this program would not link.
// It also fails when QtWidgets arrived some other way (a logic library
// linking it publicly): then the library is loaded into this process.
#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
#ifdef __linux__
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Widgets")) {
        std::puts("a logic library brought in QtWidgets");
        return 1;
    }
#endif
    std::puts("logic libraries link without QtWidgets");
    return 0;
}
