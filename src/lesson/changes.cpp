// The one record of what changed, for the shell.
#include "lesson/lesson.h"

namespace lesson {

namespace {

// Every overlay object of `now` that differs from `before` (all of them when
// `everything`).
void ChangedOverlay(const Overlay& now, const Overlay& before, bool everything, std::vector<OverlayId>& out) {
  const bool sameGrid =
      now.gridRows.size() == before.gridRows.size() && now.gridColumns.size() == before.gridColumns.size();
  std::vector<const LineObject*> old;
  if (sameGrid && !everything) before.ForEachLine([&](OverlayId, const LineObject& l) { old.push_back(&l); });
  std::size_t i = 0;
  now.ForEachLine([&](OverlayId id, const LineObject& l) {
    if (old.empty() || !(l == *old[i])) out.push_back(id);
    ++i;
  });
  std::vector<const LabelObject*> oldLabels;
  if (!everything) before.ForEachLabel([&](OverlayId, const LabelObject& l) { oldLabels.push_back(&l); });
  i = 0;
  now.ForEachLabel([&](OverlayId id, const LabelObject& l) {
    if (oldLabels.empty() || !(l == *oldLabels[i])) out.push_back(id);
    ++i;
  });
  if (everything || !(now.pictureL == before.pictureL)) out.push_back({OverlayKind::PictureL});
  if (everything || !(now.pictureM == before.pictureM)) out.push_back({OverlayKind::PictureM});
  if (everything || !(now.eraserCursor == before.eraserCursor)) out.push_back({OverlayKind::EraserCursor});
}

}  // namespace

Changes Lesson::TakeChanges() {
  Settle();
  Changes c;
  const bool everything = !reportedOnce_;
  if (everything) canvas_.raster.DamageAll();
  c.title = everything || title != reportedTitle_;
  const auto& states = controls.States();
  for (int i = 0; i < kControlCount; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (everything || !(states[k] == reportedControls_[k])) c.controls.push_back(static_cast<Ctl>(i));
  }
  ChangedOverlay(overlay, reportedOverlay_, everything, c.overlay);
  c.raster = canvas_.raster.TakeDamage();

  reportedOnce_ = true;
  reportedTitle_ = title;
  reportedControls_ = states;
  reportedOverlay_ = overlay;
  return c;
}

}  // namespace lesson
