// The headless runner is header-only; this unit keeps the library non-empty for the build.
#include "engine/headless/runner.h"
