/*
 * Gives a widget its accessible texts, then rebuilds a mode button's name from the unsuffixed text
 * at each update, so the state suffixes never pile up.
 */
#include "ui/window/accessibility.h"

#include <QString>
#include <QWidget>

#include "ui/window/convert.h"

namespace lesson::ui {

void SetAccessibleText(QWidget* widget, Ctl c) {
  if (widget == nullptr) return;
  const AccessibleText text = AccessibleTextOf(c);
  // An empty text is skipped, leaving whatever name the widget already has.
  if (!text.name.empty()) widget->setAccessibleName(ToQString(text.name));
  if (!text.description.empty()) widget->setAccessibleDescription(ToQString(text.description));
}

void UpdateAccessibleState(QWidget* widget, Ctl c, bool modeOn) {
  if (widget == nullptr || !IsModeButton(c)) return;
  const QString name =
      ToQString(AccessibleTextOf(c).name) + (modeOn ? QStringLiteral("（入）") : QStringLiteral("（切）"));
  if (widget->accessibleName() != name) widget->setAccessibleName(name);
}

}  // namespace lesson::ui
