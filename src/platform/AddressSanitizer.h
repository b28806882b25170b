#pragma once

// RAVELLE_ADDRESS_SANITIZER is 1 in builds with the address sanitizer, 0 otherwise. GCC
// announces the sanitizer with __SANITIZE_ADDRESS__; clang 14, which builds the fuzz
// targets, only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define RAVELLE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAVELLE_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef RAVELLE_ADDRESS_SANITIZER
#define RAVELLE_ADDRESS_SANITIZER 0
#endif
