// Every replay script, applied to a new window, must reach the states
// recorded in expected.txt: the same pixels, background picture, controls,
// title, overlay objects and platform calls at every checkpoint.
//
// LESSON_REPLAY_DUMP=<id> (a corpus file name or seed:N) prints that script's
// events and its final state text, to compare two builds with diff.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "replay/replay.h"

namespace lesson::replay {
namespace {

constexpr int kShards = 8;

const std::map<std::string, Outcome>& Expected() {
  static const std::map<std::string, Outcome> expected = [] {
    std::map<std::string, Outcome> m;
    std::ifstream in(LESSON_REPLAY_EXPECTED);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      Outcome o;
      if (ParseLine(line, o)) m[o.id] = o;
    }
    return m;
  }();
  return expected;
}

// Where two outcomes first part: the first checkpoint that differs.
std::string Difference(const Outcome& want, const Outcome& got) {
  const std::size_t n = std::min(want.checkpoints.size(), got.checkpoints.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (want.checkpoints[i] != got.checkpoints[i]) {
      char buf[160];
      std::snprintf(buf, sizeof buf, "first differs at the checkpoint after %d events (recorded after %d)",
                    got.checkpoints[i].first, want.checkpoints[i].first);
      return buf;
    }
  }
  if (want.events != got.events)
    return std::to_string(got.events) + " user events where " + std::to_string(want.events) + " were recorded";
  return {};
}

class Replay : public testing::TestWithParam<int> {};

TEST(ReplayRecording, CoversEveryScript) {
  const auto sources = AllSources(LESSON_REPLAY_CORPUS);
  ASSERT_GT(Expected().size(), 0u) << "no recording in " << LESSON_REPLAY_EXPECTED;
  for (const Source& s : sources) EXPECT_EQ(Expected().count(s.id), 1u) << s.id << " has no recorded outcome";
  EXPECT_EQ(Expected().size(), sources.size()) << "recorded outcomes of scripts that no longer exist";
}

TEST_P(Replay, ReachesTheRecordedStates) {
  const char* dump = std::getenv("LESSON_REPLAY_DUMP");
  const auto sources = AllSources(LESSON_REPLAY_CORPUS);
  int differing = 0;
  for (std::size_t i = static_cast<std::size_t>(GetParam()); i < sources.size(); i += kShards) {
    const Source& s = sources[i];
    const bool dumping = dump && s.id == dump;
    Script script;
    std::string state;
    const Outcome got = dumping ? replay::Run(s, &script, &state) : replay::Run(s);
    if (dumping) {
      for (std::size_t k = 0; k < script.size(); ++k) std::printf("event %zu %s\n", k + 1, Describe(script[k]).c_str());
      std::printf("%s\n%s", FormatLine(got).c_str(), state.c_str());
    }
    const auto it = Expected().find(s.id);
    if (it == Expected().end()) continue;  // CoversEveryScript reports it
    const std::string diff = Difference(it->second, got);
    if (diff.empty()) continue;
    if (++differing <= 5)
      ADD_FAILURE() << s.id << ": " << diff << " (LESSON_REPLAY_DUMP=" << s.id << " prints its state)";
  }
  EXPECT_EQ(differing, 0) << "scripts of this shard that no longer reach their recorded states";
}

INSTANTIATE_TEST_SUITE_P(Shards, Replay, testing::Range(0, kShards));

}  // namespace
}  // namespace lesson::replay
