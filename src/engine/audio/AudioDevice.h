#pragma once
// Where sounds are played. Each audio source owns one channel. The desktop layer plugs in
// its SDL2_mixer device; without one, the headless device keeps time with clip lengths so
// that "already playing" means the same in tests as in the game.

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts `clip` on `channel`, replacing what it played; false for an unknown clip.
  virtual bool Play(int channel, const std::string& clip, bool loop) = 0;
  virtual void Stop(int channel) = 0;
  [[nodiscard]] virtual bool IsPlaying(int channel) const = 0;
  // Real seconds passed, for devices that keep their own time.
  virtual void Advance(double /*realSeconds*/) {}

  // For saving a game where sounds decide what comes next (a sound still playing is not
  // started again): the device's own clock, when a clip on `channel` ends (none for a loop
  // or silence), and putting a saved clip back to end at `endsAt`. A device that plays real
  // sound keeps no such clock; saved sounds are not played again there.
  [[nodiscard]] virtual std::optional<double> Clock() const { return std::nullopt; }
  [[nodiscard]] virtual std::optional<double> EndsAt(int /*channel*/) const { return std::nullopt; }
  virtual void SetClock(double /*seconds*/) {}
  virtual void PlayUntil(int /*channel*/, const std::string& /*clip*/, double /*endsAt*/) {}
};

class HeadlessAudioDevice final : public AudioDevice {
 public:
  // Clips must be known with their length to be played.
  void SetClipLength(const std::string& clip, double seconds) { lengths_[clip] = seconds; }

  bool Play(int channel, const std::string& clip, bool loop) override;
  void Stop(int channel) override { playing_.erase(channel); }
  [[nodiscard]] bool IsPlaying(int channel) const override;
  void Advance(double realSeconds) override { now_ += realSeconds; }
  [[nodiscard]] std::optional<double> Clock() const override { return now_; }
  [[nodiscard]] std::optional<double> EndsAt(int channel) const override;
  void SetClock(double seconds) override { now_ = seconds; }
  void PlayUntil(int channel, const std::string& clip, double endsAt) override;

 private:
  struct Voice {
    double end;
    bool loop;
  };
  std::map<std::string, double> lengths_;
  std::map<int, Voice> playing_;
  double now_ = 0.0;
};

}  // namespace engine
