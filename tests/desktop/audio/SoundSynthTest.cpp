/*
 * Checks synthesized sounds as plain sample buffers, then the WAV files written from such buffers.
 * Two tables give the limits for loops and effects; each is crossed with four sample rates and run
 * through shared checks, with extra ones for how an effect ends and how a loop joins. These checks
 * read a process-wide cache, so they must treat its buffers as constant. The remaining tests cover
 * rejected arguments, the caller's floating-point mode and the bytes of the file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "desktop/audio/ScopedFlushToZero.h"
#include "desktop/audio/SoundSynth.h"

namespace cubiklo::desktop {
namespace {

// Maps 16-bit samples to -1..1: -32768 becomes exactly -1, while 32767 stays just below 1.
constexpr float kFullScale = 32768.0f;

// What each kind must be. Loops are quiet beds; effects short and clearly audible.
struct KindCase {
  SoundKind kind = SoundKind::Default;
  // Both ends of each range are allowed; the length and gap checks add a millisecond of slack.
  float minSeconds = 0.0f;
  float maxSeconds = 0.0f;
  float minPeak = 0.0f;  // full scale = 1
  float maxPeak = 0.0f;
  bool loop = false;
  // Longest run of digital silence allowed between the first and last audible moment. Music and
  // room tone never drop out; typing pauses between words.
  float maxGapSeconds = 0.05f;
};

// About 32440 in 16-bit steps. As an effect's maxPeak it is an inclusive limit, but the peak test
// also demands strictly less.
constexpr float kNoClip = 0.99f;

// A zero in the last column marks a bed, which also turns on the level check at the seam in
// LoopTest. Typing may pause for 1.5 s, so it skips that check.
const KindCase kLoops[] = {
    {SoundKind::Main, 8.0f, 16.0f, 0.2f, 0.35f, true, 0.0f},
    {SoundKind::Loop, 4.0f, 16.0f, 0.08f, 0.2f, true, 0.0f},
    {SoundKind::Typing, 4.0f, 8.0f, 0.1f, 0.4f, true, 1.5f},
};

// The rows stop at maxPeak, so `loop` stays false and the allowed gap is the default 0.05 s.
const KindCase kEffects[] = {
    {SoundKind::Gameover, 1.0f, 2.5f, 0.2f, kNoClip},   {SoundKind::Door, 0.5f, 2.0f, 0.2f, kNoClip},
    {SoundKind::CV, 0.3f, 1.5f, 0.2f, kNoClip},         {SoundKind::BackToWork, 0.2f, 1.0f, 0.2f, kNoClip},
    {SoundKind::Cry, 0.8f, 2.5f, 0.2f, kNoClip},        {SoundKind::Yay, 0.5f, 2.0f, 0.2f, kNoClip},
    {SoundKind::UI, 0.1f, 0.3f, 0.2f, kNoClip},         {SoundKind::LevelUp, 0.8f, 2.5f, 0.2f, kNoClip},
    {SoundKind::RageWindow, 0.8f, 2.5f, 0.2f, kNoClip}, {SoundKind::RageDestroy, 0.5f, 2.0f, 0.2f, kNoClip},
    {SoundKind::Fired, 0.8f, 2.5f, 0.2f, kNoClip},      {SoundKind::Plane, 1.5f, 2.5f, 0.2f, kNoClip},
    {SoundKind::PayMoney, 0.5f, 2.0f, 0.2f, kNoClip},
};

// Rates a mixer may ask for, down to the lowest supported, where most of the sounds' partials
// and filter corners lie above Nyquist and have to be left out or held below it.
const int kRates[] = {44100, 48000, 22050, 8000};

void PrintTo(const KindCase& c, std::ostream* os) { *os << SoundKindName(c.kind); }

// Synthesized once per process: several checks look at the same buffer.
const SoundBuffer& Sound(SoundKind kind, int sampleRate) {
  // Map nodes do not move when others are inserted, so a reference handed out earlier stays valid
  // while more sounds are added.
  static std::map<std::pair<SoundKind, int>, SoundBuffer> cache;
  const auto key = std::make_pair(kind, sampleRate);
  auto found = cache.find(key);
  if (found == cache.end()) found = cache.emplace(key, SynthesizeSound(kind, sampleRate)).first;
  return found->second;
}

// Samples are interleaved in pairs, so this and At() hold for stereo buffers only: frame 3,
// channel 1 is sample 7.
size_t Frames(const SoundBuffer& sound) { return sound.samples.size() / 2; }
float At(const SoundBuffer& sound, size_t frame, int channel) {
  return static_cast<float>(sound.samples[2 * frame + static_cast<size_t>(channel)]) / kFullScale;
}

float Peak(const SoundBuffer& sound) {
  int peak = 0;
  // Widened to int before abs, because 32768, the magnitude of the lowest sample, does not fit in
  // 16 bits.
  for (const int16_t s : sound.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return static_cast<float>(peak) / kFullScale;
}

// Root mean square of the jumps between neighbouring frames in [from, to) on one channel. N frames
// have N - 1 jumps; the max() makes a single frame give 0 instead of 0/0.
float StepRms(const SoundBuffer& sound, size_t from, size_t to, int channel) {
  double sum = 0.0;
  for (size_t f = from + 1; f < to; ++f) {
    const double step = At(sound, f, channel) - At(sound, f - 1, channel);
    sum += step * step;
  }
  return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<size_t>(1, to - from - 1))));
}

// Loudness of [from, to) with both channels pooled, hence the divisor of two per frame. An empty
// range gives 0.
float Rms(const SoundBuffer& sound, size_t from, size_t to) {
  double sum = 0.0;
  for (size_t f = from; f < to; ++f) {
    for (int c = 0; c < 2; ++c) sum += At(sound, f, c) * At(sound, f, c);
  }
  return static_cast<float>(std::sqrt(sum / static_cast<double>(2 * std::max<size_t>(1, to - from))));
}

// Each test gets one table row and one rate, and Buffer() fetches the matching sound from the
// cache.
class SoundKindTest : public testing::TestWithParam<std::tuple<KindCase, int>> {
 protected:
  [[nodiscard]] const KindCase& Case() const { return std::get<0>(GetParam()); }
  [[nodiscard]] int Rate() const { return std::get<1>(GetParam()); }
  [[nodiscard]] const SoundBuffer& Buffer() const { return Sound(Case().kind, Rate()); }
};

TEST_P(SoundKindTest, IsStereoPcmOfTheExpectedLength) {
  const SoundBuffer& sound = Buffer();
  EXPECT_EQ(sound.sampleRate, Rate());
  EXPECT_EQ(sound.channels, 2);
  EXPECT_EQ(sound.samples.size() % 2, 0u);
  EXPECT_EQ(sound.loop, Case().loop);
  EXPECT_GE(sound.Seconds(), Case().minSeconds);
  EXPECT_LE(sound.Seconds(), Case().maxSeconds + 1e-3f);
}

TEST_P(SoundKindTest, PeaksAudiblyWithoutClipping) {
  const float peak = Peak(Buffer());
  EXPECT_GE(peak, Case().minPeak);
  EXPECT_LE(peak, Case().maxPeak);
  EXPECT_LT(peak, kNoClip);
}

TEST_P(SoundKindTest, HasNoDcOffset) {
  const SoundBuffer& sound = Buffer();
  // Each channel is averaged alone, so opposite offsets left and right cannot cancel out.
  for (int c = 0; c < 2; ++c) {
    double sum = 0.0;
    for (size_t f = 0; f < Frames(sound); ++f) sum += At(sound, f, c);
    EXPECT_LT(std::fabs(sum / static_cast<double>(Frames(sound))), 1e-3) << "channel " << c;
  }
}

// A filter that blows up leaves NaNs, which come out as stretches of exact zeros inside the
// sound; an overflow comes out as the most negative sample.
TEST_P(SoundKindTest, HasNoDropoutsOrOverflow) {
  const SoundBuffer& sound = Buffer();
  EXPECT_EQ(std::count(sound.samples.begin(), sound.samples.end(), INT16_MIN), 0);
  // Relative to the sound's own peak, so quiet beds and loud effects are measured alike. A lead-in
  // or tail below 1% is left out of the search for gaps.
  const float threshold = 0.01f * Peak(sound);
  // Starts as an impossible range, so a buffer that never passes the threshold fails the ASSERT_LT
  // below.
  size_t first = Frames(sound), last = 0;
  for (size_t f = 0; f < Frames(sound); ++f) {
    if (std::fabs(At(sound, f, 0)) > threshold || std::fabs(At(sound, f, 1)) > threshold) {
      first = std::min(first, f);
      last = f;
    }
  }
  ASSERT_LT(first, last);
  size_t run = 0, longest = 0;
  for (size_t f = first; f <= last; ++f) {
    // Only a frame with both channels at exactly zero extends the run; sound on either side resets
    // it.
    run = sound.samples[2 * f] == 0 && sound.samples[2 * f + 1] == 0 ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  // The slack lets a bed touch zero briefly: at 44100 Hz a run of 44 frames passes and one of 45
  // fails.
  EXPECT_LE(static_cast<float>(longest) / static_cast<float>(Rate()), Case().maxGapSeconds + 1e-3f);
}

TEST_P(SoundKindTest, IsTheSameEveryTime) {
  // Synthesized directly, since going through Sound() would compare the cached buffer with itself.
  const SoundBuffer again = SynthesizeSound(Case().kind, Rate());
  EXPECT_TRUE(again.samples == Buffer().samples);
}

// gtest wants unique names of letters, digits and underscores; this gives for example "Door_8000".
std::string CaseName(const testing::TestParamInfo<std::tuple<KindCase, int>>& info) {
  return std::string(SoundKindName(std::get<0>(info.param).kind)) + "_" + std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Loops, SoundKindTest, testing::Combine(testing::ValuesIn(kLoops), testing::ValuesIn(kRates)),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(Effects, SoundKindTest,
                         testing::Combine(testing::ValuesIn(kEffects), testing::ValuesIn(kRates)), CaseName);

using EffectTest = SoundKindTest;

// A one-shot that starts or stops away from zero clicks.
TEST_P(EffectTest, StartsAndEndsSilently) {
  const SoundBuffer& sound = Buffer();
  for (int c = 0; c < 2; ++c) {
    // About 32 steps of a 16-bit sample.
    EXPECT_LT(std::fabs(At(sound, 0, c)), 1e-3f);
    EXPECT_LT(std::fabs(At(sound, Frames(sound) - 1, c)), 1e-3f);
  }
  // And has died away by itself before the last few milliseconds rather than being cut off:
  // the stretch before the closing fade is 30 dB down.
  const size_t frames = Frames(sound);
  // Multiplies before dividing to keep whole frames: 30 ms at 22050 Hz is 661500 / 1000 = 661.
  const auto ms = [this](int milliseconds) { return static_cast<size_t>(Rate() * milliseconds / 1000); };
  // Looks at the 50 ms that end 30 ms before the end. The shortest length allowed is 0.1 s, so the
  // unsigned subtraction of 80 ms does not wrap for a sound within its limits.
  EXPECT_LT(Rms(sound, frames - ms(80), frames - ms(30)), 0.03f * Peak(sound));
}

// EffectTest and LoopTest are the same class as SoundKindTest, but gtest registers suites by the
// written name. Each therefore needs its own instantiation, and its tests run only for its own
// table.
INSTANTIATE_TEST_SUITE_P(Effects, EffectTest, testing::Combine(testing::ValuesIn(kEffects), testing::ValuesIn(kRates)),
                         CaseName);

using LoopTest = SoundKindTest;

// Played end to end, the last frame must run into the first like any other pair of frames:
// the step across the seam is compared with the steps around it.
TEST_P(LoopTest, JoinsWithoutAClick) {
  const SoundBuffer& sound = Buffer();
  const size_t frames = Frames(sound);
  // 50 ms: 2205 frames at 44100 Hz, 400 at 8000 Hz.
  const size_t window = static_cast<size_t>(Rate() / 20);
  for (int c = 0; c < 2; ++c) {
    // Takes the livelier side of the seam, so a busy end running into a calm start is not judged
    // by the calm part alone.
    const float around = std::max(StepRms(sound, 0, window, c), StepRms(sound, frames - window, frames, c));
    const float seam = std::fabs(At(sound, 0, c) - At(sound, frames - 1, c));
    // The two added sample steps keep rounding from failing a seam where the sound is almost
    // still.
    EXPECT_LE(seam, 5.0f * around + 2.0f / kFullScale) << "channel " << c;
  }
  // Nor does a bed (a loop that never falls silent) fade out and back in at the seam.
  if (Case().maxGapSeconds == 0.0f) {
    // A quarter of the whole loop's level is about 12 dB down, which leaves room for ordinary
    // swells.
    const float whole = Rms(sound, 0, frames);
    EXPECT_GT(Rms(sound, 0, window), 0.25f * whole);
    EXPECT_GT(Rms(sound, frames - window, frames), 0.25f * whole);
  }
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopTest, testing::Combine(testing::ValuesIn(kLoops), testing::ValuesIn(kRates)),
                         CaseName);

// Default is in neither table, so its length and silence are checked here.
TEST(SoundSynthTest, DefaultIsATenthOfASecondOfSilence) {
  const SoundBuffer silence = SynthesizeSound(SoundKind::Default);
  EXPECT_FALSE(silence.loop);
  EXPECT_FLOAT_EQ(silence.Seconds(), 0.1f);
  EXPECT_TRUE(std::all_of(silence.samples.begin(), silence.samples.end(), [](int16_t s) { return s == 0; }));
}

TEST(SoundSynthTest, AllHoldsEveryKindInOrderAsMadeAlone) {
  const std::vector<SoundBuffer> all = SynthesizeAll();
  ASSERT_EQ(all.size(), static_cast<size_t>(kSoundKindCount));
  for (size_t k = 0; k < all.size(); ++k) {
    // The position in the result must equal the kind's enum value, so a buffer can be looked up by
    // kind.
    EXPECT_TRUE(all[k].samples == SynthesizeSound(static_cast<SoundKind>(k)).samples)
        << SoundKindName(static_cast<SoundKind>(k));
  }
}

TEST(SoundSynthTest, KindsHaveTheirOwnNames) {
  // The set drops duplicates, so its size matches the count only if no two kinds share a name.
  std::set<std::string_view> names;
  for (int k = 0; k < static_cast<int>(kSoundKindCount); ++k) names.insert(SoundKindName(static_cast<SoundKind>(k)));
  EXPECT_EQ(names.size(), static_cast<size_t>(kSoundKindCount));
  EXPECT_EQ(SoundKindName(SoundKind::Main), "Main");
  EXPECT_EQ(SoundKindName(SoundKind::PayMoney), "PayMoney");
}

TEST(SoundSynthTest, RejectsUnknownKindsAndImpossibleRates) {
  // kSoundKindCount itself is the first value past the last kind.
  for (const int kind : {-1, static_cast<int>(kSoundKindCount), 99}) {
    EXPECT_THROW((void)SynthesizeSound(static_cast<SoundKind>(kind)), std::out_of_range) << kind;
    EXPECT_THROW((void)SoundKindName(static_cast<SoundKind>(kind)), std::out_of_range) << kind;
  }
  // 7999 is one below the lowest rate in kRates.
  for (const int rate : {0, -44100, 7999, 192001}) {
    EXPECT_THROW((void)SynthesizeSound(SoundKind::UI, rate), std::invalid_argument) << rate;
    EXPECT_THROW((void)SynthesizeAll(rate), std::invalid_argument) << rate;
  }
}

TEST(SoundSynthTest, SecondsCountFramesNotSamples) {
  SoundBuffer buffer;
  buffer.sampleRate = 8000;
  buffer.channels = 2;
  // 16000 samples in 2 channels are 8000 frames, one second at 8000 Hz; counting samples would
  // give two. Zero channels must give 0 rather than a division by zero.
  buffer.samples.assign(16000, 0);
  EXPECT_FLOAT_EQ(buffer.Seconds(), 1.0f);
  buffer.channels = 0;
  EXPECT_FLOAT_EQ(buffer.Seconds(), 0.0f);
}

// Synthesis flushes denormals for speed, and must hand the caller's floating-point mode back.
TEST(SoundSynthTest, LeavesTheCallersDenormalsAlone) {
  // Below the smallest normal float, about 1.18e-38, so both it and its half are denormal.
  // `volatile` makes the multiplication happen at run time, under the mode then in force.
  volatile float tiny = 1e-38f;
  {
    // Shows first that flushing takes effect inside the scope; without that, the later checks
    // would prove nothing.
    const ScopedFlushToZero flush;
    EXPECT_EQ(tiny * 0.5f, 0.0f);
  }
  EXPECT_GT(tiny * 0.5f, 0.0f);
  (void)SynthesizeSound(SoundKind::UI);
  EXPECT_GT(tiny * 0.5f, 0.0f);
}

// ---- WAV files ----

class WavTest : public testing::Test {
 protected:
  void SetUp() override {
    // Named after the running test, so tests in this fixture do not see each other's files.
    dir_ = std::filesystem::path(testing::TempDir()) /
           ("sound_synth_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A file that cannot be opened yields an empty vector, which the size check catches before any
  // byte is indexed.
  [[nodiscard]] std::vector<unsigned char> Read(const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Builds the value from single bytes, lowest first, so the result does not depend on the host's
  // byte order. The caller keeps `at + 3` inside the buffer.
  static std::uint32_t U32(const std::vector<unsigned char>& b, size_t at) {
    return b[at] | (b[at + 1] << 8u) | (b[at + 2] << 16u) | (static_cast<std::uint32_t>(b[at + 3]) << 24u);
  }
  static std::uint16_t U16(const std::vector<unsigned char>& b, size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8u));
  }
  // The explicit length matters: tags have no terminating zero.
  static std::string Tag(const std::vector<unsigned char>& b, size_t at) {
    return {reinterpret_cast<const char*>(b.data() + at), 4};
  }

  std::filesystem::path dir_;
};

TEST_F(WavTest, WritesACanonicalHeaderAndTheSamplesLittleEndian) {
  SoundBuffer mono;
  mono.sampleRate = 22050;
  mono.channels = 1;
  // Holds both extremes and an asymmetric value: 0x1234 must be stored as 34 12, so swapped bytes
  // would show.
  mono.samples = {0, 1, -1, 32767, -32768, 0x1234};
  // No samples is still valid PCM and must give a file of just the 44-byte header.
  const SoundBuffer empty{48000, 2, {}, false};
  for (const SoundBuffer* buffer :
       std::initializer_list<const SoundBuffer*>{&Sound(SoundKind::UI, 44100), &mono, &empty}) {
    // The same name is used for each buffer, so a write must replace the earlier file, not append
    // to it.
    const auto file = dir_ / "out.wav";
    ASSERT_TRUE(WriteWav(file.string(), *buffer));
    const std::vector<unsigned char> b = Read(file);
    const auto dataBytes = static_cast<std::uint32_t>(buffer->samples.size() * 2);
    ASSERT_EQ(b.size(), 44u + dataBytes);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    // The RIFF size leaves out the tag and itself, 8 bytes. The mono buffer has 12 data bytes: a
    // 56-byte file with 48 here.
    EXPECT_EQ(U32(b, 4), 36u + dataBytes);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1u);  // PCM
    EXPECT_EQ(U16(b, 22), buffer->channels);
    EXPECT_EQ(U32(b, 24), static_cast<std::uint32_t>(buffer->sampleRate));
    // Bytes per second: 22050 * 1 * 2 = 44100 for the mono buffer.
    EXPECT_EQ(U32(b, 28), static_cast<std::uint32_t>(buffer->sampleRate * buffer->channels * 2));
    EXPECT_EQ(U16(b, 32), buffer->channels * 2);
    EXPECT_EQ(U16(b, 34), 16u);
    EXPECT_EQ(Tag(b, 36), "data");
    EXPECT_EQ(U32(b, 40), dataBytes);
    for (size_t i = 0; i < buffer->samples.size(); ++i) {
      // ASSERT stops at the first wrong sample instead of reporting thousands.
      ASSERT_EQ(static_cast<int16_t>(U16(b, 44 + 2 * i)), buffer->samples[i]) << "sample " << i;
    }
  }
}

TEST_F(WavTest, RefusesBuffersThatAreNotPcm) {
  // Three samples cannot fill whole stereo frames.
  SoundBuffer partialFrame{44100, 2, {1, 2, 3}, false};
  SoundBuffer noChannels{44100, 0, {1, 2}, false};
  SoundBuffer noRate{0, 2, {1, 2}, false};
  for (const SoundBuffer* buffer : {&partialFrame, &noChannels, &noRate}) {
    const auto file = dir_ / "bad.wav";
    EXPECT_FALSE(WriteWav(file.string(), *buffer));
    // A refused buffer must leave no file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(file));
  }
}

TEST_F(WavTest, ReportsAFileThatCannotBeWritten) {
  // The "missing" directory is never created, so opening the file fails and must come back as
  // false.
  EXPECT_FALSE(WriteWav((dir_ / "missing" / "x.wav").string(), Sound(SoundKind::UI, 44100)));
}

}  // namespace
}  // namespace cubiklo::desktop
