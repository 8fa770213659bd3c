/*
 * Writes a file all or nothing through a temporary file beside the destination, and turns system
 * error numbers into French words. canWriteWholeFile checks the folder and the destination first.
 * writeWholeFile calls it, then writes the bytes into a file from mkostemp, gives that file the
 * destination's permissions, syncs and closes it, and renames it over the destination. After the
 * temporary file exists, every failure unlinks it. Failures report through fail, which fills
 * *error only when error is not null.
 */
#include "shell/wholefile.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace abrevel {

namespace {

// Always returns false, so a caller can return it directly.
bool fail(QString *error, int number) {
  if (error)
    *error = systemErrorText(number);
  return false;
}

} // namespace

// Numbers not listed fall to the default, which shows the raw number after the words.
QString systemErrorText(int error) {
  switch (error) {
  case ENOSPC:
  case EDQUOT:
  case EFBIG:
    return QStringLiteral("plus de place sur le disque");
  case EACCES:
  case EPERM:
    return QStringLiteral("permission refusée");
  case EROFS:
    return QStringLiteral("système de fichiers en lecture seule");
  case ENOENT:
  case ENOTDIR:
    return QStringLiteral("dossier absent");
  case EISDIR:
    return QStringLiteral("c'est un dossier");
  case EIO:
    return QStringLiteral("erreur d'entrée-sortie");
  case ENAMETOOLONG:
    return QStringLiteral("nom trop long");
  default:
    return QStringLiteral("erreur système %1").arg(error);
  }
}

bool canWriteWholeFile(const QString &path, QString *error) {
  const QByteArray name = QFile::encodeName(path);
  const QFileInfo target(path);
  // A parent path that is missing and one that is not a folder both give the text for ENOENT.
  if (!QFileInfo(target.absolutePath()).isDir())
    return fail(error, ENOENT);
  if (target.isDir())
    return fail(error, EISDIR);
  // A destination not yet there needs no open: the folder checks are the only ones made.
  if (!target.exists())
    return true;
  // Opened for writing without a byte changed: what the system says of
  // writing it, whatever its permissions say to the one who asks.
  const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY);
  if (fd < 0)
    return fail(error, errno);
  ::close(fd);
  return true;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error) {
  if (!canWriteWholeFile(path, error))
    return false;
  const QFileInfo target(path);
  const QByteArray finalName = QFile::encodeName(target.absoluteFilePath());
  // The temporary name is the destination's name with a leading dot, in the same folder, so rename
  // stays on one file system: /d/notes.txt gives /d/.notes.txt.XXXXXX.
  QByteArray temporary =
      QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName()) +
      ".XXXXXX";
  // mkostemp replaces the six X in place, so temporary then holds the real name that the unlink
  // and rename below use.
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0)
    return fail(error, errno);
  const auto abandon = [&](int number) {
    ::close(fd);
    ::unlink(temporary.constData());
    return fail(error, number);
  };
  // The permissions a new file gets, or those of the file it replaces.
  struct stat existing {};
  mode_t mode = 0666;
  if (::stat(finalName.constData(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    // The umask can only be read by setting it, so it is set to 0 and put back at once: 0666 with
    // a mask of 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  // mkostemp creates the file for its owner only, so the wanted mode is set before any byte goes
  // in.
  if (::fchmod(fd, mode) != 0)
    return abandon(errno);
  const char *data = bytes.constData();
  qsizetype left = bytes.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
    if (written < 0) {
      // A write interrupted by a signal is retried; a partial write moves data and left on and
      // loops.
      if (errno == EINTR)
        continue;
      return abandon(errno);
    }
    // A write that returns zero with bytes still left is reported as a full disk.
    if (written == 0)
      return abandon(ENOSPC);
    data += written;
    left -= written;
  }
  if (::fsync(fd) != 0)
    return abandon(errno);
  if (::close(fd) != 0) {
    const int number = errno;
    ::unlink(temporary.constData());
    return fail(error, number);
  }
  // The rename puts the new file in place in one step, and the old file stays untouched until
  // then.
  if (::rename(temporary.constData(), finalName.constData()) != 0) {
    const int number = errno;
    ::unlink(temporary.constData());
    return fail(error, number);
  }
  return true;
}

} // namespace abrevel
