// bench_ofx_parser FILE: reads FILE and parses it into the model once; prints the time of
// the parse alone and of read + decode + parse, throughput and peak memory.
#include "BenchSupport.h"
#include "readers/OfxParser.h"
#include "readers/ReaderDispatch.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_ofx_parser FILE\n");
        return 2;
    }
    BenchSupport::TParseRun run(argv[1]);
    run.StartParse();
    long delivered = 0;
    const int count = ParseStrings(&TOFXParser::ParseLines, run.Lines(), run.FileName(),
                                   {.Transaction = [&](TParsedTransaction*) { ++delivered; }});
    run.Report("transactions", count);
    return delivered == count ? 0 : 1;
}
