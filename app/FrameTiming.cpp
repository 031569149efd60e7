#include "app/FrameTiming.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <typeinfo>

#include <fmt/format.h>

#include "engine/core/FileWrite.h"
#include "engine/core/Runtime.h"
#include "engine/host/DesktopWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace bladebolt {
namespace {

constexpr const char* kPhaseColumns[engine::FrameProfile::kPhaseCount] = {
    "start_ms", "fixed_update_ms", "update_ms", "routines_ms", "late_update_ms", "end_of_frame_ms"};
// The label is rewritten twice a second: often enough to follow, seldom enough to read.
constexpr double kOverlaySeconds = 0.5;
// Above every screen the game makes.
constexpr int kOverlaySortOrder = 32000;
// Rows kept for the summary before the list has to grow (an hour at 60 frames a second).
constexpr size_t kReservedFrames = 216000;

// "engine::PhysicsWorld" -> "PhysicsWorld": the system's type names its column.
std::string SystemColumn(const engine::RuntimeSystem& s) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(s).name(), nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? name.get() : typeid(s).name();
    const size_t colons = full.rfind("::");
    if (colons != std::string::npos) full = full.substr(colons + 2);
    return full + "_ms";
}

double Percentile(const std::vector<double>& sorted, double p) {
    const size_t rank = size_t(std::ceil(p * double(sorted.size())));
    return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}

}  // namespace

FrameTiming::FrameTiming(engine::Runtime& rt, const engine::DesktopWindow* window)
    : rt_(rt), window_(window) {}

FrameTiming::~FrameTiming() {
    if (csv_) std::fclose(csv_);
}

bool FrameTiming::OpenCsv(const std::string& path, std::string& error) {
    csv_ = engine::OpenOutputFile(path, engine::OutputMode::Truncate, "the profile file", error);
    if (!csv_) return false;
    csvPath_ = path;
    frameMs_.reserve(kReservedFrames);
    return true;
}

void FrameTiming::Begin() {
    // The systems are all there by the first frame; the header names them.
    begun_ = true;
    if (!csv_) return;
    rt_.profile().enabled = true;
    row_.columns.assign(engine::FrameProfile::kPhaseCount + rt_.systemCount(), 0.0);
    WriteHeader();
}

void FrameTiming::WriteHeader() {
    std::fputs("frame,frame_ms", csv_);
    for (const char* phase : kPhaseColumns) std::fprintf(csv_, ",%s", phase);
    const engine::RuntimeSystem* hooks = window_ ? window_->frameHooks() : nullptr;
    for (size_t i = 0; i < rt_.systemCount(); ++i) {
        const engine::RuntimeSystem& s = rt_.system(i);
        if (&s == hooks) {
            hooksColumn_ = engine::FrameProfile::kPhaseCount + i;
            std::fputs(",window_events_ms", csv_);
        } else {
            std::fprintf(csv_, ",%s", SystemColumn(s).c_str());
        }
    }
    std::fputs(",present_ms\n", csv_);
}

void FrameTiming::ShowOverlay() {
    engine::GameObject* root = rt_.CreateObject("FrameTimeOverlay");
    rt_.DontDestroyOnLoad(root);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>()->sortOrder = kOverlaySortOrder;
    engine::GameObject* go = rt_.CreateObject("FrameTime");
    go->transform()->SetParent(root->transform(), false);
    auto* rect = go->AddComponent<engine::RectTransform>();
    // Under the HUD's score, clear of the pause control and of the sticks in the lower corners.
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->offsetMin = {52, -126};
    rect->offsetMax = {312, -98};
    label_ = go->AddComponent<engine::Text>();
    label_->fontSize = 18;
    label_->wrap = false;
    label_->outline = true;
    label_->color = engine::Color::white();
}

void FrameTiming::OnFrame(double stepSeconds) {
    if (!begun_) {
        Begin();  // the first frame was not profiled: leave it out
        return;
    }
    // The present that began this frame finished the one before.
    const double present = window_ ? window_->lastPresentSeconds() : 0.0;
    if (pending_) CompleteRow(present);
    row_.frameSeconds = stepSeconds - present;
    if (csv_) {
        const engine::FrameProfile& p = rt_.profile();
        std::copy(std::begin(p.phaseSeconds), std::end(p.phaseSeconds), row_.columns.begin());
        const size_t systems = std::min(p.systemSeconds.size(),
                                        row_.columns.size() - engine::FrameProfile::kPhaseCount);
        std::copy_n(p.systemSeconds.begin(), systems,
                    row_.columns.begin() + engine::FrameProfile::kPhaseCount);
        if (hooksColumn_ < row_.columns.size()) row_.columns[hooksColumn_] -= present;
    }
    pending_ = true;
    if (!window_) CompleteRow(0.0);  // headless: nothing is presented
}

void FrameTiming::CompleteRow(double presentSeconds) {
    pending_ = false;
    row_.presentSeconds = presentSeconds;
    row_.frameSeconds += presentSeconds;
    if (csv_) WriteRow(row_);
    if (label_) UpdateOverlay(row_.frameSeconds);
}

void FrameTiming::WriteRow(const Row& row) {
    std::fprintf(csv_, "%ld,%.4f", frameNumber_++, row.frameSeconds * 1000.0);
    for (double s : row.columns) std::fprintf(csv_, ",%.4f", s * 1000.0);
    std::fprintf(csv_, ",%.4f\n", row.presentSeconds * 1000.0);
    frameMs_.push_back(row.frameSeconds * 1000.0);
}

void FrameTiming::UpdateOverlay(double frameSeconds) {
    const auto now = std::chrono::steady_clock::now();
    if (windowStart_ == std::chrono::steady_clock::time_point{}) windowStart_ = now;
    ++windowFrames_;
    windowSeconds_ += frameSeconds;
    const double wall = std::chrono::duration<double>(now - windowStart_).count();
    if (wall < kOverlaySeconds) return;
    const double ms = 1000.0 * windowSeconds_ / windowFrames_;
    const double fps = double(windowFrames_) / wall;
    // Into a fixed buffer, then into the label's own storage: no allocation per update.
    auto end = fmt::format_to_n(text_, sizeof text_ - 1, "{:.1f} ms  {:.0f} fps", ms, fps).out;
    *end = '\0';
    label_->SetText(text_);
    windowStart_ = now;
    windowFrames_ = 0;
    windowSeconds_ = 0;
}

bool FrameTiming::Finish(std::ostream& out, std::ostream& err) {
    // Headless every row is complete; a window's last frame was never presented.
    if (!csv_) return true;
    if (std::fflush(csv_) != 0 || std::ferror(csv_)) {
        err << "bladebolt: writing the profile file " << csvPath_ << " failed: rows are missing"
            << std::endl;
        return false;
    }
    if (frameMs_.empty()) {
        out << "profile: no frames" << std::endl;
        return true;
    }
    std::vector<double> sorted = frameMs_;
    std::sort(sorted.begin(), sorted.end());
    out << fmt::format(
               "frame_ms over {} frames: median {:.2f}, 95th percentile {:.2f}, worst {:.2f}",
               sorted.size(), Percentile(sorted, 0.5), Percentile(sorted, 0.95), sorted.back())
        << std::endl;
    return true;
}

}  // namespace bladebolt
