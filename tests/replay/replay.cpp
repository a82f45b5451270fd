/*
 * Collects corpus files and numbered seeds as sources, plays each on a fresh lesson and boils the
 * result down to digests that can be written as a line of text and read back. Run feeds the
 * decoded or generated events through a Checkpoints target, which passes them to the lesson and
 * fills the Outcome as it goes. Finish must come after the last event, so that the end state is
 * digested too.
 */
#include "replay/replay.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "replay/lesson_under_test.h"

namespace lesson::replay {

std::uint64_t Digest(const LessonUnderTest& lesson) {
  const std::string text = lesson.StateText();
  Hash64 h;
  h.Bytes(text.data(), text.size());
  const std::vector<std::uint8_t>& pixels = lesson.Pixels();
  h.Words(pixels.data(), pixels.size());
  const std::vector<std::uint8_t> background = lesson.Background();
  // Hashed even when there is no background, so its absence also leaves a mark in the digest.
  const std::uint8_t has = background.empty() ? 0 : 1;
  h.Bytes(&has, 1);
  h.Words(background.data(), background.size());
  return h.Value();
}

namespace {

// Forwards to the lesson, keeps the script if asked, and takes a digest
// every kCheckpointEvery user events.
class Checkpoints : public Target {
 public:
  Checkpoints(LessonUnderTest& lesson, Outcome& out, Script* script) : lesson_(lesson), out_(out), script_(script) {}
  Point Vertex(int which) const override { return lesson_.Vertex(which); }
  Point LastPointer() const override { return lesson_.LastPointer(); }
  void Take(const Event& e) override {
    if (script_) script_->push_back(e);
    lesson_.Take(e);
    // Other events still reach the lesson and the script, but don't move the count that places the
    // checkpoints.
    if (!e.IsUserEvent()) return;
    ++out_.events;
    if (out_.events % kCheckpointEvery == 0) out_.checkpoints.emplace_back(out_.events, Digest(lesson_));
  }
  void Finish() {
    // After 250 events this adds 250 to 100 and 200; after 200 it adds nothing, and a run without
    // user events still gets one entry at 0.
    if (out_.checkpoints.empty() || out_.checkpoints.back().first != out_.events)
      out_.checkpoints.emplace_back(out_.events, Digest(lesson_));
  }

 private:
  LessonUnderTest& lesson_;
  Outcome& out_;
  Script* script_;
};

}  // namespace

std::vector<Source> AllSources(const std::string& corpusDir, int seedCount) {
  std::vector<Source> out;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(corpusDir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory iteration has no specified order, so sorting keeps the list stable between runs.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    Source s;
    s.id = path.filename().string();
    s.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    s.corpus = true;
    out.push_back(std::move(s));
  }
  for (int i = 1; i <= seedCount; ++i) {
    Source s;
    s.id = "seed:" + std::to_string(i);
    s.seed = static_cast<std::uint64_t>(i);
    out.push_back(std::move(s));
  }
  return out;
}

Outcome Run(const Source& source, Script* script, std::string* state) {
  Outcome out;
  out.id = source.id;
  const std::unique_ptr<LessonUnderTest> lesson = StartLesson();
  Checkpoints target(*lesson, out, script);
  if (source.corpus) {
    DecodeBytes(source.bytes.data(), source.bytes.size(), target);
  } else {
    GenerateSession(source.seed, target);
  }
  target.Finish();
  if (state) *state = lesson->StateText();
  return out;
}

std::string FormatLine(const Outcome& o) {
  std::string line = o.id + " " + std::to_string(o.events);
  for (const auto& [n, d] : o.checkpoints) {
    char buf[48];
    // Sixteen padded hex digits, so 255 ends in 00ff; with the count, colon and space it fits well
    // within 48 bytes.
    std::snprintf(buf, sizeof buf, " %d:%016" PRIx64, n, d);
    line += buf;
  }
  return line;
}

bool ParseLine(const std::string& line, Outcome& o) {
  std::istringstream in(line);
  o = {};
  // A heading such as "# id, user events" fails here, because "id," is no number.
  if (!(in >> o.id >> o.events)) return false;
  std::string cp;
  while (in >> cp) {
    const auto colon = cp.find(':');
    if (colon == std::string::npos) return false;
    try {
      o.checkpoints.emplace_back(std::stoi(cp.substr(0, colon)), std::stoull(cp.substr(colon + 1), nullptr, 16));
    } catch (...) {
      // Earlier fields and checkpoints stay in o, so use it only after true.
      return false;
    }
  }
  return true;
}

}  // namespace lesson::replay
