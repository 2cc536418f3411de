// The program as users run it, with the probe of the idle benchmark.
#include "RestProbe.h"

#include "host/HostMain.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    qAddPreRoutine(vantorel::bench::installRestProbe);
    return vantorel::host::runProgram(argc, argv);
}
