#include "platform/audio/SdlAudioBackend.h"

#include "platform/input/SdlApi.h"

namespace tv {

namespace {

constexpr int kPreferredRate = 48000;
constexpr Uint16 kBufferFrames = 1024;

// Holds the device so that the game thread and the audio thread never touch
// the mixer at the same time.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { sdl().LockAudioDevice(device_); }
    ~DeviceLock() { sdl().UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string* error) {
    if (!loadSdl(error))
        return nullptr;
    if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error)
            *error = sdl().GetError();
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    SDL_AudioSpec want{};
    want.freq = kPreferredRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kBufferFrames;
    want.callback = &SdlAudioBackend::fill;
    want.userdata = backend.get();
    SDL_AudioSpec have{};
    // SDL converts to whatever format and layout the device wants; only the
    // rate is taken as the device gives it, so the mixer renders at that rate.
    const SDL_AudioDeviceID device =
        sdl().OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) {
        if (error)
            *error = sdl().GetError();
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    backend->device_ = device;
    // The device starts paused: the mixer is in place before the first fill.
    backend->mixer_ = std::make_unique<AudioMixer>(have.freq);
    sdl().PauseAudioDevice(device, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    if (device_ == 0)
        return;
    sdl().CloseAudioDevice(device_);
    sdl().QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::fill(void* self, uint8_t* stream, int bytes) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    backend->mixer_->render(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
}

void SdlAudioBackend::play(const std::string& name, float volume) {
    DeviceLock lock(device_);
    mixer_->play(name, volume);
}

void SdlAudioBackend::setLoop(const std::string& name, float pitch, float volume) {
    DeviceLock lock(device_);
    mixer_->setLoop(name, pitch, volume);
}

void SdlAudioBackend::stopLoop(const std::string& name) {
    DeviceLock lock(device_);
    mixer_->stopLoop(name);
}

} // namespace tv
