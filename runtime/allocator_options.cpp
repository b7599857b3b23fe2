// jemalloc's settings for every program that links it (gate_allocator); a
// program's own malloc_conf adds to them. One arena: the work allocates on
// one thread, and a second arena is memory that jemalloc must find when that
// thread starts, where it crashes under a low limit on the address space if
// it cannot. No thread cache at first: setting one up fails the same way, so
// runOnLargeStack turns it on for the worker where the limit leaves room.
// jemalloc reads this symbol after malloc_conf and MALLOC_CONF, which
// therefore cannot undo these two.
extern "C" {
const char* malloc_conf_2_conf_harder = "narenas:1,tcache:false";
}
