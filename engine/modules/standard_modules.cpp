/*
 * Hands one engine to each module, constructed in member order.
 */
#include "engine/modules/standard_modules.h"

namespace eng {

StandardModules::StandardModules(Engine& e) : ui(e), physics(e), tweens(e), audio(e) {}

}  // namespace eng
