// The yardstick of the start-up and idle benchmarks: a Qt Quick window of the
// app's size with nothing in it, built with the same Qt and flags as the app;
// or ("breathing") with only the Home page's three circles breathing as they
// do there. The idle benchmark's probe acts only when that benchmark runs it.
#include "RestProbe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

#include <cstring>

int main(int argc, char* argv[])
{
    qAddPreRoutine(vantorel::bench::installRestProbe);
    QGuiApplication app(argc, argv);
    const bool breathing = argc > 1 && std::strcmp(argv[1], "breathing") == 0;
    QQmlApplicationEngine engine;
    engine.loadData(breathing ? "import QtQuick\n"
                                "Window {\n"
                                "    width: 720; height: 720\n"
                                "    minimumWidth: 720; maximumWidth: 720; minimumHeight: 720; maximumHeight: 720\n"
                                "    visible: true\n"
                                "    color: '#f4f6fb'\n"
                                "    property real pulse\n"
                                "    SequentialAnimation on pulse {\n"
                                "        loops: Animation.Infinite\n"
                                "        NumberAnimation { from: 0; to: 1; duration: 1200; easing.type: Easing.InOutSine }\n"
                                "        NumberAnimation { from: 1; to: 0; duration: 1200; easing.type: Easing.InOutSine }\n"
                                "    }\n"
                                "    Repeater {\n"
                                "        model: [[260, 0.06], [170, 0.03], [90, 0.01]]\n"
                                "        Rectangle {\n"
                                "            required property var modelData\n"
                                "            anchors.centerIn: parent\n"
                                "            width: modelData[0]; height: width; radius: width / 2\n"
                                "            color: Qt.rgba(1, 1, 1, 0.45)\n"
                                "            scale: 1 + modelData[1] * pulse * 0.3\n"
                                "        }\n"
                                "    }\n"
                                "}\n"
                              : "import QtQuick\n"
                                "Window {\n"
                                "    width: 720; height: 720\n"
                                "    minimumWidth: 720; maximumWidth: 720; minimumHeight: 720; maximumHeight: 720\n"
                                "    visible: true\n"
                                "}\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    return QGuiApplication::exec();
}
