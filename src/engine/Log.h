#pragma once
// One line per message to a replaceable sink (stderr by default; tests capture it).

#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view)>;

void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view message) { Log(LogLevel::Info, message); }
inline void LogWarning(std::string_view message) { Log(LogLevel::Warning, message); }
inline void LogError(std::string_view message) { Log(LogLevel::Error, message); }

// Replaces the sink and returns the previous one; an empty sink restores stderr.
LogSink SetLogSink(LogSink sink);

}  // namespace engine
