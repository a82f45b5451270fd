// One drag step of C, built natively and for the browser (run under Node),
// so bench/web can set the two side by side in the same run. The lesson is
// driven through the replay's view of it (tests/replay), which both builds
// share; every step also reads the raster, as a shell does for its frame.
//
// Prints "drag_step <median µs per move> <min> <max> <moves per round> <rounds>"
// and the state digest after the run, which must be the same in both builds;
// with a third argument, each round's figure too.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "replay/lesson_under_test.h"

int main(int argc, char** argv) {
  using namespace lesson::replay;
  const int moves = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 9;
  const auto lesson = StartLesson();
  const Point c = lesson->Vertex(2);
  lesson->Take(Event::Press(Button::Left, c.x, c.y));

  // Back and forth across the figure, ±120 px, a pixel or two a move, with a
  // little rise and fall, inside C's limits.
  std::uint64_t sink = 0;
  int step = 0;
  auto drag = [&](int count) {
    for (int i = 0; i < count; ++i, ++step) {
      const int phase = step % 480;
      const double dx = phase < 240 ? phase - 120 : 360 - phase;
      const double dy = (step / 7 % 40) - 20;
      lesson->Take(Event::Move(c.x + dx, c.y + dy));
      sink += lesson->Pixels()[static_cast<std::size_t>(step % 1000)];
    }
  };
  // The warm-up goes twice round the whole path (the sweep's 480 moves
  // against the rise and fall's 280): a browser's engine compiles a function
  // fully only once it has run for a while, and some of the path's places
  // (C close to a side) reach code the rest does not.
  drag(2 * 3360);
  std::vector<double> perMove;
  for (int r = 0; r < rounds; ++r) {
    const auto start = std::chrono::steady_clock::now();
    drag(moves);
    const auto end = std::chrono::steady_clock::now();
    perMove.push_back(std::chrono::duration<double, std::micro>(end - start).count() / moves);
    if (argc > 3) std::printf("round %.2f\n", perMove.back());
  }
  lesson->Take(Event::Release(Button::Left, c.x, c.y));
  std::sort(perMove.begin(), perMove.end());
  std::printf("drag_step %.2f %.2f %.2f %d %d\n", perMove[perMove.size() / 2], perMove.front(), perMove.back(), moves,
              rounds);
  std::printf("digest %016" PRIx64 " %" PRIu64 "\n", Digest(*lesson), sink);
  return 0;
}
