// The one record of what changed, for the shell.
#include "lesson/lesson.h"

namespace lesson {

namespace {

// Appends `id` when `now` differs from what was last reported, and keeps
// `now` as the last reported: one pass, and only what changed is copied.
template <class Id, class T>
void Note(Id id, const T& now, T& reported, bool everything, std::vector<Id>& out) {
  if (everything || !(now == reported)) {
    out.push_back(id);
    reported = now;
  }
}

}  // namespace

Changes Lesson::TakeChanges() {
  Settle();
  Changes c;
  const bool everything = !reportedOnce_;
  reportedOnce_ = true;
  if (everything) canvas_.raster.DamageAll();

  c.title = everything || title_ != reported_.title;
  if (c.title) reported_.title = title_;
  for (int i = 0; i < kControlCount; ++i) {
    const Ctl id = static_cast<Ctl>(i);
    Note(id, controls_[id], reported_.controls[static_cast<std::size_t>(i)], everything, c.controls);
  }

  // The set of lines is fixed once start-up has made the grid; one asked
  // for before that starts the record afresh.
  const bool fresh = everything || overlay_.LineCount() != reported_.lines.size();
  if (fresh) {
    reported_.lines.assign(overlay_.LineCount(), {});
    reported_.labels.assign(Overlay::kLabelCount, {});
  }
  std::size_t i = 0;
  overlay_.ForEachLine([&](OverlayId id, const LineObject& l) { Note(id, l, reported_.lines[i++], fresh, c.overlay); });
  i = 0;
  overlay_.ForEachLabel(
      [&](OverlayId id, const LabelObject& l) { Note(id, l, reported_.labels[i++], fresh, c.overlay); });
  Note(OverlayId{OverlayKind::PictureL}, overlay_.pictureL, reported_.pictureL, everything, c.overlay);
  Note(OverlayId{OverlayKind::PictureM}, overlay_.pictureM, reported_.pictureM, everything, c.overlay);
  Note(OverlayId{OverlayKind::EraserCursor}, overlay_.eraserCursor, reported_.eraserCursor, everything, c.overlay);
  Note(OverlayId{OverlayKind::ChoiceRing}, overlay_.choiceRing, reported_.choiceRing, everything, c.overlay);

  c.raster = canvas_.raster.TakeDamage();
  return c;
}

}  // namespace lesson
