// Placeholder until the window lands: builds against Qt and the core.
#include <QApplication>
#include <cstdio>

#include "app/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  lesson::Form1 form;
  form.Load();
  std::puts("The window is not built yet; the core started.");
  return 0;
}
