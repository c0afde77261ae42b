// jemalloc reads its settings from this symbol of the program at its first allocation.
// Pages freed go back to the system after about a second, given back by one background
// thread even while the program is idle: a synchronisation's leftovers do not stay
// resident under the next one, and the few megabytes a second of freeing in a large
// table's write are still reused rather than faulted in afresh.
extern "C" const char *malloc_conf =
    "background_thread:true,max_background_threads:1,dirty_decay_ms:1000,muzzy_decay_ms:0";
