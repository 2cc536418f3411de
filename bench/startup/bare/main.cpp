// The yardstick of the start-up benchmark: a Qt Quick window of the app's size
// with nothing in it, built with the same Qt and flags as the app.
#include <QGuiApplication>
#include <QQmlApplicationEngine>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\n"
                    "Window {\n"
                    "    width: 720; height: 720\n"
                    "    minimumWidth: 720; maximumWidth: 720; minimumHeight: 720; maximumHeight: 720\n"
                    "    visible: true\n"
                    "}\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
