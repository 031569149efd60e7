/*
 * Hands pictures and sound from the calling thread to one worker that feeds the encoder. The mutex
 * guards the ring of slots, sound_ and error_, while the copying and the encoding run unlocked.
 * Finish lets the worker drain the queue, joins it and only then closes the file, so the encoder
 * is not written to from two threads at once.
 */
#include "engine/capture/EncoderThread.h"

#include <cstring>

#include "engine/capture/VideoEncoder.h"

namespace engine {

namespace {
// Sound waiting for the encoder's thread; room for a second of it before the buffer grows.
constexpr int kSoundReserveSeconds = 1;
}  // namespace

EncoderThread::EncoderThread(std::unique_ptr<VideoEncoder> encoder) : encoder_(std::move(encoder)) {
    const std::size_t samples = std::size_t(encoder_->settings().sampleRate) * 2;
    sound_.reserve(samples * kSoundReserveSeconds);
    taking_.reserve(samples * kSoundReserveSeconds);
    thread_ = std::thread([this] { Run(); });
}

EncoderThread::~EncoderThread() {
    std::string ignored;
    Finish(ignored);
}

bool EncoderThread::Failed(std::string& error) {
    if (error_.empty()) return false;
    error = error_;
    return true;
}

bool EncoderThread::WriteVideoFrame(const std::uint8_t* rgba, int width, int height,
                                    std::string& error) {
    std::unique_lock lock(mutex_);
    if (finished_) return error = "the capture has ended", false;
    room_.wait(lock, [this] { return queued_ < kSlots || !error_.empty(); });
    if (Failed(error)) return false;
    // The slot past the queue is the caller's alone until it is queued.
    Slot& slot = slots_[(first_ + queued_) % kSlots];
    lock.unlock();
    slot.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    std::memcpy(slot.rgba.data(), rgba, slot.rgba.size());
    slot.width = width;
    slot.height = height;
    lock.lock();
    ++queued_;
    ++frames_;
    work_.notify_one();
    return true;
}

bool EncoderThread::WriteAudio(const float* samples, int frames, std::string& error) {
    std::lock_guard lock(mutex_);
    if (finished_) return error = "the capture has ended", false;
    if (Failed(error)) return false;
    sound_.insert(sound_.end(), samples, samples + std::ptrdiff_t(frames) * 2);
    work_.notify_one();
    return true;
}

void EncoderThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_.wait(lock, [this] { return queued_ > 0 || !sound_.empty() || stopping_; });
        if (queued_ == 0 && sound_.empty()) return;  // stopping, and nothing is left
        // taking_ is empty here, so the swap empties sound_ and both vectors keep their capacity.
        taking_.swap(sound_);
        const bool picture = queued_ > 0;
        Slot& slot = slots_[first_];
        lock.unlock();
        std::string error;
        bool ok =
            taking_.empty() || encoder_->WriteAudio(taking_.data(), int(taking_.size() / 2), error);
        taking_.clear();
        if (ok && picture)
            ok = encoder_->WriteVideoFrame(slot.rgba.data(), slot.width, slot.height, error);
        lock.lock();
        if (picture) {
            first_ = (first_ + 1) % kSlots;
            // Counted down only after encoding, so the caller cannot overwrite a slot being read.
            --queued_;
        }
        if (!ok && error_.empty()) error_ = std::move(error);
        // Also sent on a fault, so a caller waiting for room wakes and sees error_.
        room_.notify_one();
        if (!error_.empty()) return;
    }
}

bool EncoderThread::Finish(std::string& error) {
    {
        std::lock_guard lock(mutex_);
        // Later calls, such as the destructor's, just report the first outcome.
        if (finished_) return !Failed(error);
        finished_ = true;
        stopping_ = true;
        work_.notify_one();
    }
    thread_.join();
    // The thread is gone: what is left is this thread's.
    std::string e;
    if (!encoder_->Finish(e) && error_.empty()) error_ = std::move(e);
    return !Failed(error);
}

}  // namespace engine
