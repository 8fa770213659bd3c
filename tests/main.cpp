// Test runner: the tests that draw need a Qt application (fonts, images).
#include "toolkit/modules.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM",
          qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  // The modules of the program under test (the PDF document module).
  abrevel::setModuleFolder(QStringLiteral(ABREVEL_APP_DIR));
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
