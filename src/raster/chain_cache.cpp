#include "raster/chain_cache.h"

namespace lesson {

ChainCache::Chain* ChainCache::Find(const Key& key) {
  for (Chain& c : chains_) {
    // Element by element: this runs a dozen times per mark, and a library
    // compare costs more than the four longs.
    if (c.used && c.key[0] == key[0] && c.key[1] == key[1] && c.key[2] == key[2] && c.key[3] == key[3]) {
      c.lastUse = ++clock_;
      return &c;
    }
  }
  return nullptr;
}

ChainCache::Chain& ChainCache::Start(const Key& key) {
  Chain* stalest = &chains_[0];
  for (Chain& c : chains_) {
    if (c.lastUse < stalest->lastUse) stalest = &c;  // unused slots have 0
  }
  Chain& c = *stalest;
  c.lastUse = ++clock_;
  c.used = true;
  c.key = key;
  // The offsets and rows keep their old size and contents: the painter sizes
  // them and writes every entry, and sizing a vector down or to its size
  // writes nothing, where emptying it first would fill it with zeros anew.
  c.tiles.clear();
  c.markedAt = 0;
  return c;
}

void ChainCache::Seal(Chain& chain) {
  // The tile row being gathered is kept in locals and stored when the next
  // one starts. Rows are inside the area (y >= 0).
  int tileRow = -1;
  std::uint64_t tilePieces = 0;
  for (const auto& [y, pieces] : chain.rows) {
    const int t = static_cast<int>(static_cast<unsigned>(y) / Raster::kTile);
    if (t != tileRow) {
      if (tileRow >= 0) chain.tiles.emplace_back(tileRow, tilePieces);
      tileRow = t;
      tilePieces = 0;
    }
    tilePieces |= pieces;
  }
  if (tileRow >= 0) chain.tiles.emplace_back(tileRow, tilePieces);
}

void ChainCache::Paint(Chain& chain, Raster& raster, std::uint8_t colour) {
  std::uint8_t* const pixels = raster.RowForWriting(0);
  // Four pixels a step: the loop's own counting costs more than the stores.
  const std::uint32_t* o = chain.offsets.data();
  const std::uint32_t* const end = o + chain.offsets.size();
  for (; end - o >= 4; o += 4) {
    pixels[o[0]] = colour;
    pixels[o[1]] = colour;
    pixels[o[2]] = colour;
    pixels[o[3]] = colour;
  }
  for (; o != end; ++o) pixels[*o] = colour;
  if (chain.markedAt == raster.RecordStamp()) return;  // given already, and nothing taken back since
  raster.MarkRowsWritten(chain.rows.data(), chain.rows.size());
  for (const auto& [tileRow, pieces] : chain.tiles) raster.MarkTilesWritten(tileRow, pieces);
  chain.markedAt = raster.RecordStamp();
}

}  // namespace lesson
