#include "engine/host/Headless.h"

#include <cstdlib>

#include "engine/core/Application.h"

namespace engine {

void PrepareHeadless() {
    Application::SetHeadless(true);
    // Anything that still reaches OpenAL then gets its null output instead of failing.
    ::setenv("ALSOFT_DRIVERS", "null", 1);
}

}  // namespace engine
