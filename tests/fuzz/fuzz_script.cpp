// Automation script parser fuzzing: any text either parses or is a script error with its line, and
// every parsed command can be described in messages.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    bladebolt::Script script;
    std::string error;
    if (!bladebolt::ParseScript(text, "fuzz.script", script, error)) {
        if (error.rfind("fuzz.script:", 0) != 0) std::abort();  // every error names file and line
        return 0;
    }
    for (const bladebolt::Command& c : script.commands) {
        if (c.line <= 0) std::abort();
        (void)c.value.Describe();  // what a failed expectation prints
    }
    return 0;
}
