// generate_statement KIND COUNT FILE: writes a deterministic statement of COUNT records.
#include "StatementGenerator.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    // The argument count is tested first, so that argv[1] and argv[2] are read only when present.
    if (argc != 4 || !StatementGenerator::IsKnownKind(argv[1]) || std::atol(argv[2]) < 0) {
        std::fprintf(stderr, "usage: generate_statement KIND COUNT FILE\nkinds: %s\n",
                     StatementGenerator::KnownKinds().c_str());
        return 2;
    }
    std::FILE* out = std::fopen(argv[3], "wb");
    if (!out) {
        std::perror(argv[3]);
        return 1;
    }
    StatementGenerator::Write(argv[1], std::atol(argv[2]), out);
    // Closing flushes what is still buffered, so a write that fails here also gives exit code 1.
    return std::fclose(out) == 0 ? 0 : 1;
}
