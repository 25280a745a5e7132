// The video through FFmpeg's libraries: the pictures converted by libswscale, encoded by
// libavcodec's H.264 encoder (libx264 where it is there), the sound by its own AAC encoder, and
// both stored by libavformat's MP4 muxer, which writes into a pending file through callbacks of
// this file.
#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <mutex>
#include <string>

#include "render/pending_file.h"
#include "render/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace avilo::tool {
namespace {

// The encoder's settings: x264's "medium" speed, and a constant quality that keeps the thin
// lines and the texts of the picture sharp (18 is about the least the eye can tell apart).
constexpr const char* x264_preset = "medium";
constexpr const char* x264_crf = "18";
constexpr int io_buffer_size = 1 << 16;
// The sound track's bits a second: enough for the engine's harmonics and the air's noise in stereo.
constexpr std::int64_t aac_bit_rate = 192000;
// The frames of sound handed to an encoder at a time when it has no size of its own.
constexpr int default_sound_frame_size = 1024;

// FFmpeg prints its own messages to standard error; the tool prints one line of its own, so
// the libraries stay quiet and their latest error is kept to explain a failure.
std::mutex log_mutex;
std::string latest_log_error;

void keep_log_error(void* object, int level, const char* format, va_list arguments) {
    if (level > AV_LOG_ERROR) {
        return;
    }
    char line[512];
    int prefix = 0;
    av_log_format_line2(object, level, format, arguments, line, sizeof line, &prefix);
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
        text.pop_back();
    }
    std::lock_guard<std::mutex> lock(log_mutex);
    latest_log_error = text;
}

std::string take_log_error() {
    std::lock_guard<std::mutex> lock(log_mutex);
    std::string text;
    text.swap(latest_log_error);
    return text;
}

std::string error_text(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

int write_to_file(void* opaque, std::uint8_t* bytes, int size) {
    auto* file = static_cast<PendingFile*>(opaque);
    return file->write(bytes, static_cast<std::size_t>(size)) ? size : AVERROR(EIO);
}

std::int64_t seek_in_file(void* opaque, std::int64_t offset, int whence) {
    auto* file = static_cast<PendingFile*>(opaque);
    if (whence & AVSEEK_SIZE) {
        return file->size();
    }
    const std::int64_t at = file->seek(offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(EIO) : at;
}

// The H.264 encoder to use: libx264, else whatever FFmpeg offers for H.264.
const AVCodec* find_h264_encoder() {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    return codec != nullptr ? codec : avcodec_find_encoder(AV_CODEC_ID_H264);
}

}  // namespace

struct VideoEncoder::Parts {
    PendingFile file;
    AVFormatContext* container = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    SwsContext* convert = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    std::int64_t next_frame = 0;  // the presentation time of the next frame, in frame periods
    // The sound track, when there is one: its encoder, its stream and the frame of samples being
    // filled, which goes to the encoder once it holds the encoder's frame size.
    AVCodecContext* sound_codec = nullptr;
    AVStream* sound_stream = nullptr;
    AVFrame* sound_frame = nullptr;
    std::int64_t next_sound = 0;  // the presentation time of sound_frame, in sound frames
    int sound_frame_size = 0;     // the samples a channel of each frame the encoder takes

    ~Parts() {
        if (container != nullptr && container->pb != nullptr) {
            av_freep(&container->pb->buffer);
            avio_context_free(&container->pb);
        }
        avformat_free_context(container);
        avcodec_free_context(&codec);
        sws_freeContext(convert);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&sound_codec);
        av_frame_free(&sound_frame);
    }

    // The reason of a failed call: the file's own when writing it failed, else FFmpeg's latest
    // message or the text of its error code.
    std::string reason(int code, const char* what) {
        if (!file.failure().empty()) {
            return file.failure();
        }
        const std::string logged = take_log_error();
        return std::string(what) + ": " + (logged.empty() ? error_text(code) : logged);
    }

    // Passes the frame (null at the end) to the encoder and stores every packet it gives back.
    bool encode(const AVFrame* next, std::string& error) {
        return encode(codec, stream, next, "the H.264 encoder failed", error);
    }
    bool encode(AVCodecContext* with, AVStream* into, const AVFrame* next, const char* failed, std::string& error) {
        int code = avcodec_send_frame(with, next);
        if (code < 0) {
            error = reason(code, failed);
            return false;
        }
        while ((code = avcodec_receive_packet(with, packet)) >= 0) {
            if (packet->duration == 0) {
                packet->duration = 1;
            }
            av_packet_rescale_ts(packet, with->time_base, into->time_base);
            packet->stream_index = into->index;
            code = av_interleaved_write_frame(container, packet);
            if (code < 0) {
                error = reason(code, "cannot store the video");
                return false;
            }
        }
        if (code != AVERROR(EAGAIN) && code != AVERROR_EOF) {
            error = reason(code, failed);
            return false;
        }
        return true;
    }

    // Starts the AAC encoder of the sound track and its stream, before the file's header.
    bool open_sound(std::int32_t rate, std::string& error) {
        const AVCodec* aac = avcodec_find_encoder_by_name("aac");
        if (aac == nullptr) {
            error = "this FFmpeg has no AAC encoder";
            return false;
        }
        sound_codec = avcodec_alloc_context3(aac);
        sound_frame = av_frame_alloc();
        if (sound_codec == nullptr || sound_frame == nullptr) {
            error = "out of memory";
            return false;
        }
        AVCodecContext& sound = *sound_codec;
        sound.sample_fmt = AV_SAMPLE_FMT_FLTP;
        sound.sample_rate = rate;
        sound.bit_rate = aac_bit_rate;
        sound.time_base = AVRational{1, rate};
        const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        av_channel_layout_copy(&sound.ch_layout, &stereo);
        sound.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (const int code = avcodec_open2(&sound, aac, nullptr); code < 0) {
            error = reason(code, "the AAC encoder would not start");
            return false;
        }
        sound_stream = avformat_new_stream(container, nullptr);
        if (sound_stream == nullptr) {
            error = "out of memory";
            return false;
        }
        avcodec_parameters_from_context(sound_stream->codecpar, &sound);
        sound_stream->time_base = sound.time_base;
        sound_frame->format = sound.sample_fmt;
        sound_frame->sample_rate = rate;
        sound_frame_size = sound.frame_size > 0 ? sound.frame_size : default_sound_frame_size;
        sound_frame->nb_samples = sound_frame_size;
        av_channel_layout_copy(&sound_frame->ch_layout, &stereo);
        if (const int code = av_frame_get_buffer(sound_frame, 0); code < 0) {
            error = reason(code, "cannot hold the sound");
            return false;
        }
        sound_frame->nb_samples = 0;
        return true;
    }

    // Encodes the samples gathered in sound_frame, a whole frame or, at the end, what there is.
    bool encode_sound(std::string& error) {
        sound_frame->pts = next_sound;
        next_sound += sound_frame->nb_samples;
        if (!encode(sound_codec, sound_stream, sound_frame, "the AAC encoder failed", error)) {
            return false;
        }
        if (const int code = av_frame_make_writable(sound_frame); code < 0) {
            error = reason(code, "cannot hold the sound");
            return false;
        }
        sound_frame->nb_samples = 0;
        return true;
    }

    // The sound still held back, then the end of both streams.
    bool flush(std::string& error) {
        if (sound_codec != nullptr) {
            if (sound_frame->nb_samples > 0 && !complete_last_sound_frame(error)) {
                return false;
            }
            if (!encode(sound_codec, sound_stream, nullptr, "the AAC encoder failed", error)) {
                return false;
            }
        }
        return encode(nullptr, error);
    }

    // An encoder that takes only whole frames gets the last one filled up with silence.
    bool complete_last_sound_frame(std::string& error) {
        if ((sound_codec->codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME) == 0) {
            const int held = sound_frame->nb_samples;
            for (int channel = 0; channel < 2; ++channel) {
                auto* plane = reinterpret_cast<float*>(sound_frame->extended_data[channel]);
                std::fill(plane + held, plane + sound_codec->frame_size, 0.0f);
            }
            sound_frame->nb_samples = sound_codec->frame_size;
        }
        return encode_sound(error);
    }
};

VideoEncoder::VideoEncoder() = default;

VideoEncoder::~VideoEncoder() = default;

bool VideoEncoder::open(const std::string& path, const VideoFormat& format, std::string& error) {
    parts_.reset();
    if (format.width <= 0 || format.height <= 0 || format.width % 2 != 0 || format.height % 2 != 0) {
        error = "an H.264 video needs an even width and height, not " + std::to_string(format.width) + "x" +
                std::to_string(format.height);
        return false;
    }
    if (format.frame_period_ms == 0 || format.frame_period_ms > max_video_frame_period_ms) {
        error = "a video frame lasts from 1 to " + std::to_string(max_video_frame_period_ms) + " ms, not " +
                std::to_string(format.frame_period_ms);
        return false;
    }
    av_log_set_callback(keep_log_error);
    auto parts = std::make_unique<Parts>();
    const AVCodec* h264 = find_h264_encoder();
    if (h264 == nullptr) {
        error = "this FFmpeg has no H.264 encoder";
        return false;
    }
    parts->codec = avcodec_alloc_context3(h264);
    parts->frame = av_frame_alloc();
    parts->packet = av_packet_alloc();
    if (parts->codec == nullptr || parts->frame == nullptr || parts->packet == nullptr) {
        error = "out of memory";
        return false;
    }
    AVCodecContext& codec = *parts->codec;
    codec.width = format.width;
    codec.height = format.height;
    codec.pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick of frame_period_ms a frame, exactly: a time base of the period in milliseconds.
    av_reduce(&codec.time_base.num, &codec.time_base.den, format.frame_period_ms, 1000, 1 << 30);
    codec.framerate = av_inv_q(codec.time_base);
    // The pictures are sRGB; the video holds them as BT.709 in the limited range players expect.
    codec.color_range = AVCOL_RANGE_MPEG;
    codec.colorspace = AVCOL_SPC_BT709;
    codec.color_primaries = AVCOL_PRI_BT709;
    codec.color_trc = AVCOL_TRC_IEC61966_2_1;
    codec.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;  // MP4 keeps the stream's parameters in its header
    av_opt_set(codec.priv_data, "preset", x264_preset, 0);
    av_opt_set(codec.priv_data, "crf", x264_crf, 0);
    if (const int code = avcodec_open2(&codec, h264, nullptr); code < 0) {
        error = parts->reason(code, (std::string("the H.264 encoder ") + h264->name + " would not start").c_str());
        return false;
    }

    if (!parts->file.open(path, error)) {
        return false;
    }
    if (const int code = avformat_alloc_output_context2(&parts->container, nullptr, "mp4", nullptr); code < 0) {
        error = parts->reason(code, "cannot start an MP4 file");
        return false;
    }
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(io_buffer_size));
    AVIOContext* io = buffer == nullptr ? nullptr
                                        : avio_alloc_context(buffer, io_buffer_size, 1, &parts->file, nullptr,
                                                             write_to_file, seek_in_file);
    if (io == nullptr) {
        av_free(buffer);
        error = "out of memory";
        return false;
    }
    parts->container->pb = io;
    parts->container->flags |= AVFMT_FLAG_CUSTOM_IO;
    parts->stream = avformat_new_stream(parts->container, nullptr);
    if (parts->stream == nullptr) {
        error = "out of memory";
        return false;
    }
    avcodec_parameters_from_context(parts->stream->codecpar, &codec);
    parts->stream->time_base = codec.time_base;
    parts->stream->avg_frame_rate = codec.framerate;
    if (format.sound_rate > 0 && !parts->open_sound(format.sound_rate, error)) {
        return false;
    }
    if (const int code = avformat_write_header(parts->container, nullptr); code < 0) {
        error = parts->reason(code, "cannot start an MP4 file");
        return false;
    }

    parts->frame->format = codec.pix_fmt;
    parts->frame->width = codec.width;
    parts->frame->height = codec.height;
    parts->frame->color_range = codec.color_range;
    parts->frame->colorspace = codec.colorspace;
    if (const int code = av_frame_get_buffer(parts->frame, 0); code < 0) {
        error = parts->reason(code, "cannot hold a frame");
        return false;
    }
    // AV_PIX_FMT_RGB32 is a 32-bit word 0xAARRGGBB in the machine's byte order, as the
    // pictures come; the conversion keeps the size, so the filter only matters for the colours.
    parts->convert = sws_getContext(codec.width, codec.height, AV_PIX_FMT_RGB32, codec.width, codec.height,
                                    codec.pix_fmt, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (parts->convert == nullptr) {
        error = "cannot convert the pictures to the video's colours";
        return false;
    }
    const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(parts->convert, bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
    parts_ = std::move(parts);
    return true;
}

bool VideoEncoder::add_frame(const VideoPicture& picture, std::string& error) {
    if (!parts_) {
        error = "the video is not open";
        return false;
    }
    Parts& parts = *parts_;
    if (const int code = av_frame_make_writable(parts.frame); code < 0) {
        error = parts.reason(code, "cannot hold a frame");
        return false;
    }
    const std::uint8_t* rows[1] = {reinterpret_cast<const std::uint8_t*>(picture.pixels)};
    const int row_bytes[1] = {static_cast<int>(picture.words_per_row * 4)};
    sws_scale(parts.convert, rows, row_bytes, 0, parts.codec->height, parts.frame->data, parts.frame->linesize);
    parts.frame->pts = parts.next_frame++;
    return parts.encode(parts.frame, error);
}

bool VideoEncoder::add_sound(const std::int16_t* samples, std::size_t frames, std::string& error) {
    if (!parts_ || parts_->sound_codec == nullptr) {
        error = "the video has no sound track";
        return false;
    }
    Parts& parts = *parts_;
    AVFrame& frame = *parts.sound_frame;
    for (std::size_t i = 0; i < frames; ++i) {
        // The encoder may keep the planes of the frame before, so they are looked up afresh.
        for (std::size_t channel = 0; channel < 2; ++channel) {
            reinterpret_cast<float*>(frame.extended_data[channel])[frame.nb_samples] =
                static_cast<float>(samples[2 * i + channel]) / 32768.0f;
        }
        if (++frame.nb_samples == parts.sound_frame_size && !parts.encode_sound(error)) {
            return false;
        }
    }
    return true;
}

bool VideoEncoder::finish(std::string& error) {
    if (!parts_) {
        error = "the video is not open";
        return false;
    }
    std::unique_ptr<Parts> parts = std::move(parts_);
    if (!parts->flush(error)) {
        return false;
    }
    if (const int code = av_write_trailer(parts->container); code < 0) {
        error = parts->reason(code, "cannot end the MP4 file");
        return false;
    }
    avio_flush(parts->container->pb);
    if (parts->container->pb->error < 0) {
        error = parts->reason(parts->container->pb->error, "cannot end the MP4 file");
        return false;
    }
    return parts->file.keep(error);
}

}  // namespace avilo::tool
