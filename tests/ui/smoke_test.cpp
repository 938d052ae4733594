/*
 * Checks that an engine with an event system survives one step.
 */
#include <gtest/gtest.h>
#include "engine/headless/runner.h"
#include "platform/ui.h"
using namespace eng;
TEST(UISmoke, Builds) { HeadlessRunner r; EventSystem es; r.Step(); }
