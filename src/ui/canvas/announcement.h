// What a widget tells a screen reader as its accessible description, with
// the words in the change event itself.
#pragma once

class QString;
class QWidget;

namespace lesson::ui {

// From now on the widget's accessible description is kept here, starting
// with description. Call it in the widget's constructor before anything
// names the widget: Qt builds the widget's accessible object once.
void KeepSpokenDescription(QWidget* widget, const QString& description);

// The kept description becomes words, and screen readers are told at once,
// with the words in the event: Orca speaks them for the object that has the
// focus. Nothing when the description is already the words.
void AnnounceDescription(QWidget* widget, const QString& words);

// The kept description becomes text at once; screen readers are told once
// the focus has moved on, so that the one that followed the focus out of
// this widget does not speak it.
void ChangeDescriptionAfterFocusLeft(QWidget* widget, const QString& text);

}  // namespace lesson::ui
