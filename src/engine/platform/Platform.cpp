#include "engine/platform/Platform.h"

#include "engine/World.h"

namespace engine {

Platform::Platform(World& world) {
  auto audio = std::make_unique<HeadlessAudioDevice>();
  // Taken before the move below, which leaves the local pointer null.
  headlessAudio_ = audio.get();
  audio_ = std::move(audio);
  auto host = std::make_unique<RecordingHostBridge>();
  recordingHost_ = host.get();
  host_ = std::move(host);
  auto urls = std::make_unique<RecordingUrlOpener>();
  recordingUrls_ = urls.get();
  urls_ = std::move(urls);
  // The headless device keeps time with the real (unscaled) clock: sounds go on during a pause.
  world.AddSystem([this, &world](float) { audio_->Advance(world.time.unscaledDeltaTime); });
}

void Platform::SetAudio(std::unique_ptr<AudioDevice> device) {
  audio_ = std::move(device);
  headlessAudio_ = nullptr;
}

void Platform::SetHost(std::unique_ptr<HostBridge> host) {
  host_ = std::move(host);
  recordingHost_ = nullptr;
}

void Platform::SetUrlOpener(std::unique_ptr<UrlOpener> urls) {
  urls_ = std::move(urls);
  recordingUrls_ = nullptr;
}

}  // namespace engine
