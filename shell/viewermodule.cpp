// The viewer window's module: the program loads it only to open the window,
// so that the headless modes never load the widget and printer libraries.
// It is built from the window's code alone; everything else it calls is the
// program's own, found in the program when the module is loaded.
#include "shell/dialogfrench.h"
#include "shell/terminationsignals.h"
#include "shell/viewerwindow.h"

#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

#include <cstdio>
#include <memory>

extern "C" Q_DECL_EXPORT int abrevel_run_viewer(int *argc, char **argv,
                                                const char *applicationFolder) {
  using namespace abrevel;
  // Qt reads the accessibility bus's status only once, as it starts: a
  // screen reader started after the viewer would never find it. The viewer
  // therefore joins the accessibility bus whenever there is one, as GTK
  // programs do; what it sends there costs next to nothing until a reader
  // listens, and the page is read only when a reader asks for it.
  if (!qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
  QApplication app(*argc, argv);
  QString folder = QString::fromUtf8(applicationFolder);
  if (folder.isEmpty())
    folder = QCoreApplication::applicationDirPath();
  // The platform's own dialogs (the printer's) speak French too, when its
  // translations are installed; the few words of the printer dialog that
  // its catalogue leaves in English come from our own translator,
  // installed last so that it is asked first.
  QTranslator platformFrench;
  PrinterDialogFrench printerDialogFrench;
  if (platformFrench.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&platformFrench);
    QCoreApplication::installTranslator(&printerDialogFrench);
  }
  std::unique_ptr<ChapterSource> handoff = handoffChapters(folder);
  const ChapterSource &chapters = *handoff;
  ViewerWindow window(folder, std::move(handoff));
  // A termination signal closes the window as its close button does,
  // whichever event loop runs then (the printer dialog has its own).
  onTerminationSignal(&window, [&window] { window.close(); });
  if (caughtSignal() != 0) {
    // Ended while starting, before the window was loaded: the same end.
    window.Form_Unload();
    return 0;
  }
  if (!window.Form_Load()) {
    // No chapter: the program ends at once, as the parent expects; a user
    // who started it by hand learns why.
    std::fprintf(stderr, "%s\n", chapters.noChapterNotice().toLocal8Bit().constData());
    return 0;
  }
  window.show();
  const int status = QApplication::exec();
  // Qt's AT-SPI bridge hands every key to the screen reader first and keeps
  // a copy until it answers: a key still on its way when the window closes
  // (the release of the Return that pressed "Fermer") is let through before
  // the program ends, not left behind.
  if (QAccessible::isActive()) {
    QEventLoop answers;
    QTimer::singleShot(150, &answers, &QEventLoop::quit);
    answers.exec();
  }
  return status;
}
