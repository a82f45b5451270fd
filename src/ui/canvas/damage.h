// What a frame must repaint, as few, large rectangles. Each repainted
// rectangle costs a clip, a pass over the overlay objects and a request to
// the window system (which cuts rectangles that share rows into bands, so
// two that overlap in rows cost it three or four); each pixel costs a
// conversion and a copy. Two rectangles become their bounding box where that
// repaints fewer pixels than the rectangles it saves would cost; beyond a
// handful, the pairs that waste least are merged.
#pragma once

#include <QRect>
#include <cstdint>
#include <vector>

namespace lesson::ui {

class Damage {
 public:
  static constexpr int kMaxRects = 8;
  // One more rectangle costs about as much as repainting this many pixels.
  static constexpr std::int64_t kRectPixels = std::int64_t{48} * 48;

  void Add(const QRect& r);
  bool Empty() const { return rects_.empty(); }
  void Clear() { rects_.clear(); }
  enum class Merge { Yes, No };
  // The rectangles, merged (or as they were added, before the first merge);
  // every pixel added lies in one of them.
  const std::vector<QRect>& Rects(Merge merge = Merge::Yes);

 private:
  std::vector<QRect> rects_;
  bool merged_ = true;
};

}  // namespace lesson::ui
