#pragma once
// The seams to the machine the game runs on: the audio device, the phone host of the
// advertising bridge and the URL opener. Headless stand-ins are installed by default; the
// desktop layer replaces them at start-up.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class World;

// Static calls by method name into the host application. The host answers, if at all, by
// a named message to a scene object (World::SendMessage) on the frame loop.
class HostBridge {
 public:
  virtual ~HostBridge() = default;
  virtual void CallStatic(const std::string& className, const std::string& method,
                          const std::vector<std::string>& args) = 0;
};

// Remembers every call, answers nothing.
class RecordingHostBridge final : public HostBridge {
 public:
  struct Call {
    std::string className;
    std::string method;
    std::vector<std::string> args;
  };
  void CallStatic(const std::string& className, const std::string& method,
                  const std::vector<std::string>& args) override {
    calls.push_back({className, method, args});
  }
  std::vector<Call> calls;
};

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the address was refused or could not be opened.
  virtual bool Open(const std::string& url) = 0;
};

class RecordingUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<std::string> opened;
};

class Platform {
 public:
  explicit Platform(World& world);

  [[nodiscard]] AudioDevice& audio() { return *audio_; }
  [[nodiscard]] HostBridge& host() { return *host_; }
  [[nodiscard]] UrlOpener& urls() { return *urls_; }
  // The stand-ins, for tests that look at what was asked of them (nullptr once replaced).
  [[nodiscard]] HeadlessAudioDevice* headlessAudio() { return headlessAudio_; }
  [[nodiscard]] RecordingHostBridge* recordingHost() { return recordingHost_; }
  [[nodiscard]] RecordingUrlOpener* recordingUrls() { return recordingUrls_; }

  void SetAudio(std::unique_ptr<AudioDevice> device);
  void SetHost(std::unique_ptr<HostBridge> host);
  void SetUrlOpener(std::unique_ptr<UrlOpener> urls);
  [[nodiscard]] int NewAudioChannel() { return nextChannel_++; }

 private:
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<HostBridge> host_;
  std::unique_ptr<UrlOpener> urls_;
  HeadlessAudioDevice* headlessAudio_ = nullptr;
  RecordingHostBridge* recordingHost_ = nullptr;
  RecordingUrlOpener* recordingUrls_ = nullptr;
  int nextChannel_ = 0;
};

}  // namespace engine
