// Telling a screen reader what changed; see announcement.h.
#include "ui/canvas/announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>

namespace lesson::ui {

namespace {

// Qt 6.4's own description change (what QWidget::setAccessibleDescription
// sends) carries the object's path where AT-SPI wants the new value. Orca
// speaks that value, and libatspi drops what it kept of the object. So a
// widget that speaks through its description keeps the description in a
// property of its own, which Qt sends nothing about, and the change is sent
// here, with the text.
constexpr char kSpokenProperty[] = "lessonSpokenDescription";

class SpokenWidget : public QAccessibleWidget {
 public:
  explicit SpokenWidget(QWidget* w) : QAccessibleWidget(w) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Description) return widget()->property(kSpokenProperty).toString();
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* SpokenWidgetFactory(const QString& /*className*/, QObject* object) {
  if (object == nullptr || !object->isWidgetType() || !object->property(kSpokenProperty).isValid()) return nullptr;
  return new SpokenWidget(static_cast<QWidget*>(object));
}

// Qt's AT-SPI bridge talks to the accessibility bus on a connection of this
// name; an event about one of its objects must come from that connection,
// or the screen reader cannot tell which object it is about.
constexpr char kBridgeConnection[] = "a11y";

// The change as Qt's bridge sends its events, with the text as the value.
// False when no bridge is talking to a bus.
bool SendDescriptionChange(QWidget* widget, const QString& text) {
  if (!QAccessible::isActive()) return false;
  const QDBusConnection bus(QString::fromLatin1(kBridgeConnection));
  if (!bus.isConnected()) return false;
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
  if (iface == nullptr || !iface->isValid()) return false;
  // The bridge's path for the object: its prefix and the object's id.
  const QString path = QStringLiteral("/org/a11y/atspi/accessible/") + QString::number(QAccessible::uniqueId(iface));
  QDBusMessage change =
      QDBusMessage::createSignal(path, QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
  // Which property, two unused numbers, the new value, and no properties.
  change << QStringLiteral("accessible-description") << 0 << 0 << QVariant::fromValue(QDBusVariant(text))
         << QVariantMap();
  return bus.send(change);
}

// Over AT-SPI with the text; elsewhere (another platform, a listener in this
// process) Qt's own event, whose receivers read the description.
void Tell(QWidget* widget, const QString& text) {
  if (SendDescriptionChange(widget, text)) return;
  QAccessibleEvent changed(widget, QAccessible::DescriptionChanged);
  QAccessible::updateAccessibility(&changed);
}

// True when the kept description changed.
bool Keep(QWidget* widget, const QString& text) {
  if (widget->property(kSpokenProperty).toString() == text) return false;
  widget->setProperty(kSpokenProperty, text);
  return true;
}

}  // namespace

void KeepSpokenDescription(QWidget* widget, const QString& description) {
  static const bool installed = [] {
    QAccessible::installFactory(SpokenWidgetFactory);
    return true;
  }();
  (void)installed;
  widget->setProperty(kSpokenProperty, description);
}

void AnnounceDescription(QWidget* widget, const QString& words) {
  if (Keep(widget, words)) Tell(widget, words);
}

void ChangeDescriptionAfterFocusLeft(QWidget* widget, const QString& text) {
  if (!Keep(widget, text)) return;
  // Qt tells of the new focus right after the focus events; this comes after.
  QTimer::singleShot(0, widget, [w = QPointer<QWidget>(widget)] {
    if (w) Tell(w, w->property(kSpokenProperty).toString());
  });
}

}  // namespace lesson::ui
