/*
 * Turns the program's arguments into a CommandLine and runs it. parseCommandLine reads every
 * argument in one pass and stops at the first bad one, with a message that bad prefixes.
 * preparePlatform must then run before any application object exists: for the headless modes it
 * installs the quiet message handler and picks the offscreen platform. runCommandLine hands the
 * viewer to its own module; otherwise it builds a QGuiApplication and either renders a screen to
 * PNG or prints a chapter or the whole course to PDF. Each file failure goes through cannotWrite,
 * which prints one line on standard error and returns the bad-argument status.
 */
#include "shell/commandline.h"

#include "shell/printing.h"
#include "shell/screentable.h"
#include "shell/titleband.h"
#include "shell/viewer.h"
#include "shell/wholefile.h"
#include "shell/windowpicture.h"
#include "toolkit/page.h"
#include "toolkit/pictures/drawingbounds.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace abrevel {

namespace {

// Wraps a value in French guillemets with inner spaces, so "x" is shown as « x ».
QString quoted(const QString &text) { return QStringLiteral("« %1 »").arg(text); }

// One to nine ASCII digits.
bool isNumber(const QString &text) {
  // The nine-digit limit keeps toInt from overflowing: 999999999 fits in an int, while a ten-digit
  // value such as 9999999999 would not.
  return !text.isEmpty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), [](QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
  });
}

// A scale: digits, with at most one decimal point or comma and digits after
// it, from 0.25 to 4 (as many digits as name a window's scale exactly).
std::optional<double> scaleOf(QString text) {
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  // One to three digits, then optionally a point and one to fifteen digits; ".5", "1e2" and "-1"
  // are refused. Values such as "0.2" or "900" pass this pattern and are refused by the range
  // check below.
  static const QRegularExpression number(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,15})?$"));
  if (!number.match(text).hasMatch())
    return std::nullopt;
  const double scale = text.toDouble();
  if (scale < MinRenderScale || scale > MaxRenderScale)
    return std::nullopt;
  return scale;
}

// The command is left at its defaults; the message is never empty, so ok() is false for the
// result.
ParsedCommandLine bad(const QString &message) {
  return {CommandLine{}, QStringLiteral("abrevel : ") + message};
}

// The headless modes keep standard error for their own one-line messages:
// the platform's notices (a missing runtime folder and the like) are
// dropped, its errors still go through.
QtMessageHandler platformMessages = nullptr;
// Forwards only critical and fatal messages to the handler that preparePlatform saved in
// platformMessages; debug, info and warning messages are dropped.
void headlessMessages(QtMsgType type, const QMessageLogContext &context, const QString &text) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    platformMessages(type, context, text);
}

void printLine(std::FILE *stream, const QString &line) {
  std::fputs((line + QLatin1Char('\n')).toLocal8Bit().constData(), stream);
}

// A drawing beyond its bounds is said once, however often its picture is
// painted.
void complainOnce(const QString &drawing, const QString &reason) {
  // Keeps the names of the drawings already reported for the whole run, so a drawing's second and
  // later failures print nothing.
  static QStringList said;
  if (said.contains(drawing))
    return;
  said.append(drawing);
  printLine(stderr,
            QStringLiteral("abrevel : dessin %1 écarté, l'image est montrée à sa place : %2")
                .arg(quoted(drawing), reason));
}

int cannotWrite(const QString &file, const QString &reason) {
  printLine(stderr,
            QStringLiteral("abrevel : impossible d'écrire %1 : %2").arg(quoted(file), reason));
  // A file that cannot be written ends the program with the same status as a bad argument.
  return BadArgumentStatus;
}

} // namespace

// Each option may appear at most once, and only one of the three mode options may be given; the
// checks below return as soon as one fails.
ParsedCommandLine parseCommandLine(const QStringList &arguments) {
  CommandLine command;
  bool modeGiven = false;
  bool folderGiven = false;
  bool scaleGiven = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString &option = arguments[i];
    // The number of arguments after the current one; an option's values are read with ++i only
    // after this count shows they are present.
    const qsizetype left = arguments.size() - i - 1;
    if (option == QLatin1String("--help") || option == QLatin1String("-h")) {
      command.mode = CommandLine::Mode::Help;
      // Help returns at once and ignores everything after it, including the --scale check after
      // the loop.
      return {command, {}};
    }
    if (option == QLatin1String("--app-folder")) {
      if (folderGiven)
        return bad(QStringLiteral("l'option --app-folder est donnée deux fois"));
      if (left < 1)
        return bad(QStringLiteral("--app-folder attend un dossier"));
      command.appFolder = arguments[++i];
      if (!QFileInfo(command.appFolder).isDir())
        return bad(QStringLiteral("le dossier d'application %1 n'existe pas")
                       .arg(quoted(command.appFolder)));
      folderGiven = true;
      continue;
    }
    if (option == QLatin1String("--scale")) {
      if (scaleGiven)
        return bad(QStringLiteral("l'option --scale est donnée deux fois"));
      if (left < 1)
        return bad(QStringLiteral("--scale attend un nombre de 0,25 à 4"));
      const QString value = arguments[++i];
      const std::optional<double> scale = scaleOf(value);
      if (!scale)
        return bad(QStringLiteral("%1 n'est pas une échelle (un nombre de 0,25 à 4, par exemple 2 "
                                  "ou 1,5)")
                       .arg(quoted(value)));
      command.scale = *scale;
      scaleGiven = true;
      continue;
    }
    const bool render = option == QLatin1String("--render-screen");
    const bool print = option == QLatin1String("--print-chapter");
    const bool course = option == QLatin1String("--print-course");
    // This also refuses the same mode given twice, such as two --print-course options.
    if ((render || print || course) && modeGiven)
      return bad(QStringLiteral("une seule option --render-screen, --print-chapter ou "
                                "--print-course peut être donnée"));
    if (course) {
      modeGiven = true;
      if (left < 1)
        return bad(QStringLiteral("--print-course attend un fichier PDF"));
      command.mode = CommandLine::Mode::PrintCourse;
      command.output = arguments[++i];
      // An empty string given as the file name is refused here, before any drawing starts.
      if (command.output.isEmpty())
        return bad(QStringLiteral("le nom du fichier à écrire est vide"));
      continue;
    }
    if (render || print) {
      modeGiven = true;
      if (left < 2)
        return bad(render ? QStringLiteral("--render-screen attend un code d'écran et un "
                                           "fichier PNG")
                          : QStringLiteral("--print-chapter attend un numéro de chapitre et "
                                           "un fichier PDF"));
      const QString number = arguments[++i];
      command.output = arguments[++i];
      if (command.output.isEmpty())
        return bad(QStringLiteral("le nom du fichier à écrire est vide"));
      if (render) {
        command.mode = CommandLine::Mode::RenderScreen;
        if (!isNumber(number))
          return bad(QStringLiteral("%1 n'est pas un code d'écran (par exemple 101 ou 1202)")
                         .arg(quoted(number)));
        command.code = number.toInt();
        // The code must name a row of the screen table: "1202" passes isNumber but is refused
        // unless findScreen finds it.
        if (!findScreen(command.code))
          return bad(QStringLiteral("aucun écran ne porte le code %1").arg(command.code));
      } else {
        command.mode = CommandLine::Mode::PrintChapter;
        // A non-numeric value becomes 0, so the range check below refuses it with the same message
        // as "25".
        command.chapter = isNumber(number) ? number.toInt() : 0;
        if (command.chapter < 1 || command.chapter > 19)
          return bad(
              QStringLiteral("%1 n'est pas un numéro de chapitre (de 1 à 19)").arg(quoted(number)));
      }
      continue;
    }
    if (option.startsWith(QLatin1Char('-')))
      return bad(
          QStringLiteral("option inconnue %1 (abrevel --help donne l'usage)").arg(quoted(option)));
    return bad(
        QStringLiteral("argument inattendu %1 (abrevel --help donne l'usage)").arg(quoted(option)));
  }
  // Checked after the loop, so --scale may come before or after --render-screen; "--scale 2
  // --render-screen 101 a.png" is accepted.
  if (scaleGiven && command.mode != CommandLine::Mode::RenderScreen)
    return bad(QStringLiteral("l'option --scale ne vaut que pour --render-screen"));
  return {command, {}};
}

QString usage() {
  return QStringLiteral(
      "Usage : abrevel [--app-folder DOSSIER]\n"
      "        abrevel [--app-folder DOSSIER] --render-screen CODE FICHIER.png [--scale K]\n"
      "        abrevel [--app-folder DOSSIER] --print-chapter N FICHIER.pdf\n"
      "        abrevel [--app-folder DOSSIER] --print-course FICHIER.pdf\n"
      "\n"
      "Sans option, la visionneuse s'ouvre sur le chapitre que l'application parente\n"
      "a inscrit dans TEMPO.SPC.\n"
      "  --render-screen CODE FICHIER.png  dessine l'écran CODE (101 à 1903) tel que la\n"
      "                                    fenêtre le montre, en 784 × 561 pixels\n"
      "  --scale K                         avec --render-screen : K fois plus de pixels\n"
      "                                    dans chaque sens (K de 0,25 à 4, par exemple 2\n"
      "                                    ou 1,5), la même mise en page\n"
      "  --print-chapter N FICHIER.pdf     imprime le chapitre N (1 à 19) dans un PDF\n"
      "  --print-course FICHIER.pdf        imprime tout le cours dans un PDF, une page\n"
      "                                    par chapitre\n"
      "  --app-folder DOSSIER              le dossier d'application (images, son,\n"
      "                                    TEMPO.SPC) est DOSSIER et non celui du programme\n"
      "  --help                            affiche cette aide\n"
      "Ces trois modes n'ont besoin d'aucun affichage et ne touchent pas à TEMPO.SPC.\n");
}

bool preparePlatform(const CommandLine &command, QString *error) {
  if (command.mode == CommandLine::Mode::RenderScreen ||
      command.mode == CommandLine::Mode::PrintChapter ||
      command.mode == CommandLine::Mode::PrintCourse) {
    // The handler that was in place before is kept so that headlessMessages can still pass errors
    // on to it.
    platformMessages = qInstallMessageHandler(headlessMessages);
    // The platform is read when the application object is built, so this must come first. A
    // platform already set in the environment is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", "offscreen");
    return true;
  }
  // For the viewer, a platform named in the environment is accepted without checking for a
  // display.
  if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    return true;
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    if (error)
      *error = QStringLiteral("abrevel : aucun affichage (DISPLAY et WAYLAND_DISPLAY sont vides) ; "
                              "sans affichage, --render-screen, --print-chapter et "
                              "--print-course dessinent dans des fichiers");
    return false;
  }
  return true;
}

QImage renderScreen(const QString &applicationFolder, int code, double scale) {
  // The window's surface with the screen drawn as the window's first
  // repaint of it draws it, then the controls over it.
  Page page;
  RasterCanvas surface(ReferenceClientSize, 96.0, scale);
  attachWindowSurface(page, surface, applicationFolder);
  page.AppFolder = withTrailingSeparator(applicationFolder);
  // The chapter is the code's hundreds: code 1202 gives chapter 12 and screen 1202.
  page.chapter = static_cast<std::int16_t>(code / 100);
  page.screen = static_cast<std::int16_t>(code);
  const ScreenRow *row = drawScreenOnSurface(page, surface);
  QImage &client = surface.image();
  // With no screen row, both the previous and the next control are drawn as not shown.
  paintWindowControls(client, page.chapter, applicationFolder, row && row->previousShown,
                      row && row->nextShown);
  return client;
}

int runCommandLine(int &argc, char **argv, const CommandLine &command) {
  // Returns before the QGuiApplication below is built, because runViewer builds its own
  // application object.
  if (command.mode == CommandLine::Mode::Viewer)
    return runViewer(argc, argv, command.appFolder);
  QGuiApplication app(argc, argv);
  setDrawingComplaint(complainOnce);
  // Without --app-folder, the folder that holds the executable is used.
  const QString folder =
      command.appFolder.isEmpty() ? QCoreApplication::applicationDirPath() : command.appFolder;
  switch (command.mode) {
  case CommandLine::Mode::Help:
    printLine(stdout, usage().trimmed());
    return 0;
  case CommandLine::Mode::RenderScreen: {
    QString error;
    // Checked before rendering, so an unwritable path fails without drawing the screen.
    if (!canWriteWholeFile(command.output, &error))
      return cannotWrite(command.output, error);
    const QImage image = renderScreen(folder, command.code, command.scale);
    // The PNG is encoded into memory first, so an encoding failure is reported before
    // writeWholeFile is called.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
      return cannotWrite(command.output, QStringLiteral("l'image n'a pas pu être codée"));
    if (!writeWholeFile(command.output, png, &error))
      return cannotWrite(command.output, error);
    return 0;
  }
  case CommandLine::Mode::PrintChapter: {
    QString error;
    // Unlike renderScreen, which adds the separator itself, the print functions are given the
    // folder with a trailing separator.
    if (!printChapterToPdf(withTrailingSeparator(folder), command.chapter, command.output, &error))
      return cannotWrite(command.output, error);
    return 0;
  }
  case CommandLine::Mode::PrintCourse: {
    // Called once for each chapter printed, after its page is painted, giving a running count out
    // of CourseChapters on standard error.
    const auto progress = [](int chapter) {
      printLine(stderr, QStringLiteral("abrevel : page %1 sur %2 imprimée : %3")
                            .arg(chapter)
                            .arg(CourseChapters)
                            .arg(chapterTitle(chapter)));
    };
    QString error;
    if (!printCourseToPdf(withTrailingSeparator(folder), command.output, progress, &error))
      return cannotWrite(command.output, error);
    return 0;
  }
  case CommandLine::Mode::Viewer:
    break; // the window's module runs it, above
  }
  return 0;
}

} // namespace abrevel
