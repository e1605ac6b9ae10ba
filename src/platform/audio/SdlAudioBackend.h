#pragma once
// Sound through SDL's default output device: a mono float stream mixed by an
// AudioMixer on SDL's audio thread. open() gives null when libSDL2 cannot
// be loaded or SDL has no audio driver or no device; the game then plays
// silently.

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioService.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tv {

class SdlAudioBackend final : public AudioBackend {
public:
    static std::unique_ptr<SdlAudioBackend> open(std::string* error = nullptr);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    int sampleRate() const { return mixer_ ? mixer_->sampleRate() : 0; }

    void play(const std::string& name, float volume) override;
    void setLoop(const std::string& name, float pitch, float volume) override;
    void stopLoop(const std::string& name) override;

private:
    SdlAudioBackend() = default;
    static void fill(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    std::unique_ptr<AudioMixer> mixer_;
};

} // namespace tv
