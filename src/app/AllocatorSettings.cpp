// Executables link jemalloc and read these settings at start-up. A large statement becomes
// millions of small objects; backing them with transparent huge pages cuts the page-fault
// work that otherwise costs more than the parse itself.
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "thp:always,metadata_thp:always";
}
