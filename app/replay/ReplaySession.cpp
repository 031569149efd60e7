#include "app/replay/ReplaySession.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <ostream>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "engine/content/PlayerPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/Log.h"
#include "engine/host/FrameLoop.h"
#include "engine/render/Screen.h"
#include "engine/setup/GamePlugin.h"

namespace bladebolt {
namespace fs = std::filesystem;
namespace {

// Where the "Record replays" setting keeps the player's recordings, under the data folder.
constexpr const char* kReplayFolder = "replays";

// The text must fit in 32 bytes with its terminator, or strftime leaves the buffer undefined. The
// longer format used here yields 20 characters.
std::string UtcStamp(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, format, &utc);
    return text;
}

// Replays run on a data folder of their own, holding the settings the recording began with,
// so the player's own saved campaign is neither read nor touched.
fs::path MakeTemporaryDataDir() {
    // mkdtemp writes the folder's real name over the six X's, so it needs this writable copy. An
    // empty path tells Prepare that it failed.
    std::string pattern = (fs::temp_directory_path() / "bladebolt-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// Sorts the preferences into one map per type, so that RestorePrefs can put each value back with
// the setter of its own type.
void SnapshotPrefs(ReplayHeader& h) {
    for (const auto& [key, value] : engine::PlayerPrefs::Store()) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) h.prefInts[key] = *i;
        if (const auto* f = std::get_if<float>(&value)) h.prefFloats[key] = *f;
        if (const auto* s = std::get_if<std::string>(&value)) h.prefStrings[key] = *s;
    }
}

// Empties the open store first, so a key the recording did not have is missing in the replay too.
// That is why Prepare must already have moved the run to its temporary folder.
void RestorePrefs(const ReplayHeader& h) {
    engine::PrefStore& store = engine::PlayerPrefs::Store();
    store.DeleteAll();
    for (const auto& [key, value] : h.prefInts) store.SetInt(key, value);
    for (const auto& [key, value] : h.prefFloats) store.SetFloat(key, value);
    for (const auto& [key, value] : h.prefStrings) store.SetString(key, value);
}

// Two runs started in the same second must not write one file: the name is claimed by creating
// it exclusively, and a taken name gets a counter ("-2", "-3", ...). Should the folder refuse
// even the first claim, the plain name is returned so the writer reports why.
std::string ClaimReplayName(const fs::path& first) {
    for (int n = 1; n <= 99; ++n) {
        const fs::path path =
            n == 1 ? first
                   : first.parent_path() / fmt::format("{}-{}{}", first.stem().string(), n,
                                                       first.extension().string());
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return path.string();
        }
        if (errno != EEXIST) break;
    }
    return first.string();
}

std::string RecordingPath(const AppOptions& o, const engine::GamePlugin& game) {
    if (!o.recordFile.empty()) return o.recordFile;
    if (!game.RecordsReplays()) return {};
    const fs::path folder = fs::path(engine::Application::persistentDataPath()) / kReplayFolder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return (folder / ("bladebolt-" + UtcStamp("%Y%m%d-%H%M%S") + ".bbreplay")).string();
}

}  // namespace

std::string ContentChecksum(const fs::path& contentDir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(contentDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path());
    // Directory iteration has no fixed order, and the hash depends on order, so the same content
    // must be sorted to give the same checksum.
    std::sort(files.begin(), files.end());
    engine::Fnv1a h;
    std::vector<char> buffer(64 * 1024);
    for (const fs::path& file : files) {
        const std::string name = fs::relative(file, contentDir, ec).generic_string();
        // The name is relative, so the folder may lie anywhere. Its terminating zero is mixed in
        // too, which keeps the name apart from the bytes after it: "ab" then "c" differs from "a"
        // then "bc".
        h.Mix(name.c_str(), name.size() + 1);
        std::ifstream in(file, std::ios::binary);
        // The last, short block makes read fail but still leaves its bytes counted in gcount. A
        // file of 150,000 bytes gives blocks of 65,536, 65,536 and 18,928, then a count of 0 ends
        // the loop.
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
               in.gcount() > 0)
            h.Mix(buffer.data(), static_cast<size_t>(in.gcount()));
    }
    return fmt::format("{:016x}", h.value());
}

// The error code overload reports a failed removal instead of throwing out of the destructor.
ReplaySession::~ReplaySession() {
    std::error_code ec;
    if (!tempDataDir_.empty()) fs::remove_all(tempDataDir_, ec);
}

// Finishes the recording here as well, for runs that never got to Finish. The loop was given raw
// pointers, so the taps are removed before their objects are destroyed.
void ReplaySession::Close() {
    if (recorder_) recorder_->Finish();
    if (loop_) {
        if (recorder_) loop_->RemoveTap(recorder_.get());
        if (player_) loop_->RemoveTap(player_.get());
    }
    recorder_.reset();
    player_.reset();
    loop_ = nullptr;
}

int ReplaySession::Prepare(AppOptions& o, bool hasDisplay, std::ostream& err) {
    if (o.replayFile.empty()) return -1;
    std::string error;
    if (!LoadReplay(o.replayFile, file_, error)) {
        err << "bladebolt: " << error << std::endl;
        return kExitReplayRefused;
    }
    // Leaves before replaying_ or the options are touched; having nothing to play counts as
    // success, not as a refusal.
    if (file_.frames == 0) {
        err << fmt::format("bladebolt: the recording ends before its first frame ({})",
                           file_.damage)
            << std::endl;
        return 0;
    }
    replaying_ = true;
    const ReplayHeader& h = file_.header;
    o.seed = h.seed;
    o.stage = h.stage;
    o.hero = h.hero;
    o.touch = h.touch;
    o.autoplay = h.autoplay;
    o.frames = file_.frames;
    o.seconds = 0;
    o.settingsUrl = "";  // a server's answer comes when it likes; the run must not wait on it
    if (!hasDisplay) o.headless = true;
    // Both sizes hang on this one test: a width given by the user keeps the user's height as well.
    if (o.windowWidth == 0) o.windowWidth = h.screenWidth, o.windowHeight = h.screenHeight;
    o.uncapped = true;  // the player keeps the recorded pace itself
    tempDataDir_ = MakeTemporaryDataDir();
    if (tempDataDir_.empty()) {
        err << "bladebolt: cannot make a temporary data folder for the replay" << std::endl;
        return 1;
    }
    o.dataDir = tempDataDir_.string();
    return -1;
}

int ReplaySession::Begin(const AppOptions& o, const engine::GamePlugin& game,
                         const fs::path& contentDir, bool headless, std::ostream& err) {
    if (replaying_) {
        const std::string checksum = ContentChecksum(contentDir);
        const ReplayHeader& h = file_.header;
        const bool same =
            h.gameVersion == engine::Application::version() && h.contentChecksum == checksum;
        if (!same) {
            err << fmt::format(
                       "bladebolt: {} was recorded with version {} and content {}; this is "
                       "version {} with content {}",
                       o.replayFile, h.gameVersion, h.contentChecksum,
                       engine::Application::version(), checksum)
                << std::endl;
            if (!o.replayAnyway) {
                err << "bladebolt: the replay is refused (--replay-anyway plays it regardless)"
                    << std::endl;
                return kExitReplayRefused;
            }
        }
        RestorePrefs(h);
        return -1;
    }
    recordAsked_ = !o.recordFile.empty();
    recordPath_ = RecordingPath(o, game);
    if (recordPath_.empty()) return -1;
    header_.gameVersion = std::string(engine::Application::version());
    // Reading every content file is paid only by runs that record or replay.
    header_.contentChecksum = ContentChecksum(contentDir);
    header_.recordedAt = UtcStamp("%Y-%m-%dT%H:%M:%SZ");
    header_.backend = headless ? "headless" : "desktop";
    header_.seed = o.seed.value_or(0);
    header_.stage = o.stage;
    header_.hero = o.hero;
    header_.touch = o.touch;
    header_.autoplay = o.autoplay;
    header_.scripted = !o.scriptFile.empty();
    header_.screenWidth = engine::Screen::width();
    header_.screenHeight = engine::Screen::height();
    SnapshotPrefs(header_);
    (void)err;
    return -1;
}

int ReplaySession::Attach(engine::Runtime& rt, engine::FrameLoop& loop,
                          engine::DesktopWindow* window, StateCapture capture, std::ostream& err) {
    loop_ = &loop;
    if (replaying_) {
        player_ = std::make_unique<ReplayPlayer>(rt, file_, std::move(capture));
        if (window) player_->ShowIn(*window);
        loop.AddTap(player_.get());
        return -1;
    }
    if (recordPath_.empty()) return -1;
    header_.step = loop.fixedDelta();
    // Claimed only now, so a run that ends before its first frame leaves no empty file.
    if (!recordAsked_) recordPath_ = ClaimReplayName(recordPath_);
    recorder_ = std::make_unique<ReplayRecorder>(rt, std::move(capture));
    std::string error;
    if (!recorder_->Open(recordPath_, header_, error)) {
        recorder_.reset();
        if (recordAsked_) {
            err << "bladebolt: " << error << std::endl;
            return kExitUsage;
        }
        // The setting must never keep the player from the game, nor from the options screen
        // where it is switched off.
        engine::Log::Warning("\"Record replays\" is on, but this run is not recorded: {}", error);
        recordPath_.clear();
        return -1;
    }
    loop.AddTap(recorder_.get());
    return -1;
}

int ReplaySession::Finish(std::ostream& out, std::ostream& err) {
    int code = 0;
    // A recording the setting asked for has said its failure already; only one asked for on the
    // command line fails the run.
    if (recorder_ && !recorder_->Finish() && recordAsked_) {
        err << "bladebolt: writing the replay " << recordPath_ << " failed" << std::endl;
        code = 1;
    }
    if (player_) code = player_->Report(out, err);
    return code;
}

}  // namespace bladebolt
