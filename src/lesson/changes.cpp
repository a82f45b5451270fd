// The one record of what changed, for the shell.
#include <bit>
#include <cstdint>
#include <utility>

#include "lesson/lesson.h"

namespace lesson {

namespace {

constexpr std::size_t kRoom = 16;

// Appends `id` with what was last reported beside it, and keeps `now` as the
// last reported. Out of line: most objects are unchanged most frames, and
// the comparison before it stays a few instructions in the loop (inlined,
// the report made every line's a call).
template <class T>
[[gnu::noinline]] void Report(OverlayId id, const T& now, T& reported, Changes& out) {
  // Room at once for what a drag frame reports (a dozen objects), not a
  // doubling at each of the first few; nothing when nothing changed.
  if (out.overlay.empty()) {
    out.overlay.reserve(kRoom);
    out.before.reserve(kRoom);
  }
  out.overlay.push_back(id);
  out.before.emplace_back(std::in_place_type<T>, std::move(reported));
  reported = now;
}

// Reports `id` when `now` differs from what was last reported: one pass, and
// only what changed is copied.
template <class T>
void Note(OverlayId id, const T& now, T& reported, bool everything, Changes& out) {
  if (everything || !(now == reported)) [[unlikely]]
    Report(id, now, reported, out);
}

}  // namespace

std::size_t ShownOverlay::LineIndex(OverlayId id) const {
  const std::size_t grid = gridRows + gridColumns;
  const auto i = static_cast<std::size_t>(id.index);
  switch (id.kind) {
    case OverlayKind::GridRow: return i;
    case OverlayKind::GridColumn: return gridRows + i;
    case OverlayKind::LineL: return grid;
    case OverlayKind::LineM: return grid + 1;
    case OverlayKind::SegmentAC: return grid + 2;
    case OverlayKind::SegmentCB: return grid + 3;
    case OverlayKind::Construction: return grid + 4 + i;
    case OverlayKind::ParallelMark: return grid + 7 + i;
    case OverlayKind::LineSlot: return grid + 11 + i;
    default: return lines.size();
  }
}

std::size_t ShownOverlay::LabelIndex(OverlayId id) {
  const auto i = static_cast<std::size_t>(id.index);
  switch (id.kind) {
    case OverlayKind::VertexLetter: return i;
    case OverlayKind::MarkLetter: return 6 + i;
    default: return 9;
  }
}

Changes Lesson::TakeChanges() {
  Settle();
  Changes c;
  const bool everything = !reportedOnce_;
  reportedOnce_ = true;
  c.everything = everything;
  if (everything) canvas_.raster.DamageAll();

  c.title = everything || title_ != reported_.title;
  if (c.title) reported_.title = title_;
  // Only the controls written since the last report can differ from it.
  const std::uint64_t written = controls_.TakeWritten();
  for (std::uint64_t w = everything ? Controls::kAllControls : written; w != 0; w &= w - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(w));
    const ControlState& now = controls_.States()[i];
    ControlState& reported = reported_.controls[i];
    if (everything || !(now == reported)) {
      if (c.controls.empty()) {
        const std::size_t room = everything ? static_cast<std::size_t>(kControlCount) : kRoom;
        c.controls.reserve(room);
        c.controlsBefore.reserve(room);
      }
      c.controls.push_back(static_cast<Ctl>(i));
      c.controlsBefore.push_back(std::move(reported));
      reported = now;
    }
  }

  // The set of lines is fixed once start-up has made the grid; one asked
  // for before that starts the record afresh.
  ShownOverlay& shown = reported_.overlay;
  const bool fresh = everything || overlay_.LineCount() != shown.lines.size();
  if (fresh) {
    shown.lines.assign(overlay_.LineCount(), {});
    shown.labels.assign(Overlay::kLabelCount, {});
    shown.gridRows = overlay_.gridRows.size();
    shown.gridColumns = overlay_.gridColumns.size();
  }
  const bool grid = fresh || gridWritten_ || overlayOpened_;
  gridWritten_ = false;
  std::size_t i = 0;
  overlay_.ForEachLine([&](OverlayId id, const LineObject& l) {
    LineObject& reported = shown.lines[i++];
    if (grid || (id.kind != OverlayKind::GridRow && id.kind != OverlayKind::GridColumn))
      Note(id, l, reported, fresh, c);
  });
  i = 0;
  overlay_.ForEachLabel([&](OverlayId id, const LabelObject& l) { Note(id, l, shown.labels[i++], fresh, c); });
  Note(OverlayId{OverlayKind::PictureL}, overlay_.pictureL, shown.pictureL, everything, c);
  Note(OverlayId{OverlayKind::PictureM}, overlay_.pictureM, shown.pictureM, everything, c);
  Note(OverlayId{OverlayKind::EraserCursor}, overlay_.eraserCursor, shown.eraserCursor, everything, c);
  Note(OverlayId{OverlayKind::ChoiceRing}, overlay_.choiceRing, shown.choiceRing, everything, c);

  c.raster = canvas_.raster.TakeDamage();
  return c;
}

}  // namespace lesson
