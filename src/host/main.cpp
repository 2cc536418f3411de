/*
 * Hands the arguments to runProgram and returns its exit code.
 */
#include "host/HostMain.h"

int main(int argc, char* argv[])
{
    return vantorel::host::runProgram(argc, argv);
}
