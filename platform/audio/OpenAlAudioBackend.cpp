#include "audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "audio/AudioClip.h"
#include "core/Log.h"

namespace mt {

struct OpenAlAudioBackend::Impl {
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    ALuint id = 0;
  };
  using Clock = std::chrono::steady_clock;
  // A play asked for while its clip was still being made: it starts once the clip is ready,
  // as far into it as it would have got by then.
  struct Waiting {
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    double offset = 0;        // clip seconds covered up to `since`
    Clock::time_point since;  // when the clock last ran on
    bool paused = false;
  };
  struct Voice {
    ALuint source = 0;
    const AudioClip* clip = nullptr;  // key of the buffer attached, if any
    float pitch = 1;
    std::optional<Waiting> waiting;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  std::string deviceName;
  bool floatFormat = false;
  bool warnedNoVoice = false;
  AudioVoiceId lastVoice = 0;
  std::unordered_map<AudioVoiceId, Voice> voices;
  std::unordered_map<const AudioClip*, Buffer> buffers;

  ~Impl() {
    for (auto& [id, voice] : voices) {
      alSourceStop(voice.source);
      alDeleteSources(1, &voice.source);
    }
    for (auto& [key, buffer] : buffers) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }

  Voice* Find(AudioVoiceId id) {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
  }

  // Detaches a buffer from every voice that holds it, then deletes it.
  void DropBuffer(const AudioClip* key) {
    auto it = buffers.find(key);
    if (it == buffers.end()) return;
    for (auto& [id, voice] : voices) {
      if (voice.clip != key) continue;
      alSourceStop(voice.source);
      alSourcei(voice.source, AL_BUFFER, 0);
      voice.clip = nullptr;
    }
    alDeleteBuffers(1, &it->second.id);
    buffers.erase(it);
  }

  // The AL buffer of a clip, made on first use; 0 when the device refuses it.
  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    if (it != buffers.end()) {
      if (it->second.clip.lock() == clip) return it->second.id;
      DropBuffer(clip.get());  // an older clip lived at the same address
    }
    ALuint id = 0;
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& samples = clip->samples();
    const bool stereo = clip->channels() == 2;
    if (floatFormat) {
      ALenum format = alGetEnumValue(stereo ? "AL_FORMAT_STEREO_FLOAT32" : "AL_FORMAT_MONO_FLOAT32");
      alBufferData(id, format, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(float)),
                   clip->sampleRate());
    } else {
      std::vector<std::int16_t> pcm(samples.size());
      for (std::size_t i = 0; i < samples.size(); ++i) {
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
      }
      alBufferData(id, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                   static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sampleRate());
    }
    if (alGetError() != AL_NO_ERROR) {
      Log::Warning("audio: OpenAL refused the buffer of clip '" + clip->name() + "'");
      alDeleteBuffers(1, &id);
      return 0;
    }
    buffers[clip.get()] = Buffer{clip, id};
    return id;
  }

  // Attaches the clip's buffer and plays it from `offsetSeconds`.
  void Start(Voice& voice, const std::shared_ptr<AudioClip>& clip, bool loop, double offsetSeconds) {
    alSourceStop(voice.source);
    if (voice.clip != clip.get()) {
      ALuint buffer = BufferFor(clip);
      alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
      voice.clip = buffer ? clip.get() : nullptr;
      if (!buffer) return;
    }
    alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(voice.source, AL_SEC_OFFSET, static_cast<ALfloat>(offsetSeconds));
    alSourcePlay(voice.source);
  }

  // Moves a waiting play's offset on to now at the voice's pitch.
  static void CatchUp(Voice& voice) {
    Waiting& waiting = *voice.waiting;
    const Clock::time_point now = Clock::now();
    if (!waiting.paused) waiting.offset += std::chrono::duration<double>(now - waiting.since).count() * voice.pitch;
    waiting.since = now;
  }

  // Starts the waiting plays whose clips are ready now.
  void StartReady() {
    for (auto& [id, voice] : voices) {
      if (!voice.waiting || voice.waiting->paused || !voice.waiting->clip->ready()) continue;
      CatchUp(voice);
      Waiting waiting = std::move(*voice.waiting);
      voice.waiting.reset();
      const double length = waiting.clip->length();
      double offset = waiting.offset;
      if (waiting.loop && length > 0) offset = std::fmod(offset, length);
      if (offset >= length) continue;  // a one-shot that would have ended already stays silent
      Start(voice, waiting.clip, waiting.loop, offset);
    }
  }
};

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::TryCreate(const std::string& deviceName, std::string& why) {
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!impl->device) {
    why = deviceName.empty() ? "no OpenAL device could be opened" : "OpenAL device '" + deviceName + "' could not be opened";
    return nullptr;
  }
  impl->context = alcCreateContext(impl->device, nullptr);
  if (!impl->context || !alcMakeContextCurrent(impl->context)) {
    why = "OpenAL could not make a context";
    return nullptr;
  }
  const ALCchar* opened = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
  impl->deviceName = opened ? opened : "";
  impl->floatFormat = alIsExtensionPresent("AL_EXT_float32") == AL_TRUE;
  Log::Info("audio: OpenAL on '" + impl->deviceName + "'");
  return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(impl)));
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

OpenAlAudioBackend::~OpenAlAudioBackend() = default;

const std::string& OpenAlAudioBackend::deviceName() const { return impl_->deviceName; }

AudioVoiceId OpenAlAudioBackend::CreateVoice() {
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    if (!impl_->warnedNoVoice) Log::Warning("audio: OpenAL has no source left; further sounds are silent");
    impl_->warnedNoVoice = true;
    return 0;
  }
  // Sound at the listener: the game's audio is not positional.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0, 0, 0);
  AudioVoiceId id = ++impl_->lastVoice;
  impl_->voices[id] = Impl::Voice{source, nullptr, 1, std::nullopt};
  return id;
}

void OpenAlAudioBackend::DestroyVoice(AudioVoiceId voice) {
  auto it = impl_->voices.find(voice);
  if (it == impl_->voices.end()) return;
  alSourceStop(it->second.source);
  alDeleteSources(1, &it->second.source);
  impl_->voices.erase(it);
}

void OpenAlAudioBackend::Play(AudioVoiceId id, const std::shared_ptr<AudioClip>& clip, bool loop, double offsetSeconds) {
  Impl::Voice* voice = impl_->Find(id);
  if (!voice || !clip) return;
  voice->waiting.reset();
  if (!clip->ready()) {
    // Never wait for the making here: the game thread goes on, the clip starts when ready.
    alSourceStop(voice->source);
    voice->waiting = Impl::Waiting{clip, loop, offsetSeconds, Impl::Clock::now(), false};
    return;
  }
  impl_->Start(*voice, clip, loop, offsetSeconds);
}

void OpenAlAudioBackend::Stop(AudioVoiceId id) {
  Impl::Voice* voice = impl_->Find(id);
  if (!voice) return;
  voice->waiting.reset();
  alSourceStop(voice->source);
}

void OpenAlAudioBackend::Pause(AudioVoiceId id) {
  Impl::Voice* voice = impl_->Find(id);
  if (!voice) return;
  if (voice->waiting) {
    Impl::CatchUp(*voice);
    voice->waiting->paused = true;
    return;
  }
  alSourcePause(voice->source);
}

void OpenAlAudioBackend::Resume(AudioVoiceId id) {
  Impl::Voice* voice = impl_->Find(id);
  if (!voice) return;
  if (voice->waiting) {
    voice->waiting->since = Impl::Clock::now();
    voice->waiting->paused = false;
    return;
  }
  alSourcePlay(voice->source);
}

std::size_t OpenAlAudioBackend::waitingVoices() const {
  return static_cast<std::size_t>(
      std::count_if(impl_->voices.begin(), impl_->voices.end(), [](const auto& v) { return v.second.waiting.has_value(); }));
}

void OpenAlAudioBackend::SetParameters(AudioVoiceId id, float gain, float pitch, bool loop) {
  Impl::Voice* voice = impl_->Find(id);
  if (!voice) return;
  if (voice->waiting) {
    Impl::CatchUp(*voice);  // the time so far counts at the old pitch
    voice->waiting->loop = loop;
  }
  voice->pitch = pitch;
  alSourcef(voice->source, AL_GAIN, gain);
  alSourcef(voice->source, AL_PITCH, pitch);
  alSourcei(voice->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioBackend::Update() {
  impl_->StartReady();
  // Free the buffers of clips nobody holds any more.
  std::vector<const AudioClip*> gone;
  for (auto& [key, buffer] : impl_->buffers) {
    if (buffer.clip.expired()) gone.push_back(key);
  }
  for (const AudioClip* key : gone) impl_->DropBuffer(key);
}

}  // namespace mt
