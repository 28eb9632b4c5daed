/*
 * Sends each message to a single sink shared by the whole process, which SetLogSink can swap.
 */
#include "engine/Log.h"

#include <cstdio>
#include <string>

namespace engine {
namespace {

void StderrSink(LogLevel level, std::string_view message) {
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // The length is passed along because a string_view need not end in a zero byte.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

// Made on first use, so even static initialisers elsewhere can log.
LogSink& Sink() {
  static LogSink sink = StderrSink;
  return sink;
}

}  // namespace

void Log(LogLevel level, std::string_view message) { Sink()(level, message); }

LogSink SetLogSink(LogSink sink) {
  LogSink previous = std::move(Sink());
  Sink() = sink ? std::move(sink) : LogSink(StderrSink);
  return previous;
}

}  // namespace engine
