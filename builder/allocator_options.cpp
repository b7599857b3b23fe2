// Gatewright's options for jemalloc, which reads this symbol when the
// program is linked with it (and nothing else does). thp:always backs the
// heap with transparent huge pages where the system allows them (the usual
// "madvise" setting): the end-of-input walks jump across tens of megabytes of
// packed trees and node flags, and with 2 MiB pages far fewer of those jumps
// miss the address-translation cache. Gatescribe, whose heap stays at a few
// megabytes, would only pay for the larger pages. The settings every program
// shares are in runtime/allocator_options.cpp.
extern "C" {
const char* malloc_conf = "thp:always";
}
