#pragma once
// A small disk of the test's own that is read-only or full, to see what the programs do
// when the system refuses their writes. A child process gets a private mount namespace (an
// unprivileged user namespace), mounts a 256 KiB tmpfs over a folder, lets `prepare` put
// files there, then makes the disk read-only or fills it to the last block, and runs
// `body`. Nobody else sees that disk; it is gone when the child ends.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace testsupport {

enum class DiskTrouble { ReadOnly, Full };

// What `body` returned (empty: all it checked held), or nullopt when this system allows
// no user namespaces, so the caller can skip.
[[nodiscard]] std::optional<std::string> OnTroubledDisk(
    const std::filesystem::path& folder, DiskTrouble trouble,
    const std::function<void(const std::filesystem::path&)>& prepare, const std::function<std::string()>& body);

// The shell words that run a command the same way ("unshare ... sh -c '...'"), for tests
// that start the programs themselves: the command runs with FOLDER on such a disk.
// Empty when unshare is missing or not allowed.
[[nodiscard]] std::string TroubledDiskShell(const std::filesystem::path& folder, DiskTrouble trouble,
                                            const std::string& prepare, const std::string& command);

}  // namespace testsupport
