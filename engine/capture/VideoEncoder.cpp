/*
 * Encodes RGBA pictures and interleaved stereo floats into a .webm or .mp4 file through FFmpeg.
 * Open sets up both streams and encoders, then creates the file and writes its header, which needs
 * the finished stream parameters. Pictures pass through the scaler straight to the video encoder,
 * while sound waits in a fifo until it fills an encoder frame. Both paths end in Encode and Drain,
 * which hand the packets to one interleaving muxer. Finish empties the fifo and both encoders,
 * writes the trailer and closes the file; the destructor calls it too.
 */
#include "engine/capture/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <array>
#include <initializer_list>
#include <thread>
#include <vector>

namespace engine {

namespace {

// Codecs by preference: the first this build of FFmpeg has is used. VP9 before VP8: with its
// row threading it encodes faster here, and smaller.
struct CodecChoice {
    // FFmpeg's short name for the container, also shown after a dot in the message about a missing
    // encoder.
    const char* muxer;
    std::array<const char*, 2> video;
    std::array<const char*, 2> audio;
};
const CodecChoice kWebM{"webm", {"libvpx-vp9", "libvpx"}, {"libopus", "libvorbis"}};
// The null fills the second audio slot; FindEncoder skips it.
const CodecChoice kMp4{"mp4", {"libx264", "mpeg4"}, {"aac", nullptr}};

// A key frame every two seconds: seeking stays quick, the file stays small.
constexpr int kKeyFrameSeconds = 2;
// Bits a second for both channels together.
constexpr std::int64_t kAudioBitRate = 128000;
constexpr unsigned kMaxEncoderThreads = 8;

// av_strerror fills in a generic text for codes it does not know, so there is something to show
// for those too.
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// Gives the first name this FFmpeg was built with, or null when it has none of them. Order in the
// array is therefore the preference.
const AVCodec* FindEncoder(const std::array<const char*, 2>& names) {
    for (const char* name : names)
        if (const AVCodec* c = name ? avcodec_find_encoder_by_name(name) : nullptr) return c;
    return nullptr;
}

// Bits a second for the codecs driven by a rate: enough that fast motion stays sharp.
std::int64_t VideoBitRate(const CaptureSettings& s) {
    // About 0.15 bits a pixel: 1920 x 1080 at 60 frames a second gives 18,662,400, or some 18.7
    // Mbit/s. The product is formed in double so that large sizes cannot overflow an int.
    return std::int64_t(double(s.width) * s.height * s.fps * 0.15);
}

// Must run before avcodec_open2, which is when an encoder reads these options. They live in the
// codec's private data, so each name is only understood by its own encoder.
void TuneVideo(AVCodecContext* c, const AVCodec* codec, const CaptureSettings& s) {
    const std::string name = codec->name;
    // Capturing runs the game as fast as the encoder goes: trade a little size for speed.
    if (name == "libvpx-vp9") {
        // Constant quality: about a third of the size of a fixed rate, encoded as fast.
        av_opt_set(c->priv_data, "deadline", "realtime", 0);
        av_opt_set_int(c->priv_data, "cpu-used", 8, 0);
        av_opt_set_int(c->priv_data, "row-mt", 1, 0);
        av_opt_set_int(c->priv_data, "crf", 30, 0);
        // Zero is what makes crf a constant quality for VP9; with a rate set, that rate would act
        // as a limit on it.
        c->bit_rate = 0;
    } else if (name == "libvpx") {
        c->bit_rate = VideoBitRate(s);
        av_opt_set(c->priv_data, "deadline", "realtime", 0);
        av_opt_set_int(c->priv_data, "cpu-used", 8, 0);
    } else if (name == "libx264") {
        av_opt_set(c->priv_data, "preset", "veryfast", 0);
        // The crf scales of x264 and VP9 differ, so this 20 cannot be compared with the 30 above.
        av_opt_set_int(c->priv_data, "crf", 20, 0);
    } else {
        // Reached by mpeg4, the fallback for .mp4.
        c->bit_rate = VideoBitRate(s);
    }
}

// Picks the format the resampler has to produce. An encoder listing S16 and FLT gets FLT; one that
// lists no float format gets its first entry.
AVSampleFormat PickSampleFormat(const AVCodec* codec) {
    if (!codec->sample_fmts) return AV_SAMPLE_FMT_FLTP;
    // Floats first: the mix is float, so nothing is lost on the way.
    for (AVSampleFormat want : {AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_FLT})
        for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
            if (*f == want) return want;
    return codec->sample_fmts[0];
}

}  // namespace

// Owns the FFmpeg objects of one capture. The pointers start out null, so a State abandoned
// halfway through Open can be destroyed like a complete one.
struct VideoEncoder::State {
    CaptureSettings settings;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    // Both streams belong to `format` and are freed with it, so the destructor leaves them alone.
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    // One frame each for pictures and sound, filled again for every send.
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    // Shared by both encoders: Drain uses it for one packet at a time.
    AVPacket* packet = nullptr;
    // Made by the first WriteVideoFrame, since the size of the source is not known before.
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVAudioFifo* fifo = nullptr;  // the mix, until a whole encoder frame is there
    // Samples per channel in one encoder frame.
    int audioFrameSize = 0;
    std::vector<float> chunk;  // one encoder frame read from the fifo
    // Pictures sent so far, which is also the next picture's timestamp, as the video time base is
    // one frame.
    std::int64_t frames = 0;
    // Samples per channel sent so far, and the next sound frame's timestamp.
    std::int64_t samples = 0;
    bool finished = false;

    // FFmpeg's free functions accept null. The file is still open here only if Open failed after
    // avio_open, because Finish closes it and clears `pb`.
    ~State() {
        av_audio_fifo_free(fifo);
        swr_free(&resampler);
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&sound);
        av_frame_free(&picture);
        avcodec_free_context(&audio);
        avcodec_free_context(&video);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    bool OpenVideo(const AVCodec* codec, std::string& error);
    bool OpenAudio(const AVCodec* codec, std::string& error);
    bool Drain(AVCodecContext* c, AVStream* stream, std::string& error);
    bool Encode(AVCodecContext* c, AVStream* stream, AVFrame* frame, std::string& error);
    bool EncodeQueuedAudio(bool last, std::string& error);
};

// Adds the video stream, starts its encoder and allocates the picture the scaler writes into. What
// was made before a failure is left for ~State to free.
bool VideoEncoder::State::OpenVideo(const AVCodec* codec, std::string& error) {
    videoStream = avformat_new_stream(format, nullptr);
    video = avcodec_alloc_context3(codec);
    if (!videoStream || !video) return error = "out of memory", false;
    const CaptureSettings& s = settings;
    video->width = s.width;
    video->height = s.height;
    // One tick per picture, so the plain frame count serves as timestamp.
    video->time_base = AVRational{1, s.fps};
    video->framerate = AVRational{s.fps, 1};
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    // At 30 frames a second this is a key frame at least every 60 pictures.
    video->gop_size = s.fps * kKeyFrameSeconds;
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    video->thread_count =
        int(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxEncoderThreads));
    // The scaler converts with the standard-definition matrix at limited range; say so.
    video->colorspace = AVCOL_SPC_SMPTE170M;
    video->color_range = AVCOL_RANGE_MPEG;
    TuneVideo(video, codec, s);
    // Containers such as MP4 keep the codec's setup data in the file header instead of in the
    // stream. The encoder must know this before it is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int r = avcodec_open2(video, codec, nullptr); r < 0)
        return error = std::string("cannot start the ") + codec->name + " encoder: " + AvError(r),
               false;
    // Only after opening does the context hold that setup data, so the copy cannot come earlier.
    avcodec_parameters_from_context(videoStream->codecpar, video);
    // A wish only: avformat_write_header may choose another time base, which is why Drain rescales
    // every packet.
    videoStream->time_base = video->time_base;
    videoStream->avg_frame_rate = video->framerate;
    picture = av_frame_alloc();
    if (!picture) return error = "out of memory", false;
    picture->format = video->pix_fmt;
    picture->width = s.width;
    picture->height = s.height;
    if (av_frame_get_buffer(picture, 0) < 0) return error = "out of memory", false;
    return true;
}

// Adds the audio stream, starts its encoder and prepares the fifo, resampler and frame that
// EncodeQueuedAudio works with.
bool VideoEncoder::State::OpenAudio(const AVCodec* codec, std::string& error) {
    audioStream = avformat_new_stream(format, nullptr);
    audio = avcodec_alloc_context3(codec);
    if (!audioStream || !audio) return error = "out of memory", false;
    audio->sample_fmt = PickSampleFormat(codec);
    audio->sample_rate = settings.sampleRate;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;  // not const: the resampler takes it so
    av_channel_layout_copy(&audio->ch_layout, &stereo);
    audio->bit_rate = kAudioBitRate;
    audio->time_base = AVRational{1, settings.sampleRate};
    if (format->oformat->flags & AVFMT_GLOBALHEADER) audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int r = avcodec_open2(audio, codec, nullptr); r < 0)
        return error = std::string("cannot start the ") + codec->name + " encoder: " + AvError(r),
               false;
    avcodec_parameters_from_context(audioStream->codecpar, audio);
    audioStream->time_base = audio->time_base;
    // Encoders that take any length get a video frame's worth at a time.
    audioFrameSize = audio->frame_size > 0 ? audio->frame_size : settings.sampleRate / settings.fps;
    // The rate is the same on both sides, so only the sample format and its layout in memory
    // change and samples convert one for one.
    if (swr_alloc_set_opts2(&resampler, &audio->ch_layout, audio->sample_fmt, audio->sample_rate,
                            &stereo, AV_SAMPLE_FMT_FLT, settings.sampleRate, 0, nullptr) < 0 ||
        swr_init(resampler) < 0)
        return error = "cannot convert the sound for the encoder", false;
    // Starting room for four encoder frames, 4096 samples when the frame is 1024; the fifo grows
    // when a write needs more.
    fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLT, 2, audioFrameSize * 4);
    sound = av_frame_alloc();
    if (!fifo || !sound) return error = "out of memory", false;
    sound->format = audio->sample_fmt;
    sound->sample_rate = audio->sample_rate;
    sound->nb_samples = audioFrameSize;
    av_channel_layout_copy(&sound->ch_layout, &audio->ch_layout);
    if (av_frame_get_buffer(sound, 0) < 0) return error = "out of memory", false;
    // Two floats for each sample, left and right interleaved.
    chunk.resize(size_t(audioFrameSize) * 2);
    return true;
}

// Sends one frame and collects what comes out. A null frame tells the encoder that no more follow,
// so Drain then gets everything it held back. Emptying the output after each send keeps the
// encoder ready for the next one.
bool VideoEncoder::State::Encode(AVCodecContext* c, AVStream* stream, AVFrame* frame,
                                 std::string& error) {
    if (int r = avcodec_send_frame(c, frame); r < 0)
        return error = std::string("encoding failed: ") + AvError(r), false;
    return Drain(c, stream, error);
}

bool VideoEncoder::State::Drain(AVCodecContext* c, AVStream* stream, std::string& error) {
    for (;;) {
        const int r = avcodec_receive_packet(c, packet);
        // Neither is a failure: EAGAIN means the encoder wants another frame first, EOF that it
        // has been flushed completely.
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
        if (r < 0) return error = std::string("encoding failed: ") + AvError(r), false;
        // From encoder ticks to the muxer's: with a stream time base of 1/1000, picture 45 at 30
        // frames a second becomes 1500.
        av_packet_rescale_ts(packet, c->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // Takes over the packet's data and leaves the packet blank, so it can be reused without an
        // unref. The muxer may hold it back until the other stream has caught up.
        int w = av_interleaved_write_frame(format, packet);
        // The file's buffer keeps a failed write (a full disk) to itself until asked.
        if (w >= 0 && format->pb->error < 0) w = format->pb->error;
        if (w < 0) return error = "cannot write " + settings.path + ": " + AvError(w), false;
    }
}

// Encodes whole frames from the fifo and, with `last`, the remainder too. With 2500 samples queued
// and a frame of 1024, two frames go out and 452 samples wait; with `last` they go out as a third
// frame, followed by 572 samples of silence.
bool VideoEncoder::State::EncodeQueuedAudio(bool last, std::string& error) {
    while (av_audio_fifo_size(fifo) >= audioFrameSize || (last && av_audio_fifo_size(fifo) > 0)) {
        const int n = std::min(audioFrameSize, av_audio_fifo_size(fifo));
        void* in[] = {chunk.data()};
        av_audio_fifo_read(fifo, in, n);
        // An encoder with fixed frames gets the last one padded with silence.
        std::fill(chunk.begin() + std::ptrdiff_t(n) * 2, chunk.end(), 0.0f);
        // The encoder may still hold a reference to the buffer sent last time; this gives the
        // frame a fresh one in that case, so that sound is not overwritten.
        if (av_frame_make_writable(sound) < 0) return error = "out of memory", false;
        const auto* src = reinterpret_cast<const std::uint8_t*>(chunk.data());
        if (swr_convert(resampler, sound->data, audioFrameSize, &src, audioFrameSize) < 0)
            return error = "cannot convert the sound for the encoder", false;
        sound->pts = samples;
        // Counts real samples only, not the silence used as padding.
        samples += n;
        if (!Encode(audio, audioStream, sound, error)) return false;
    }
    return true;
}

std::unique_ptr<VideoEncoder> VideoEncoder::Open(const CaptureSettings& settings,
                                                 std::string& error) {
    const VideoContainer container = ContainerForPath(settings.path);
    if (container == VideoContainer::None) {
        error = settings.path + ": a capture is written as .webm or .mp4";
        return nullptr;
    }
    // This level holds for FFmpeg in the whole process, not just for this encoder.
    av_log_set_level(AV_LOG_ERROR);
    const CodecChoice& choice = container == VideoContainer::WebM ? kWebM : kMp4;
    const AVCodec* videoCodec = FindEncoder(choice.video);
    const AVCodec* audioCodec = FindEncoder(choice.audio);
    if (!videoCodec || !audioCodec) {
        // When both are missing, the message names the video encoder.
        error = std::string("this FFmpeg has no ") + (videoCodec ? "audio" : "video") +
                " encoder for ." + choice.muxer;
        return nullptr;
    }
    auto s = std::make_unique<State>();
    s->settings = settings;
    if (avformat_alloc_output_context2(&s->format, nullptr, choice.muxer, settings.path.c_str()) <
        0) {
        error = std::string("cannot make a ") + choice.muxer + " file";
        return nullptr;
    }
    s->packet = av_packet_alloc();
    if (!s->packet) return error = "out of memory", nullptr;
    // Video goes first and so becomes stream 0 of the file.
    if (!s->OpenVideo(videoCodec, error) || !s->OpenAudio(audioCodec, error)) return nullptr;
    // The file is created only once both encoders have started, so an earlier failure leaves
    // whatever is at that path untouched.
    if (int r = avio_open(&s->format->pb, settings.path.c_str(), AVIO_FLAG_WRITE); r < 0) {
        error = "cannot write " + settings.path + ": " + AvError(r);
        return nullptr;
    }
    if (int r = avformat_write_header(s->format, nullptr); r < 0) {
        error = "cannot write " + settings.path + ": " + AvError(r);
        return nullptr;
    }
    // The VideoEncoder exists only from here on, after the header is written. Its destructor calls
    // Finish, and av_write_trailer must not run without a header. The private constructor rules
    // out make_unique.
    return std::unique_ptr<VideoEncoder>(new VideoEncoder(std::move(s)));
}

VideoEncoder::VideoEncoder(std::unique_ptr<State> state) : s_(std::move(state)) {}

// Does nothing more if Finish was called already. A caller that wants to hear of errors must call
// it first, as the message is dropped here.
VideoEncoder::~VideoEncoder() {
    std::string ignored;
    Finish(ignored);
}

// Converts one picture to YUV at the capture size and encodes it. Time advances by one frame per
// call, whatever the real time between calls.
bool VideoEncoder::WriteVideoFrame(const std::uint8_t* rgba, int width, int height,
                                   std::string& error) {
    if (s_->finished) return error = "the capture has ended", false;
    State& s = *s_;
    // Returns the same context while the size stays the same; otherwise it frees the old one and
    // makes another, so the result must replace the stored pointer.
    s.scaler = sws_getCachedContext(s.scaler, width, height, AV_PIX_FMT_RGBA, s.settings.width,
                                    s.settings.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                    nullptr, nullptr);
    if (!s.scaler) return error = "cannot scale the picture for the encoder", false;
    if (av_frame_make_writable(s.picture) < 0) return error = "out of memory", false;
    // Start at the top row and step backwards: the picture comes out the right way up.
    const int stride = width * 4;
    // For 1280 x 720 the stride is 5120 bytes and the top row starts at 719 * 5120 = 3,681,280.
    const std::uint8_t* top = rgba + std::ptrdiff_t(height - 1) * stride;
    const int negative[] = {-stride};
    sws_scale(s.scaler, &top, negative, 0, height, s.picture->data, s.picture->linesize);
    s.picture->pts = s.frames++;
    return s.Encode(s.video, s.videoStream, s.picture, error);
}

// `frames` counts left and right pairs, so `samples` holds twice as many floats. They are copied
// into the fifo, and whole encoder frames are encoded at once.
bool VideoEncoder::WriteAudio(const float* samples, int frames, std::string& error) {
    if (s_->finished) return error = "the capture has ended", false;
    void* in[] = {const_cast<float*>(samples)};
    // A short write and a negative error code are both below `frames`.
    if (av_audio_fifo_write(s_->fifo, in, frames) < frames) return error = "out of memory", false;
    return s_->EncodeQueuedAudio(false, error);
}

bool VideoEncoder::Finish(std::string& error) {
    State& s = *s_;
    if (s.finished) return true;
    // Set before the work, so a failure is not tried again and the trailer is written once.
    s.finished = true;
    // The leftover sound has to go first, since the audio encoder takes no frames after its flush.
    // Each step is skipped once one has failed, which keeps the first error message.
    bool ok = s.EncodeQueuedAudio(true, error);
    ok = ok && s.Encode(s.video, s.videoStream, nullptr, error);
    ok = ok && s.Encode(s.audio, s.audioStream, nullptr, error);
    // The trailer goes in even after a failure: what was written stays playable.
    if (int r = av_write_trailer(s.format); r < 0 && ok) {
        error = "cannot finish " + s.settings.path + ": " + AvError(r);
        ok = false;
    }
    // Closing writes out what is still buffered, so it can fail as well. It also clears `pb`,
    // which keeps ~State from closing the file twice.
    if (int r = avio_closep(&s.format->pb); r < 0 && ok) {
        error = "cannot finish " + s.settings.path + ": " + AvError(r);
        ok = false;
    }
    return ok;
}

// Counts pictures handed to the encoder, including any it still holds back.
std::int64_t VideoEncoder::framesWritten() const {
    return s_->frames;
}

// The encoder Open settled on, such as "libvpx" where VP9 is not built in.
const char* VideoEncoder::videoCodecName() const {
    return s_->video->codec->name;
}

const char* VideoEncoder::audioCodecName() const {
    return s_->audio->codec->name;
}

const CaptureSettings& VideoEncoder::settings() const {
    return s_->settings;
}

}  // namespace engine
