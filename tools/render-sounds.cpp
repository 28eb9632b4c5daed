// render-sounds OUTDIR: writes every sound of the game to OUTDIR/<Kind>.wav, for listening to
// them and checking them with ordinary audio tools.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "desktop/audio/SoundSynth.h"

// Returns 2 for wrong usage and 1 when the folder or a file cannot be written; sounds written
// before a failure remain.
int main(int argc, char** argv) {
  using namespace cubiklo::desktop;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "render-sounds");
    return 2;
  }
  const std::filesystem::path outDir(argv[1]);
  std::error_code error;
  // A folder that already exists is no error, so a second run writes into the same place.
  std::filesystem::create_directories(outDir, error);
  if (error) {
    std::fprintf(stderr, "render-sounds: cannot create %s: %s\n", outDir.c_str(), error.message().c_str());
    return 1;
  }
  const std::vector<SoundBuffer> sounds = SynthesizeAll();
  for (size_t k = 0; k < sounds.size(); ++k) {
    // The position in the list is taken as the kind, so SynthesizeAll must return the sounds in
    // the order of SoundKind's values, starting at 0.
    const auto kind = static_cast<SoundKind>(k);
    const std::filesystem::path file = outDir / (std::string(SoundKindName(kind)) + ".wav");
    if (!WriteWav(file.string(), sounds[k])) {
      std::fprintf(stderr, "render-sounds: cannot write %s\n", file.c_str());
      return 1;
    }
    // Both loop texts are five characters wide, which keeps the paths in one column.
    std::printf("%-12s %6.2f s%s  %s\n", std::string(SoundKindName(kind)).c_str(), sounds[k].Seconds(),
                sounds[k].loop ? " loop" : "     ", file.c_str());
  }
  return 0;
}
