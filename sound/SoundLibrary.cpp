/*
 * Describes sounds as data first and turns them into samples later. Effects are recipes of placed
 * tones and music is a table of MusicTrack values; from either, the length is computed at once and
 * a lazy clip receives a callback that owns its own copy of the description. Music and Effects
 * build their lists on the first call and keep them, and a clip's place in its list is the number
 * SoundManager selects it by.
 */
#include "sound/SoundLibrary.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/AudioSynth.h"
#include "audio/SynthTone.h"
#include "sound/MusicTrack.h"

namespace mergetide {
namespace {

constexpr int kRate = SoundLibrary::effectSampleRate;

// An effect as the tones it is made of, each from a sample on, so that its length is
// known before anything is rendered; rendering adds them in order and scales to a peak.
struct EffectRecipe {
  // The offset counts samples at kRate, not seconds.
  struct Placed {
    std::size_t offset;
    mt::SynthTone tone;
  };
  const char* name = "";
  float peak = 0.8f;
  std::vector<Placed> tones;

  void Add(std::size_t offset, const mt::SynthTone& tone) { tones.push_back({offset, tone}); }
  // Finds the latest end among the tones, which need not belong to the tone added last. The clip
  // is created with this length before Render runs, so both must use the same tones and the same
  // rate.
  std::size_t Frames() const {
    std::size_t frames = 0;
    for (const Placed& placed : tones) frames = std::max(frames, placed.offset + mt::AudioSynth::ToneSamples(placed.tone, kRate));
    return frames;
  }
  // Normalizing comes last because overlapping tones add up. Amplitudes therefore only balance the
  // tones within one recipe, while peak sets how loud the finished effect is.
  std::vector<float> Render() const {
    std::vector<float> samples;
    for (const Placed& placed : tones) mt::AudioSynth::AddTone(samples, placed.offset, placed.tone, kRate);
    mt::AudioSynth::Normalize(samples, peak);
    return samples;
  }
};

// A bright bell-like blip: a sine with a quiet octave above it.
void Bell(EffectRecipe& into, float at, int midi, float seconds, float loudness) {
  // Seconds become a sample offset here: 0.09 s at 44100 Hz is sample 3969.
  auto offset = static_cast<std::size_t>(at * kRate);
  into.Add(offset, {.startHz = MusicTrack::NoteHz(midi), .seconds = seconds, .amplitude = loudness,
                    .envelope = {0.003f, 0.12f, 0.3f, seconds * 0.6f}});
  // Twelve semitones up doubles the frequency. For a 0.3 s note this tone is 0.18 s long, so the
  // brightness goes before the note does.
  into.Add(offset, {.startHz = MusicTrack::NoteHz(midi + 12),
                    .seconds = seconds * 0.6f,
                    .amplitude = loudness * 0.3f,
                    .envelope = {0.002f, 0.06f, 0.2f, seconds * 0.3f}});
}

// A merge: a bubbly upward glide and a sparkle; the three differ in pitch.
EffectRecipe LevelUp(const char* name, int base) {
  EffectRecipe effect{name, 0.8f, {}};
  effect.Add(0, {.startHz = MusicTrack::NoteHz(base),
                 .endHz = MusicTrack::NoteHz(base + 12),
                 .seconds = 0.16f,
                 .amplitude = 0.5f,
                 .envelope = {0.004f, 0.05f, 0.6f, 0.08f}});
  // Nineteen semitones are an octave and a fifth, so base 72 gives note 91. It enters at 0.09 s,
  // while the 0.16 s glide is still sounding.
  Bell(effect, 0.09f, base + 19, 0.22f, 0.35f);
  return effect;
}

EffectRecipe Splash() {
  EffectRecipe effect{"splash", 0.7f, {}};
  effect.Add(0, {.wave = mt::Waveform::Noise, .seconds = 0.35f, .amplitude = 0.6f,
                 .envelope = {0.005f, 0.1f, 0.3f, 0.2f}, .lowPassStartHz = 3500, .lowPassEndHz = 400, .seed = 77});
  // Two bubbles rising after the splash.
  for (int i = 0; i < 2; ++i) {
    // The bubbles start at 0.08 s and 0.17 s, gliding from 500 to 1100 Hz and from 680 to 1300 Hz,
    // both inside the 0.35 s of noise.
    effect.Add(static_cast<std::size_t>((0.08f + 0.09f * static_cast<float>(i)) * kRate),
               {.startHz = 500.0f + 180.0f * static_cast<float>(i), .endHz = 1100.0f + 200.0f * static_cast<float>(i),
                .seconds = 0.07f, .amplitude = 0.25f, .envelope = {0.003f, 0.02f, 0.5f, 0.03f}});
  }
  return effect;
}

// The order of the push_back calls fixes the clip numbers that SfxPlay uses, from 0 for the first
// level-up to 9 for the tap. Inserting or moving a recipe shifts the numbers after it, so SfxPlay
// must change with it.
std::vector<EffectRecipe> EffectRecipes() {
  std::vector<EffectRecipe> effects;
  // The bases 72, 76 and 79 form a major triad, so whichever of the three is picked stays in the
  // same harmony.
  effects.push_back(LevelUp("level up 1", 72));
  effects.push_back(LevelUp("level up 2", 76));
  effects.push_back(LevelUp("level up 3", 79));

  EffectRecipe pop{"next piece", 0.6f, {}};  // a soft pop as the next piece appears
  pop.Add(0, {.startHz = 520, .endHz = 880, .seconds = 0.09f, .amplitude = 0.5f, .envelope = {0.002f, 0.03f, 0.4f, 0.04f}});
  effects.push_back(pop);

  EffectRecipe confirm{"confirm", 0.7f, {}};  // two notes up
  Bell(confirm, 0, 76, 0.18f, 0.4f);
  // Seven semitones above the first note, a fifth, and started before that note's 0.18 s are over,
  // so the two overlap.
  Bell(confirm, 0.08f, 83, 0.3f, 0.4f);
  effects.push_back(confirm);

  EffectRecipe cancel{"cancel", 0.6f, {}};  // two notes down
  Bell(cancel, 0, 79, 0.16f, 0.4f);
  Bell(cancel, 0.08f, 72, 0.26f, 0.4f);
  effects.push_back(cancel);

  EffectRecipe start{"game start", 0.8f, {}};  // a rising major arpeggio
  const int up[] = {72, 76, 79, 84};
  // The notes start at 0, 0.09, 0.18 and 0.27 s and last 0.35 s, so all four ring together for a
  // moment.
  for (int i = 0; i < 4; ++i) Bell(start, 0.09f * static_cast<float>(i), up[i], 0.35f, 0.35f);
  effects.push_back(start);

  EffectRecipe end{"game end", 0.8f, {}};  // a falling minor arpeggio, slower
  const int down[] = {79, 75, 72, 67};
  for (int i = 0; i < 4; ++i) Bell(end, 0.18f * static_cast<float>(i), down[i], 0.5f, 0.35f);
  effects.push_back(end);

  effects.push_back(Splash());

  EffectRecipe tap{"tap", 0.55f, {}};  // a short wooden knock for buttons and the effects slider
  tap.Add(0, {.startHz = 1250, .endHz = 820, .seconds = 0.06f, .amplitude = 0.5f, .envelope = {0.001f, 0.018f, 0.15f, 0.03f}});
  // Starts together with the pitched tone but lasts 0.025 s against its 0.06 s, so it colours only
  // the attack.
  tap.Add(0, {.wave = mt::Waveform::Noise, .seconds = 0.025f, .amplitude = 0.2f, .envelope = {0.001f, 0.01f, 0.1f, 0.01f},
              .lowPassStartHz = 4500, .lowPassEndHz = 1500, .seed = 91});
  effects.push_back(tap);
  return effects;
}

// Clips whose length is known now and whose samples are rendered on first use.
std::vector<std::shared_ptr<mt::AudioClip>> MakeEffects() {
  std::vector<std::shared_ptr<mt::AudioClip>> clips;
  for (EffectRecipe& effect : EffectRecipes()) {
    // Must be taken before the recipe is moved into the callback below: the move empties tones,
    // and Frames would then return 0.
    const std::size_t frames = effect.Frames();
    // The name is a plain pointer to a literal, which a move leaves unchanged, so it does not
    // matter whether the capture or this argument is evaluated first.
    clips.push_back(mt::AudioClip::CreateLazy(effect.name, 1, kRate, frames,
                                              [effect = std::move(effect)] { return effect.Render(); }));
  }
  return clips;
}

std::vector<std::shared_ptr<mt::AudioClip>> MakeMusic() {
  // Entry 0 is the title track, and StartBgm shuffles the numbers 1 to 5, so the order and the
  // count here must agree with SoundManager.
  const std::vector<MusicTrack> tracks = {
      {.name = "title", .tempo = 84, .root = 62, .chords = {0, 3, 5, 4}, .bars = 8, .seed = 11, .notesPerBeat = 1, .hats = 0},
      {.name = "tide 1", .tempo = 104, .root = 60, .chords = {0, 5, 3, 4}, .bars = 12, .seed = 21},
      {.name = "tide 2", .tempo = 96, .root = 65, .chords = {0, 3, 0, 4}, .bars = 12, .seed = 22},
      {.name = "tide 3", .tempo = 112, .root = 67, .chords = {0, 4, 5, 3}, .bars = 12, .seed = 23},
      {.name = "tide 4", .tempo = 100, .root = 62, .chords = {5, 3, 0, 4}, .bars = 12, .seed = 24},
      {.name = "tide 5", .tempo = 108, .root = 64, .chords = {0, 1, 3, 4}, .bars = 12, .seed = 25},
  };
  std::vector<std::shared_ptr<mt::AudioClip>> clips;
  for (const MusicTrack& track : tracks) {
    constexpr int rate = SoundLibrary::musicSampleRate;
    // The track is captured by value because the local table is gone when the samples are
    // rendered. For the title, 84 beats a minute at 22050 Hz make 15750 samples a beat, and 32
    // beats make 504000 frames.
    clips.push_back(mt::AudioClip::CreateLazy(track.name, 1, rate, track.Frames(rate),
                                              [track] { return track.RenderSamples(rate); }));
  }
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

// Copies the shared pointers, not the clips, so the result refers to the same clips as Music and
// Effects. Taking front() and begin() + 1 needs at least one music clip.
std::vector<std::shared_ptr<mt::AudioClip>> SoundLibrary::InOrderOfNeed() {
  std::vector<std::shared_ptr<mt::AudioClip>> clips = {Music().front()};
  clips.insert(clips.end(), Effects().begin(), Effects().end());
  clips.insert(clips.end(), Music().begin() + 1, Music().end());
  return clips;
}

}  // namespace mergetide
