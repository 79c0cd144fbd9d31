#pragma once

namespace velmoor::bench {

// Calls of malloc, calloc, realloc and the aligned allocators since the program started. The
// other engines are C or allocate through malloc, so their programs count at that level (C++'s
// operator new reaches malloc too, and is counted there once).
long long MallocCount();

}  // namespace velmoor::bench
