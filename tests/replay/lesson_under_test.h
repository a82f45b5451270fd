// The lesson as the replay sees it: a window after start-up that takes events
// and shows its state in a canonical form. apply_lesson.cpp implements it on the
// lesson's classes; nothing else of the replay knows them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "replay/script.h"

namespace lesson::replay {

class LessonUnderTest : public Target {
 public:
  // Everything but the pixels, one property a line, in a fixed order (see
  // apply_lesson.cpp); doubles and floats rounded to 1/1024 of a pixel, so
  // equal text means the same places whichever C library computed them.
  virtual std::string StateText() const = 0;
  // The raster's palette indices, row by row.
  virtual const std::vector<std::uint8_t>& Pixels() const = 0;
  // The background picture's pixels, or empty when there is none.
  virtual std::vector<std::uint8_t> Background() const = 0;
};

// A new window after start-up, with a platform that serves the scripted
// answers in order (cancel when none is left) and a printer until told otherwise.
std::unique_ptr<LessonUnderTest> StartLesson();

// The digest of a state: FNV-1a of the state text, then of the pixels, then
// of a byte 0 or 1 for a background picture and its pixels.
std::uint64_t Digest(const LessonUnderTest& lesson);

}  // namespace lesson::replay
