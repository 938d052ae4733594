// A fuzz target's checks: a failed one ends the run with "<target>: <what>" on stderr, and the
// fuzzer keeps the input as a finding.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzz {

struct Checker {
  const char* target;
  void operator()(bool ok, const char* what) const {
    if (!ok) {
      std::fprintf(stderr, "%s: %s\n", target, what);
      std::abort();
    }
  }
};

}  // namespace fuzz
