// The recorded replays, for comparing the browser's build of the lesson with
// the desktop's: built natively and by emscripten (run under Node), it runs
// every corpus input and seeded session and prints the replay's digest at
// every checkpoint (the pixels, the background picture and the state text,
// its reals rounded far below a pixel). tests/web/parity.py compares the two
// builds' lines with each other and with tests/replay/expected.txt.
//
// Output, one line a script, as in expected.txt: "id events n:digest ...".
// Usage: replay_parity [corpus dir] [id]; with an id (a corpus file name or
// seed:N) it prints that script's events and final state text instead.
#include <cstdio>
#include <string>

#include "replay/replay.h"

int main(int argc, char** argv) {
  using namespace lesson::replay;
  const std::string corpus = argc > 1 ? argv[1] : LESSON_REPLAY_CORPUS;
  const std::string dump = argc > 2 ? argv[2] : "";
  for (const Source& s : AllSources(corpus)) {
    if (!dump.empty() && s.id != dump) continue;
    Script script;
    std::string state;
    const Outcome o = dump.empty() ? Run(s) : Run(s, &script, &state);
    for (std::size_t k = 0; k < script.size(); ++k) std::printf("event %zu %s\n", k + 1, Describe(script[k]).c_str());
    std::printf("%s\n%s", FormatLine(o).c_str(), state.c_str());
  }
  return 0;
}
