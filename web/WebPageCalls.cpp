// What the page may ask of the running game: the state dump (the same JSON as an automation
// script's `dump`) and a click on a control by its path, so a test in the browser can read the
// game and find its way through the menus. The page frees the returned text.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "app/GameHooks.h"
#include "engine/content/PlayerPrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/StateDump.h"
#include "engine/ui/UISystem.h"

namespace {

char* CopyForPage(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* bb_web_state() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (!rt) return CopyForPage("null");
    // The game's dump reads what is running now, so hooks of its own serve as well as the
    // program's.
    const std::unique_ptr<bladebolt::GameHooks> hooks = bladebolt::CreateGameHooks();
    engine::StateDump dump;
    dump.Capture(*rt, engine::PlayerPrefs::Store());
    hooks->DumpState(dump.json());
    return CopyForPage(dump.Compact());
}

EMSCRIPTEN_KEEPALIVE int bb_web_click(const char* path) {
    engine::Runtime* rt = engine::Runtime::Current();
    engine::UISystem* ui = rt ? rt->GetSystem<engine::UISystem>() : nullptr;
    std::string error = "no interface";
    if (ui && ui->ClickPath(path, error)) return 1;
    engine::Log::Warning("page click on {}: {}", path, error);
    return 0;
}

}  // extern "C"
