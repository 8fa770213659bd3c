// Documents written all or nothing, through the real program and the print
// button: on a full disk, on a read-only file system, over a file that
// cannot be changed, into a missing folder. Each failure is one French line
// (or, in the window, one message) with the reason, exit status 2, no file
// under the final name but the good one that was there, no temporary file.
//
// A full disk and a read-only file system are small tmpfs mounts made by
// the test, which needs root; a file that cannot be changed is read-only
// for an ordinary user and immutable (chattr +i) for root, who ignores
// permissions. Where the system refuses these, the test says why and is
// skipped.
#include "shell/commandline.h"
#include "shell/printdialog.h"
#include "shell/wholefile.h"
#include "toolkit/recordingcanvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using namespace abrevel;

namespace {

struct Run {
  int status = -1;
  QStringList lines; // standard error
};

Run program(const QStringList &arguments) {
  QProcess abrevel;
  abrevel.start(QStringLiteral(ABREVEL_EXE),
                QStringList{"--app-folder", ABREVEL_APP_DIR} + arguments);
  Run run;
  if (!abrevel.waitForFinished(120000))
    return run;
  run.status = abrevel.exitStatus() == QProcess::NormalExit ? abrevel.exitCode() : -1;
  run.lines = QString::fromUtf8(abrevel.readAllStandardError()).split('\n', Qt::SkipEmptyParts);
  return run;
}

bool command(const QString &program, const QStringList &arguments) {
  QProcess process;
  process.start(program, arguments);
  return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

// The print button on a chapter, the dialog answered with a PDF file:
// the messages the user was shown; the window is its page's target again.
QStringList printButtonToFile(int chapter, const QString &file) {
  RecordingCanvas window(784, 561);
  Page page;
  page.target = &window;
  page.applicationFolder = QStringLiteral(ABREVEL_APP_DIR);
  page.AppFolder = page.applicationFolder + "/";
  page.chapter = static_cast<std::int16_t>(chapter);
  QStringList told;
  Image3_Click(
      nullptr, page,
      [&](QPrinter &printer, QWidget *) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return true;
      },
      [&](QWidget *, const QString &message) { told.append(message); });
  // Whatever happened to the file, the window is drawn on again.
  EXPECT_EQ(page.target, &window);
  return told;
}

QByteArray contents(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A tmpfs of the given size mounted on a fresh folder, unmounted at the end.
struct SmallDisk {
  QTemporaryDir dir;
  bool mounted = false;
  explicit SmallDisk(const QString &size) {
    mounted = geteuid() == 0 && command(QStringLiteral("mount"),
                                        {"-t", "tmpfs", "-o", "size=" + size, "tmpfs", dir.path()});
  }
  ~SmallDisk() {
    if (mounted)
      command(QStringLiteral("umount"), {dir.path()});
  }
  QString path(const QString &name) const { return dir.filePath(name); }
  QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

// What a failed run must show: status 2 and, last, one French line with
// the reason; before it nothing but the course's progress.
void expectFailure(const Run &run, const QString &file, const char *reason) {
  EXPECT_EQ(run.status, BadArgumentStatus);
  ASSERT_FALSE(run.lines.isEmpty());
  EXPECT_EQ(run.lines.last(), QStringLiteral("abrevel : impossible d'écrire « %1 » : %2")
                                  .arg(file, QString::fromUtf8(reason)));
  for (const QString &line : run.lines.mid(0, run.lines.size() - 1))
    EXPECT_TRUE(line.startsWith(QStringLiteral("abrevel : page "))) << line.toStdString();
}

} // namespace

TEST(WholeFiles, AFullDiskLeavesTheEarlierFileAndNothingElse) {
  SmallDisk disk(QStringLiteral("96k"));
  if (!disk.mounted)
    GTEST_SKIP() << "no tmpfs can be mounted here (the test needs root and mount)";
  const QString pdf = disk.path(QStringLiteral("cours.pdf"));
  ASSERT_EQ(program({"--print-chapter", "8", pdf}).status, 0);
  const QByteArray earlier = contents(pdf);
  ASSERT_TRUE(earlier.startsWith("%PDF"));
  // About ten kibibytes left.
  {
    QFile filler(disk.path(QStringLiteral("filler")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    ASSERT_EQ(filler.write(QByteArray(64 * 1024, 'x')), 64 * 1024);
  }
  const QStringList before{"cours.pdf", "filler"};

  // The course does not fit: the chapter stays as it was.
  expectFailure(program({"--print-course", pdf}), pdf, "plus de place sur le disque");
  EXPECT_EQ(contents(pdf), earlier);
  EXPECT_EQ(disk.files(), before);

  // A new file that does not fit is not there at all, from the command line
  // or from the print button.
  const QString other = disk.path(QStringLiteral("chapitre11.pdf"));
  expectFailure(program({"--print-chapter", "11", other}), other, "plus de place sur le disque");
  EXPECT_EQ(disk.files(), before);

  const QStringList told = printButtonToFile(11, other);
  ASSERT_EQ(told.size(), 1);
  EXPECT_EQ(told[0], QStringLiteral("Le fichier « chapitre11.pdf » n'a pas pu être écrit : plus "
                                    "de place sur le disque.\nLe chapitre n'est pas imprimé."));
  EXPECT_EQ(disk.files(), before);

  // Read-only, the file system keeps the file as it was.
  ASSERT_TRUE(command(QStringLiteral("mount"), {"-o", "remount,ro", disk.dir.path()}));
  expectFailure(program({"--print-chapter", "3", pdf}), pdf,
                "système de fichiers en lecture seule");
  EXPECT_EQ(contents(pdf), earlier);
}

TEST(WholeFiles, AFileThatCannotBeChangedStaysAsItWas) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("protégé.pdf"));
  ASSERT_EQ(program({"--print-chapter", "8", pdf}).status, 0);
  const QByteArray earlier = contents(pdf);
  const bool root = geteuid() == 0;
  if (root ? !command(QStringLiteral("chattr"), {"+i", pdf})
           : !QFile::setPermissions(pdf, QFile::ReadOwner | QFile::ReadGroup))
    GTEST_SKIP() << "this file system cannot make a file immutable (chattr +i)";
  struct Unprotect {
    QString file;
    bool root;
    ~Unprotect() {
      if (root)
        command(QStringLiteral("chattr"), {"-i", file});
    }
  } unprotect{pdf, root};
  QFileInfo before(pdf);

  expectFailure(program({"--print-chapter", "3", pdf}), pdf, "permission refusée");
  expectFailure(program({"--print-course", pdf}), pdf, "permission refusée");
  EXPECT_EQ(contents(pdf), earlier);
  QFileInfo after(pdf);
  EXPECT_EQ(after.permissions(), before.permissions());
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"protégé.pdf"});
}

// Writing whole: the reasons, in French; a replaced file keeps its
// permissions; nothing is left beside it.
TEST(WholeFiles, WritesWholeOrSaysWhy) {
  QTemporaryDir dir;
  QString error;
  EXPECT_FALSE(writeWholeFile(dir.filePath("absent/doc.pdf"), "x", &error));
  EXPECT_EQ(error, QStringLiteral("dossier absent"));
  EXPECT_FALSE(writeWholeFile(dir.path(), "x", &error));
  EXPECT_EQ(error, QStringLiteral("c'est un dossier"));

  const QString file = dir.filePath("doc.pdf");
  ASSERT_TRUE(writeWholeFile(file, "first", &error)) << error.toStdString();
  ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0640), 0);
  ASSERT_TRUE(writeWholeFile(file, "second", &error)) << error.toStdString();
  EXPECT_EQ(contents(file), QByteArray("second"));
  struct stat written {};
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &written), 0);
  EXPECT_EQ(written.st_mode & 07777, 0640u);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"doc.pdf"});

  EXPECT_EQ(systemErrorText(ENOSPC), QStringLiteral("plus de place sur le disque"));
  EXPECT_EQ(systemErrorText(EACCES), QStringLiteral("permission refusée"));
  EXPECT_EQ(systemErrorText(EROFS), QStringLiteral("système de fichiers en lecture seule"));
}

// The print button's print-to-file into a folder that is not there says so
// in its message, and writes nothing.
TEST(WholeFiles, ThePrintButtonSaysWhyItsFileWasNotWritten) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("absent/chapitre.pdf"));
  const QStringList told = printButtonToFile(2, pdf);
  EXPECT_EQ(told, QStringList{QStringLiteral("Le fichier « chapitre.pdf » n'a pas pu être écrit : "
                                             "dossier absent.\nLe chapitre n'est pas imprimé.")});
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList());
}
