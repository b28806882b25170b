#pragma once

#include <cstdio>
#include <string>

// Writes large, deterministic statement files for the benchmarks: the same kind and count
// always give the same bytes.
namespace StatementGenerator {

// Kinds: "ofx-sgml-bank", "ofx-xml-bank", "ofx-sgml-card", "ofx-xml-investment",
// "qif-bank".
bool IsKnownKind(const std::string& kind);
std::string KnownKinds();
void Write(const std::string& kind, long count, std::FILE* out);

} // namespace StatementGenerator
