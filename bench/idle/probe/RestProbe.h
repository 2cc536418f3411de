#pragma once

namespace vantorel::bench {

// The idle benchmark's child programs install this before their application
// object exists (qAddPreRoutine). With VT_REST_MS set it waits until the
// window shows the page of VT_REST_PAGE (a bar label, "signin", "dashboard",
// or empty for a window without pages), lets it settle for VT_REST_SETTLE_MS,
// then counts the frames drawn and the CPU time of the process over
// VT_REST_MS and prints "rest frames=<n> cpu_ms=<t>" on stdout, preceded by
// a "rest running <file> <type>" line for each animation then running.
void installRestProbe();

} // namespace vantorel::bench
