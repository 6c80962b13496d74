#pragma once

#include <cstdio>
#include <cstdlib>

// A rule a harness states about its parser; breaking it is a finding, reported like a crash.
#define FUZZ_CHECK(rule)                                                      \
  do {                                                                        \
    if (!(rule)) {                                                            \
      std::fprintf(stderr, "fuzz rule broken at %s:%d: %s\n", __FILE__, __LINE__, #rule); \
      std::abort();                                                           \
    }                                                                         \
  } while (0)
