// bench_qif_parser FILE [DATE_ORDER]: reads FILE and parses it into the model once; prints
// the time of the parse alone and of read + decode + parse, throughput and peak memory.
#include "BenchSupport.h"
#include "model/ParsedCategory.h"
#include "readers/QifParser.h"
#include "readers/ReaderDispatch.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: bench_qif_parser FILE [m/d/y|d/m/y|y/m/d]\n");
        return 2;
    }
    const QString dateOrder = argc == 3 ? QString::fromLocal8Bit(argv[2]) : u"m/d/y"_qs;
    BenchSupport::TParseRun run(argv[1]);
    // Called right before ParseStrings, so that the time of the parse alone leaves out the work
    // done while run was constructed.
    run.StartParse();
    long delivered = 0;
    long categories = 0;
    long progressCalls = 0;
    // Transactions and memorized records share the delivered counter, while categories are counted
    // apart and appear only in the report.
    const int count = ParseStrings(&TQIFParser::ParseLines, run.Lines(), run.FileName(),
                                   {.Progress =
                                        [&](TLoadMode, int) {
                                            ++progressCalls;
                                            return true;
                                        },
                                    .Transaction = [&](TParsedTransaction*) { ++delivered; },
                                    .Category =
                                        [&](TParsedCategory* C) {
                                            ++categories;
                                            // This callback has to free the category itself; the
                                            // transactions are kept until the process ends.
                                            delete C;
                                        },
                                    .Memorized = [&](TParsedTransaction*) { ++delivered; }},
                                   {.QifDateOrder = dateOrder});
    run.Report("records", count,
               u"lines=%1 categories=%2"_qs.arg(run.Lines().Count()).arg(categories));
    // Success needs a progress call and a returned count that matches delivered, categories left
    // out: 5 transactions, 2 memorized records and 3 categories pass only with a count of 7.
    return delivered == count && progressCalls > 0 ? 0 : 1;
}
