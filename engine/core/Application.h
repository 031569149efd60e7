#pragma once
// Who the running program is and what it runs on, plus the few process-wide requests the game makes
// of its host: where to keep its data, the frame rate it wants, quitting, and opening addresses.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WebGLPlayer, Android, IPhonePlayer, Editor };

namespace Application {

using engine::RuntimePlatform;

// Who the program says it is. The game's own comes from its content (application.json); until
// then the engine answers with a placeholder of its own.
struct Identity {
    std::string identifier = "org.example.untitled";
    std::string version = "0.0.0";
    std::string productName = "Untitled";
    std::string dataFolder = "untitled";  // the folder under the user's data directory
};
void SetIdentity(Identity identity);

std::string_view identifier();
std::string_view version();
std::string_view productName();

// Where the preference store and other saved data live: $XDG_DATA_HOME/<data folder>, else
// $HOME/.local/share/<data folder>, unless set. Setting an empty path returns to that default.
const std::string& persistentDataPath();
void SetPersistentDataPath(std::string dir);

RuntimePlatform platform();
bool isMobilePlatform();

void SetHeadless(bool headless);
bool isHeadless();

// Frames per second the game asks for; -1 leaves it to the platform.
int targetFrameRate();
void SetTargetFrameRate(int fps);

// Asks the frame loop to stop after the current frame.
void Quit();
bool quitRequested();
void ClearQuitRequest();
// SIGINT and SIGTERM ask for Quit, so a run stopped either way ends as a finished one does: the
// saves written, a recording closed, temporary folders removed. A second signal ends the process
// at once.
void QuitOnTerminationSignals();

// Opens a web (http, https) or mail (mailto) address in the user's browser or mail program.
// Anything else is refused with a warning. Headless runs only log the address. Returns whether the
// address was accepted and handed on.
bool OpenURL(std::string_view url);
// Replaces the desktop opener (tests); nullptr restores it.
void SetUrlOpener(std::function<bool(const std::string&)> opener);

}  // namespace Application
}  // namespace engine
