#include "sound/SoundLibrary.h"

#include <future>

#include "audio/AudioClip.h"
#include "audio/AudioSynth.h"
#include "audio/SynthTone.h"
#include "sound/MusicTrack.h"

namespace mergetide {
namespace {

constexpr int kRate = SoundLibrary::effectSampleRate;

// A bright bell-like blip: a sine with a quiet octave above it.
void Bell(std::vector<float>& into, float at, int midi, float seconds, float loudness) {
  auto offset = static_cast<std::size_t>(at * kRate);
  mt::AudioSynth::AddTone(into, offset,
                          {.startHz = MusicTrack::NoteHz(midi), .seconds = seconds, .amplitude = loudness,
                           .envelope = {0.003f, 0.12f, 0.3f, seconds * 0.6f}},
                          kRate);
  mt::AudioSynth::AddTone(into, offset,
                          {.startHz = MusicTrack::NoteHz(midi + 12),
                           .seconds = seconds * 0.6f,
                           .amplitude = loudness * 0.3f,
                           .envelope = {0.002f, 0.06f, 0.2f, seconds * 0.3f}},
                          kRate);
}

std::shared_ptr<mt::AudioClip> Finish(const char* name, std::vector<float> samples, float peak) {
  mt::AudioSynth::Normalize(samples, peak);
  return mt::AudioSynth::ToClip(name, std::move(samples), kRate);
}

// A merge: a bubbly upward glide and a sparkle; the three differ in pitch.
std::shared_ptr<mt::AudioClip> LevelUp(const char* name, int base) {
  std::vector<float> s;
  mt::AudioSynth::AddTone(s, 0,
                          {.startHz = MusicTrack::NoteHz(base),
                           .endHz = MusicTrack::NoteHz(base + 12),
                           .seconds = 0.16f,
                           .amplitude = 0.5f,
                           .envelope = {0.004f, 0.05f, 0.6f, 0.08f}},
                          kRate);
  Bell(s, 0.09f, base + 19, 0.22f, 0.35f);
  return Finish(name, std::move(s), 0.8f);
}

std::shared_ptr<mt::AudioClip> Splash() {
  std::vector<float> s;
  mt::AudioSynth::AddTone(s, 0,
                          {.wave = mt::Waveform::Noise, .seconds = 0.35f, .amplitude = 0.6f,
                           .envelope = {0.005f, 0.1f, 0.3f, 0.2f}, .lowPassStartHz = 3500, .lowPassEndHz = 400,
                           .seed = 77},
                          kRate);
  // Two bubbles rising after the splash.
  for (int i = 0; i < 2; ++i) {
    mt::AudioSynth::AddTone(s, static_cast<std::size_t>((0.08f + 0.09f * static_cast<float>(i)) * kRate),
                            {.startHz = 500.0f + 180.0f * static_cast<float>(i), .endHz = 1100.0f + 200.0f * static_cast<float>(i),
                             .seconds = 0.07f, .amplitude = 0.25f, .envelope = {0.003f, 0.02f, 0.5f, 0.03f}},
                            kRate);
  }
  return Finish("splash", std::move(s), 0.7f);
}

std::vector<std::shared_ptr<mt::AudioClip>> MakeEffects() {
  std::vector<std::shared_ptr<mt::AudioClip>> clips;
  clips.push_back(LevelUp("level up 1", 72));
  clips.push_back(LevelUp("level up 2", 76));
  clips.push_back(LevelUp("level up 3", 79));

  std::vector<float> pop;  // a soft pop as the next piece appears
  mt::AudioSynth::AddTone(pop, 0,
                          {.startHz = 520, .endHz = 880, .seconds = 0.09f, .amplitude = 0.5f,
                           .envelope = {0.002f, 0.03f, 0.4f, 0.04f}},
                          kRate);
  clips.push_back(Finish("next piece", std::move(pop), 0.6f));

  std::vector<float> confirm;  // two notes up
  Bell(confirm, 0, 76, 0.18f, 0.4f);
  Bell(confirm, 0.08f, 83, 0.3f, 0.4f);
  clips.push_back(Finish("confirm", std::move(confirm), 0.7f));

  std::vector<float> cancel;  // two notes down
  Bell(cancel, 0, 79, 0.16f, 0.4f);
  Bell(cancel, 0.08f, 72, 0.26f, 0.4f);
  clips.push_back(Finish("cancel", std::move(cancel), 0.6f));

  std::vector<float> start;  // a rising major arpeggio
  const int up[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) Bell(start, 0.09f * static_cast<float>(i), up[i], 0.35f, 0.35f);
  clips.push_back(Finish("game start", std::move(start), 0.8f));

  std::vector<float> end;  // a falling minor arpeggio, slower
  const int down[] = {79, 75, 72, 67};
  for (int i = 0; i < 4; ++i) Bell(end, 0.18f * static_cast<float>(i), down[i], 0.5f, 0.35f);
  clips.push_back(Finish("game end", std::move(end), 0.8f));

  clips.push_back(Splash());
  return clips;
}

std::vector<std::shared_ptr<mt::AudioClip>> MakeMusic() {
  const std::vector<MusicTrack> tracks = {
      {.name = "title", .tempo = 84, .root = 62, .chords = {0, 3, 5, 4}, .bars = 8, .seed = 11, .notesPerBeat = 1, .hats = 0},
      {.name = "tide 1", .tempo = 104, .root = 60, .chords = {0, 5, 3, 4}, .bars = 12, .seed = 21},
      {.name = "tide 2", .tempo = 96, .root = 65, .chords = {0, 3, 0, 4}, .bars = 12, .seed = 22},
      {.name = "tide 3", .tempo = 112, .root = 67, .chords = {0, 4, 5, 3}, .bars = 12, .seed = 23},
      {.name = "tide 4", .tempo = 100, .root = 62, .chords = {5, 3, 0, 4}, .bars = 12, .seed = 24},
      {.name = "tide 5", .tempo = 108, .root = 64, .chords = {0, 1, 3, 4}, .bars = 12, .seed = 25},
  };
  // The tracks don't depend on each other: render them side by side, then keep them in order.
  std::vector<std::future<std::shared_ptr<mt::AudioClip>>> rendering;
  for (const MusicTrack& track : tracks) {
    rendering.push_back(std::async(std::launch::async, [&track] { return track.Render(SoundLibrary::musicSampleRate); }));
  }
  std::vector<std::shared_ptr<mt::AudioClip>> clips;
  for (auto& clip : rendering) clips.push_back(clip.get());
  return clips;
}

}  // namespace

const std::vector<std::shared_ptr<mt::AudioClip>>& SoundLibrary::Music() {
  static const std::vector<std::shared_ptr<mt::AudioClip>> music = MakeMusic();
  return music;
}

const std::vector<std::shared_ptr<mt::AudioClip>>& SoundLibrary::Effects() {
  static const std::vector<std::shared_ptr<mt::AudioClip>> effects = MakeEffects();
  return effects;
}

}  // namespace mergetide
