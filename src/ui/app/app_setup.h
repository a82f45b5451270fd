// What the program sets up around its window once the application exists:
// Qt's Japanese texts, the window icon, and a word on standard error when
// the Japanese faces are missing.
#pragma once

#include <QIcon>
#include <QString>
#include <functional>
#include <thread>

class QApplication;
class QWidget;

namespace lesson::ui {

// Loads Qt's own Japanese translation (standard buttons, the text field's
// context menu) whatever the system's language: the window is Japanese.
// False when the translation is not installed (qt6-translations-l10n).
bool LoadQtJapanese(QApplication& app);

// The project's icon in every size it ships, from the compiled-in resources.
QIcon LessonIcon();

// Runs `then` once the widget's first paint is over (from the event loop,
// after the frame is out): for what the first frame need not wait for.
void AfterFirstPaint(QWidget& widget, std::function<void()> then);

// Reads fontconfig's configuration and its font caches on a thread of its
// own from construction, while the application connects to the display:
// the first font needs them, and the first frame would wait the few
// milliseconds their files take to parse. Wait() before the first font.
class FontConfigReader {
 public:
  FontConfigReader();
  ~FontConfigReader();
  FontConfigReader(const FontConfigReader&) = delete;
  FontConfigReader& operator=(const FontConfigReader&) = delete;
  void Wait();

 private:
  std::thread thread_;
};

}  // namespace lesson::ui
