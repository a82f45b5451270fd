// Thin chains wholly inside the area, remembered by their geometry: the
// marks draw every outline black and then white, and through a drag of C the
// sides and circles at A and B stay where they are, so most chains are
// painted again from here instead of being stepped out once more.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "raster/raster.h"

namespace lesson {

class ChainCache {
 public:
  // A segment's key: x0, y0, x1, y1 (as walked); a circle's: x, y, r, -1.
  using Key = std::array<long, 4>;

  struct Chain {
    bool used = false;
    std::uint64_t lastUse = 0;  // when it was last found or made, to give up the stalest
    Key key{};
    std::vector<std::uint32_t> offsets;                // pixel indices, in painting order
    std::vector<std::pair<int, std::uint64_t>> rows;   // per row, the pieces written
    std::vector<std::pair<int, std::uint64_t>> tiles;  // the same, per row of tiles
    // The raster's record stamp when the rows and tiles were last given to
    // it (0: never): the marks paint each chain black and then white.
    std::uint64_t markedAt = 0;
  };

  Chain* Find(const Key& key);
  // A slot for a new chain (the one least recently used is given up): size
  // its offsets and rows and write every entry (they hold the old chain's
  // until then), then Seal it.
  Chain& Start(const Key& key);
  // Merges the rows' pieces per row of tiles once, so a replay marks the
  // damage tile row by tile row.
  static void Seal(Chain& chain);
  // Paints the chain in `colour`, with the raster's records of what changed.
  static void Paint(Chain& chain, Raster& raster, std::uint8_t colour);

 private:
  // A drag step of C paints seven chains (four that stay with A and B, three
  // that move with C); room for two steps' worth keeps a drag that goes back
  // and forth from walking any of them again.
  std::array<Chain, 16> chains_;
  std::uint64_t clock_ = 0;
};

}  // namespace lesson
