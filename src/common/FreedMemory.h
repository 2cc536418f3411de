#pragma once

// Memory that a burst of work allocated and freed again (a large
// configuration parsed, a long answer decoded) goes back to the system; the
// allocator would otherwise keep it as resident memory of an idle app.

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vantorel {

inline void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace vantorel
