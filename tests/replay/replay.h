// Replaying scripts on the lesson and summarising where they lead: the
// fuzzer's committed inputs and the seeded sessions, each with digests of the
// state at checkpoints.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "replay/script.h"

namespace lesson::replay {

inline constexpr int kSeedCount = 3000;
inline constexpr int kCheckpointEvery = 100;  // user events; the end is a checkpoint too

struct Source {
  std::string id;                   // the corpus file's name, or "seed:N"
  std::vector<std::uint8_t> bytes;  // a corpus input
  std::uint64_t seed = 0;           // a seeded session, when bytes is empty and id starts with "seed:"
  bool corpus = false;
};

// The corpus inputs in name order, then seeds 1..seedCount.
std::vector<Source> AllSources(const std::string& corpusDir, int seedCount = kSeedCount);

struct Outcome {
  std::string id;
  int events = 0;
  std::vector<std::pair<int, std::uint64_t>> checkpoints;  // (user events so far, digest)
};

// Runs one source on a new lesson. With `script`, the events applied are kept
// there; with `state`, the state text at the end is written there.
Outcome Run(const Source& source, Script* script = nullptr, std::string* state = nullptr);

// "id events n:digest n:digest ..." (digests in hex), and back.
std::string FormatLine(const Outcome& o);
bool ParseLine(const std::string& line, Outcome& o);

}  // namespace lesson::replay
