// Writes the expected outcomes of every replay script (one line each, see
// replay.h) from the lesson as it is built now:
//   replay_record [output file]   (default: the committed expected.txt)
#include <cstdio>
#include <fstream>
#include <string>

#include "replay/replay.h"

int main(int argc, char** argv) {
  using namespace lesson::replay;
  const std::string path = argc > 1 ? argv[1] : LESSON_REPLAY_EXPECTED;
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    std::fprintf(stderr, "replay_record: cannot write %s\n", path.c_str());
    return 1;
  }
  out << "# id, user events, then after every " << kCheckpointEvery
      << " user events and at the end: events so far and the state digest. Written by replay_record.\n";
  long events = 0;
  int scripts = 0;
  for (const Source& s : AllSources(LESSON_REPLAY_CORPUS)) {
    const Outcome o = Run(s);
    out << FormatLine(o) << '\n';
    events += o.events;
    ++scripts;
  }
  std::printf("replay_record: %d scripts, %ld user events, written to %s\n", scripts, events, path.c_str());
  return out ? 0 : 1;
}
