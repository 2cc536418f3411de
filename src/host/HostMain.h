#pragma once

#include <QtGlobal>

namespace vantorel::host {

// The program's whole run: application object, host, app, event loop. The one
// function App exports; everything else in it is internal, which spares the
// dynamic loader a symbol lookup per function at every start.
Q_DECL_EXPORT int runProgram(int argc, char* argv[]);

} // namespace vantorel::host
