/*
 * Plays a loaded recording back through the runtime and checks that the game reaches the recorded
 * states. BeforeFrame decodes the next Frame record and puts its screen size, events, input and
 * time step in place; AfterFrame then consumes the records up to the next frame, comparing hashes
 * at checkpoints. Both advance one shared offset into the records, so they must be called in turn
 * around each frame. The first end or fault sets the result and asks the application to quit,
 * after which both do nothing. Report turns that result into a message and an exit code.
 */
#include "app/replay/ReplayPlayer.h"

#include <SDL.h>

#include <ostream>
#include <thread>

#include <fmt/format.h>
#include <zlib.h>

#include "engine/ads/AdService.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/host/DesktopWindow.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UISystem.h"

namespace bladebolt {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kDiffLines = 40;
// Further behind the recorded pace than this (a slow machine), the pace starts over from now.
constexpr double kMaxLagSeconds = 0.25;

}  // namespace

ReplayPlayer::ReplayPlayer(engine::Runtime& rt, const ReplayFile& file, StateCapture capture)
    : rt_(rt), file_(file), capture_(std::move(capture)) {
    frameState_.events.reserve(8);
}

ReplayPlayer::~ReplayPlayer() {
    // The feed points into frameState_, a member of this player, so the input system must let go
    // of it first.
    if (auto* input = rt_.GetSystem<engine::InputSystem>()) input->SetFrameFeed(nullptr);
}

void ReplayPlayer::ShowIn(engine::DesktopWindow& window) {
    window_ = &window;
    // Focus changes come from the recording through ApplyEvents; pauses from the viewer's own
    // window would make the state differ.
    window.SetFocusPauses(false);
    window.SetEventCallback([this](const SDL_Event& e) { OnWindowEvent(e); });
}

void ReplayPlayer::OnWindowEvent(const SDL_Event& e) {
    // Without the repeat test, holding space would flip the pause over and over.
    if (e.type != SDL_KEYDOWN || e.key.repeat) return;
    switch (e.key.keysym.sym) {
        case SDLK_SPACE:
        case SDLK_p:
            paused_ = !paused_;
            break;
        case SDLK_1:
            speed_ = 1;
            break;
        case SDLK_2:
            speed_ = 2;
            break;
        case SDLK_4:
            speed_ = 4;
            break;
        case SDLK_ESCAPE:
            Stop(Result::Stopped);
            break;
        default:
            break;
    }
}

// When playback is over or the record is bad, `dt` stays as the caller gave it. The screen size
// goes first so that recorded clicks meet the UI at the size they were made for. Without a window
// nothing is paced, and frames run as fast as they can.
void ReplayPlayer::BeforeFrame(float& dt) {
    if (result_ != Result::Playing || !NextFrame()) return;
    ApplyScreen();
    ApplyEvents(frameState_.events);
    if (auto* input = rt_.GetSystem<engine::InputSystem>()) input->SetFrameFeed(&frameState_.input);
    dt = frameState_.dt;
    if (window_) Pace(dt);
}

bool ReplayPlayer::NextFrame() {
    RecordView r;
    if (!ReadRecord(file_.records, offset_, r)) {
        Stop(file_.ending == ReplayFile::Ending::Damaged ? Result::Damaged : Result::CutOff);
        return false;
    }
    // AfterFrame consumes what lies between frames, so any other tag here means the recording does
    // not start with a frame.
    if (r.tag != RecordTag::Frame) {
        Stop(Result::Damaged);
        problem_ = "no frame where one should be";
        return false;
    }
    ByteReader in(r.payload, r.size);
    if (!DecodeFrame(in, frameState_)) {
        Stop(Result::Damaged);
        problem_ = fmt::format("frame {} cannot be read", frame_ + 1);
        return false;
    }
    // Runs over the whole record, tag and length included. crc32 continues from the value passed
    // in, so adding records one by one equals one pass over them joined.
    chunkCrc_ = static_cast<std::uint32_t>(
        crc32(chunkCrc_, file_.records.data() + offset_, static_cast<uInt>(r.end - offset_)));
    offset_ = r.end;
    return true;
}

void ReplayPlayer::ApplyScreen() {
    const ReplayFrame& f = frameState_;
    if (f.screenWidth != engine::Screen::width() || f.screenHeight != engine::Screen::height()) {
        engine::Screen::SetSize(f.screenWidth, f.screenHeight);
        if (auto* input = rt_.GetSystem<engine::InputSystem>())
            input->SetScreenSize(f.screenWidth, f.screenHeight);
        if (auto* ui = rt_.GetSystem<engine::UISystem>())
            ui->SetScreenSize(engine::Vector2{float(f.screenWidth), float(f.screenHeight)});
    }
}

void ReplayPlayer::ApplyEvents(const std::vector<ReplayEvent>& events) {
    auto* ads = rt_.GetSystem<engine::AdService>();
    for (const ReplayEvent& e : events) {
        switch (e.kind) {
            case ReplayEvent::Kind::Click: {
                std::string error;
                auto* ui = rt_.GetSystem<engine::UISystem>();
                // A missed click only warns; if it mattered, a later checkpoint shows the
                // difference.
                if (!ui || !ui->ClickPath(e.path, error))
                    engine::Log::Warning("replay: the click on {} found no control", e.path);
                break;
            }
            case ReplayEvent::Kind::AdFill:
                if (ads) ads->SetFill(e.value != 0);
                break;
            case ReplayEvent::Kind::AdAnswer:
                if (ads) ads->SetNextAnswer(static_cast<engine::AdAnswer>(e.value));
                break;
            case ReplayEvent::Kind::Focus:
                rt_.SendApplicationPause(e.value == 0);
                break;
        }
    }
}

// Leaves offset_ on the next Frame record for NextFrame. A record that fails changes the result
// and ends the loop, so End can set Matched only if every checkpoint before it agreed. When no
// whole record follows, playback stops here rather than running a frame without input.
void ReplayPlayer::AfterFrame() {
    if (result_ != Result::Playing) return;
    ++frame_;
    RecordView r;
    while (result_ == Result::Playing && ReadRecord(file_.records, offset_, r) &&
           r.tag != RecordTag::Frame) {
        offset_ = r.end;
        ByteReader in(r.payload, r.size);
        switch (r.tag) {
            case RecordTag::Checkpoint:
                CheckPoint(r);
                break;
            case RecordTag::Events:
                if (DecodeEvents(in, trailing_))
                    ApplyEvents(trailing_);
                else
                    Damaged(fmt::format("the events after frame {} cannot be read", frame_));
                break;
            case RecordTag::End:
                Stop(Result::Matched);
                break;
            default:
                Damaged(fmt::format("an unknown record after frame {}", frame_));
                break;
        }
    }
    if (result_ == Result::Playing && !ReadRecord(file_.records, offset_, r))
        Stop(file_.ending == ReplayFile::Ending::Damaged ? Result::Damaged : Result::CutOff);
}

// Decoding applies the recorded changes to recorded_, so each checkpoint must be decoded, in
// order, even when the hashes match; skipping one would spoil later diffs.
void ReplayPlayer::CheckPoint(const RecordView& record) {
    ByteReader in(record.payload, record.size);
    Checkpoint c;
    if (!DecodeCheckpoint(in, c, recorded_) || c.frame != frame_) {
        Stop(Result::Damaged);
        problem_ = fmt::format("the checkpoint after frame {} cannot be read", frame_);
        return;
    }
    // Checked before the hash, so damaged input is reported as damage and not as the game behaving
    // differently.
    if (c.crc != chunkCrc_) {
        Stop(Result::Damaged);
        problem_ = fmt::format("the frames before frame {} fail their checksum", frame_);
        return;
    }
    chunkCrc_ = 0;
    capture_(dump_);
    if (dump_.hash() == c.hash) {
        ++checked_;
        return;
    }
    FlattenState(dump_, replayed_);
    problem_ = fmt::format("state differs at frame {}: recorded hash {}, replayed {}\n{}", frame_,
                           c.hash, dump_.hash(), DiffStates(recorded_, replayed_, kDiffLines));
    Stop(Result::Mismatch);
}

void ReplayPlayer::Damaged(std::string problem) {
    problem_ = std::move(problem);
    Stop(Result::Damaged);
}

// Quit alone does not say why the run ended; the result does, and it also turns BeforeFrame and
// AfterFrame off.
void ReplayPlayer::Stop(Result result) {
    result_ = result;
    engine::Application::Quit();
}

// Sleeps until the frame is due. Speed changes only this wait, not the step the game sees: 0.02 s
// at speed 2 waits 10 ms. A short lag is caught up, as due_ stays in the past and the sleep
// returns at once.
void ReplayPlayer::Pace(float dt) {
    const Clock::time_point now = Clock::now();
    while (paused_ && window_ && window_->open() && result_ == Result::Playing) {
        window_->Present();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        window_->PollEvents();
        // Moves the due time along with the pause, so the paused time is not caught up by rushing
        // frames afterwards.
        due_ = Clock::now();
    }
    if (due_ == Clock::time_point{} || now - due_ > std::chrono::duration<double>(kMaxLagSeconds))
        due_ = now;
    due_ += std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(static_cast<double>(dt) / speed_));
    std::this_thread::sleep_until(due_);
}

// A cut-off recording returns 0, since its checkpoints matched as far as it goes, and so does a
// stop by the viewer. A result still at Playing means the game ended before the recording did,
// which counts as a failure.
int ReplayPlayer::Report(std::ostream& out, std::ostream& err) {
    const std::string lastHash = [&] {
        auto it = recorded_.find("hash");
        return it == recorded_.end() ? std::string("none") : it->second;
    }();
    switch (result_) {
        case Result::Matched:
            out << fmt::format("replay: {} frames played, {} checkpoints matched, final state {}",
                               frame_, checked_, lastHash)
                << std::endl;
            return 0;
        case Result::CutOff:
            out << fmt::format(
                       "replay: the recording ends at frame {} ({}); {} checkpoints "
                       "matched up to there",
                       frame_, file_.damage, checked_)
                << std::endl;
            return 0;
        case Result::Stopped:
            out << fmt::format("replay: stopped at frame {} of {}", frame_, totalFrames())
                << std::endl;
            return 0;
        case Result::Mismatch:
            err << "replay: " << problem_;
            return 1;
        // problem_ is empty when the records simply ran out in a damaged file; the loader's own
        // description is used then.
        case Result::Damaged:
            err << fmt::format("replay: the recording is damaged after frame {}: {}", frame_,
                               problem_.empty() ? file_.damage : problem_)
                << std::endl;
            return 1;
        case Result::Playing:
            break;
    }
    err << fmt::format("replay: the game stopped at frame {}, the recording goes on to frame {}",
                       frame_, totalFrames())
        << std::endl;
    return 1;
}

}  // namespace bladebolt
