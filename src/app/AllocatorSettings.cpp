// Executables link jemalloc and read these settings at start-up. Huge pages are refused, even
// where the system would give them: a huge page must be cut from a large free block, and a
// virtual machine's host takes such blocks back soon after they are freed, so every huge page
// is memory the host has to supply afresh (a million-row statement took 3 to 4 s that way,
// against 1.4 s on small pages, which come from memory freed moments ago).
extern "C" {
extern const char* malloc_conf;
const char* malloc_conf = "thp:never,metadata_thp:disabled";
}
