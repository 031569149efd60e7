// What the page may ask of the running game: the state dump (the same JSON as an automation
// script's `dump`), a click on a control by its path, and where a control is, so a test in the
// browser can read the game and tap its way through the menus (the page frees the returned
// text); and to hold back a scene whose files have not come yet.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "engine/content/PlayerPrefs.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/debug/StateDump.h"
#include "engine/ui/UISystem.h"
#include "game/BladeboltGame.h"

namespace {

// The page's answer to whether a scene's late files have all come (see index.html).
EM_JS(int, PageSceneReady, (const char* name),
      { return Module.sceneReady(UTF8ToString(name)) ? 1 : 0; });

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
    // The game's dump reads what is running now, so a module of its own serves as well as the
    // program's.
    const std::unique_ptr<engine::GamePlugin> game = bladebolt::CreateBladeboltGame({});
    engine::StateDump dump;
    dump.Capture(*rt, engine::PlayerPrefs::Store());
    game->DumpState(dump.json());
    return CopyForPage(dump.Compact());
}

// From the first frame on, a scene whose files the page is still fetching waits for them: the
// running scene goes on behind the page's loading screen until they have come.
EMSCRIPTEN_KEEPALIVE void bb_web_wait_for_files() {
    if (engine::Runtime* rt = engine::Runtime::Current())
        rt->SetSceneReady(
            [](const std::string& name) { return PageSceneReady(name.c_str()) != 0; });
}

EMSCRIPTEN_KEEPALIVE int bb_web_click(const char* path) {
    engine::Runtime* rt = engine::Runtime::Current();
    engine::UISystem* ui = rt ? rt->GetSystem<engine::UISystem>() : nullptr;
    std::string error = "no interface";
    if (ui && ui->ClickPath(path, error)) return 1;
    engine::Log::Warning("page click on {}: {}", path, error);
    return 0;
}

// Where to tap the control at `path`: "[x, y, width, height]", the point from the top-left corner
// of the interface's screen and that screen's size, in the interface's pixels (which need not be
// the canvas's: a test scales by the canvas's size on the page), or "null" with the reason in the
// log.
EMSCRIPTEN_KEEPALIVE char* bb_web_where(const char* path) {
    engine::Runtime* rt = engine::Runtime::Current();
    engine::UISystem* ui = rt ? rt->GetSystem<engine::UISystem>() : nullptr;
    std::string error = "no interface";
    engine::Vector2 centre;
    if (!ui || !ui->ControlAt(path, centre, error)) {
        engine::Log::Warning("page look-up of {}: {}", path, error);
        return CopyForPage("null");
    }
    const engine::Vector2 screen = ui->screenSize();
    return CopyForPage("[" + std::to_string(centre.x) + ", " + std::to_string(screen.y - centre.y) +
                       ", " + std::to_string(screen.x) + ", " + std::to_string(screen.y) + "]");
}

}  // extern "C"
