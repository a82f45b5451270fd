// The recorded replays, for comparing the browser's build of the lesson with
// the desktop's: built natively and by emscripten (run under Node), it runs
// every corpus input and seeded session and prints, at every checkpoint, the
// replay's digest and a digest of what a user can tell apart: the pixels, the
// background picture and the state text with every real rounded to 1e-6
// window pixels. tests/web/parity.py compares the two builds' lines and the
// digests with tests/replay/expected.txt.
//
// Output, one line a script: "id events n:digest:seen n:digest:seen ...".
// Usage: replay_parity [corpus dir] [id]; with an id (a corpus file name or
// seed:N) it prints that script's events and final state text instead.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "replay/lesson_under_test.h"
#include "replay/replay.h"

namespace lesson::replay {
namespace {

// Reals are written as hex floats ("0x1.8p+3"); each becomes "%.6f".
std::string RoundedReals(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const bool atNumber = (text[i] == '0' || ((text[i] == '-') && i + 1 < text.size() && text[i + 1] == '0')) &&
                          (i == 0 || text[i - 1] == ' ');
    const std::size_t hex = text[i] == '-' ? i + 1 : i;
    if (atNumber && hex + 1 < text.size() && text[hex + 1] == 'x') {
      char* end = nullptr;
      const double v = std::strtod(text.c_str() + i, &end);
      char buf[64];
      std::snprintf(buf, sizeof buf, "%.6f", v == 0 ? 0.0 : v);
      out += buf;
      i = static_cast<std::size_t>(end - text.c_str());
      continue;
    }
    out += text[i++];
  }
  return out;
}

std::uint64_t SeenDigest(const LessonUnderTest& lesson) { return Digest(lesson, RoundedReals(lesson.StateText())); }

class Checkpoints : public Target {
 public:
  explicit Checkpoints(LessonUnderTest& lesson) : lesson_(lesson) {}
  Point Vertex(int which) const override { return lesson_.Vertex(which); }
  Point LastPointer() const override { return lesson_.LastPointer(); }
  void Take(const Event& e) override {
    script.push_back(e);
    lesson_.Take(e);
    if (!e.IsUserEvent()) return;
    ++events_;
    if (events_ % kCheckpointEvery == 0) Mark();
  }
  std::string Finish() {
    if (last_ != events_) Mark();
    return std::to_string(events_) + line_;
  }
  Script script;

 private:
  void Mark() {
    char buf[64];
    std::snprintf(buf, sizeof buf, " %d:%016" PRIx64 ":%016" PRIx64, events_, Digest(lesson_), SeenDigest(lesson_));
    line_ += buf;
    last_ = events_;
  }
  LessonUnderTest& lesson_;
  int events_ = 0, last_ = -1;
  std::string line_;
};

}  // namespace
}  // namespace lesson::replay

int main(int argc, char** argv) {
  using namespace lesson::replay;
  const std::string corpus = argc > 1 ? argv[1] : LESSON_REPLAY_CORPUS;
  const std::string dump = argc > 2 ? argv[2] : "";
  for (const Source& s : AllSources(corpus)) {
    if (!dump.empty() && s.id != dump) continue;
    const auto lesson = StartLesson();
    Checkpoints target(*lesson);
    if (s.corpus) {
      DecodeBytes(s.bytes.data(), s.bytes.size(), target);
    } else {
      GenerateSession(s.seed, target);
    }
    const std::string line = s.id + " " + target.Finish();
    if (dump.empty()) {
      std::printf("%s\n", line.c_str());
      continue;
    }
    for (std::size_t k = 0; k < target.script.size(); ++k)
      std::printf("event %zu %s\n", k + 1, Describe(target.script[k]).c_str());
    std::printf("%s\n%s", line.c_str(), lesson->StateText().c_str());
  }
  return 0;
}
