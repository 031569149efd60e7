#include "engine/core/Application.h"

#include "engine/core/Time.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(int, OpenInNewTab, (const char* url), {
    return window.open(UTF8ToString(url), "_blank", "noopener") ? 1 : 0;
})
// clang-format on
#endif

namespace engine::Application {
namespace {

// The host process has one identity, one data directory and one quit request.
struct AppState {
    Identity identity;
    std::string dataPath;  // empty until first asked for or set
    bool headless = false;
    // Atomic, so a quit request may be written on one thread while the frame loop reads it on
    // another; the other fields have no such protection.
    std::atomic<bool> quit{false};
    std::function<bool(const std::string&)> opener;
};

AppState& State() {
    // Built on the first call, so code running during static initialisation can already use it.
    static AppState state;
    return state;
}

// Tries XDG_DATA_HOME, then HOME, then the home directory in the user's passwd entry. With
// HOME=/home/a and folder "untitled" the result is /home/a/.local/share/untitled.
std::string DefaultDataPath() {
    namespace fs = std::filesystem;
    const std::string& folder = State().identity.dataFolder;
    // Relative XDG paths are to be ignored, so only an absolute one counts.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return (fs::path(xdg) / folder).string();
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    // With no home directory at all, the bare folder name is returned, which is relative to the
    // working directory.
    if (!home || !*home) return folder;
    return (fs::path(home) / ".local" / "share" / folder).string();
}

bool IsSchemeChar(char c, bool first) {
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first) return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Only `a` is folded to lower case, so `b` must already be lower case. Folding by hand keeps the
// result independent of the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char lower =
            (a[i] >= 'A' && a[i] <= 'Z') ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        if (lower != b[i]) return false;
    }
    return true;
}

// Why the address may not be opened, or an empty string when it may.
std::string RefusalReason(std::string_view url) {
    // The whole address is scanned, not just the scheme, and the cast to unsigned keeps UTF-8
    // bytes from 0x80 up from counting as negative and so as control characters.
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return "it contains a control character";
    }
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return "it has no scheme";
    const std::string_view scheme = url.substr(0, colon);
    for (size_t i = 0; i < scheme.size(); ++i) {
        if (!IsSchemeChar(scheme[i], i == 0)) return "it has no scheme";
    }
    if (EqualsIgnoreCase(scheme, "mailto")) return {};
    if (EqualsIgnoreCase(scheme, "http") || EqualsIgnoreCase(scheme, "https")) {
        const std::string_view rest = url.substr(colon + 1);
        const bool hasHost =
            rest.size() > 2 && rest.substr(0, 2) == "//" && rest.find_first_of("/?#", 2) != 2;
        return hasHost ? std::string() : "it has no host";
    }
    // Cut to 32 characters so that a very long scheme cannot flood the log.
    return fmt::format("scheme \"{}\" is not allowed", scheme.substr(0, 32));
}

#ifndef __EMSCRIPTEN__
// Started directly, never through a shell, so nothing in the address is interpreted. The child is
// waited for on a thread of its own: the frame never blocks and no zombie is left behind.
bool SpawnXdgOpen(const std::string& url) {
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A spawned program inherits the signal mask and any ignored signals. Clearing the mask and
    // restoring default handling gives xdg-open a normal start whatever this process has changed.
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    // posix_spawnp returns its error number instead of setting errno, hence strerror(rc).
    if (rc != 0) {
        Log::Warning("could not open address: xdg-open did not start ({})", std::strerror(rc));
        return false;
    }
    try {
        // The pid is captured by value because this function returns while the thread may still be
        // waiting.
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error& e) {
        // The child is already running when the thread cannot be made, so the result is still
        // true.
        Log::Warning("xdg-open started but cannot be waited for: {}", e.what());
    }
    return true;
}
#endif

#ifdef __EMSCRIPTEN__
// In the browser the address opens in a new tab, which knows nothing of this page.
bool OpenWithSystem(const std::string& url) {
    return OpenInNewTab(url.c_str()) != 0;
}
#else
bool OpenWithSystem(const std::string& url) {
    return SpawnXdgOpen(url);
}
#endif

}  // namespace

void SetIdentity(Identity identity) {
    State().identity = std::move(identity);
}

// The view points into the stored identity, as do the two below, so it must not be kept across a
// SetIdentity call.
std::string_view identifier() {
    return State().identity.identifier;
}
std::string_view version() {
    return State().identity.version;
}
std::string_view productName() {
    return State().identity.productName;
}

const std::string& persistentDataPath() {
    AppState& s = State();
    // An empty path means "not decided yet"; the computed default is stored, so later changes to
    // the environment or the identity do not move it.
    if (s.dataPath.empty()) s.dataPath = DefaultDataPath();
    return s.dataPath;
}

void SetPersistentDataPath(std::string dir) {
    State().dataPath = std::move(dir);
}

// The first matching macro wins, and Editor is never returned from here.
RuntimePlatform platform() {
#if defined(__EMSCRIPTEN__)
    return RuntimePlatform::WebGLPlayer;
#elif defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
    return RuntimePlatform::IPhonePlayer;
#else
    return RuntimePlatform::LinuxPlayer;
#endif
}

bool isMobilePlatform() {
    const RuntimePlatform p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

void SetHeadless(bool headless) {
    State().headless = headless;
}
bool isHeadless() {
    return State().headless;
}

// One setting with two doors: the frame loop reads it through Time.
int targetFrameRate() {
    return Time::targetFrameRate();
}
void SetTargetFrameRate(int fps) {
    Time::SetTargetFrameRate(fps);
}

void Quit() {
    State().quit = true;
}
bool quitRequested() {
    return State().quit;
}
void ClearQuitRequest() {
    State().quit = false;
}

#ifndef __EMSCRIPTEN__
namespace {

// Only the lock-free store of the quit flag: nothing else is safe in a signal handler.
void OnTerminationSignal(int) {
    State().quit.store(true);
}

}  // namespace
#endif

void QuitOnTerminationSignals() {
#ifndef __EMSCRIPTEN__
    static_assert(std::atomic<bool>::is_always_lock_free);
    (void)State();  // made before any signal can arrive
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM}) ::sigaction(signal, &action, nullptr);
#endif
}

bool OpenURL(std::string_view url) {
    if (const std::string reason = RefusalReason(url); !reason.empty()) {
        Log::Warning("refused to open address: {}", reason);
        return false;
    }
    // The view need not end in a null character, while the openers need a std::string.
    const std::string address(url);
    AppState& s = State();
    // Tested after the refusal check, so headless runs reject the same addresses as normal ones,
    // and an installed opener is not called.
    if (s.headless) {
        Log::Info("open address: {}", address);
        return true;
    }
    return s.opener ? s.opener(address) : OpenWithSystem(address);
}

void SetUrlOpener(std::function<bool(const std::string&)> opener) {
    State().opener = std::move(opener);
}

}  // namespace engine::Application
