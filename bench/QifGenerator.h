#pragma once

#include <cstdio>

// Writes a deterministic QIF file of count records, the way a personal-finance program
// exports a whole data file: a category list, an account block, bank transactions (a fifth
// of them split) and a memorized list. The same count always gives the same bytes.
namespace QifGenerator {

void Write(long count, std::FILE* out);

} // namespace QifGenerator
