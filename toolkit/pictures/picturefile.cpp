#include "toolkit/pictures/picturefile.h"

#include "toolkit/errors.h"

#include <QFile>
#include <QImageReader>

#include <sys/stat.h>

#include <list>

namespace abrevel {

Picture::Picture(QImage image, QString source)
    : m_image(std::move(image)), m_source(std::move(source)) {}

namespace {

// What tells one version of a file from another without reading it: a file
// written in place changes its size or its times, a file replaced by
// another (renamed over it) changes its inode too.
struct FileVersion {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};

  bool operator==(const FileVersion &other) const {
    return device == other.device && inode == other.inode && size == other.size &&
           modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
           changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
  }
};

bool versionOf(const QString &path, FileVersion &version) {
  struct stat status {};
  if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
    return false;
  version = {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
  return true;
}

// The pictures decoded lately, most recent first, within a budget of
// memory: a screen's repaint finds its pictures here as long as their files
// are the ones decoded.
struct Decoded {
  QString path;
  FileVersion version;
  Picture picture;
};
std::list<Decoded> decoded;
constexpr qsizetype DecodedBudget = 32 * 1024 * 1024;

void keep(Decoded entry) {
  decoded.push_front(std::move(entry));
  qsizetype bytes = 0;
  for (auto it = decoded.begin(); it != decoded.end();) {
    bytes += it->picture.image().sizeInBytes();
    it = bytes > DecodedBudget && it != decoded.begin() ? decoded.erase(it) : std::next(it);
  }
}

Picture decode(const QString &path) {
  QImageReader reader(path);
  reader.setAutoTransform(false);
  QImage image = reader.read();
  if (image.isNull())
    throw DrawError("cannot load picture " + path.toStdString() + ": " +
                    reader.errorString().toStdString());
  // One pixel format for every picture, with alpha where the file has
  // transparency (GIF).
  image =
      image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  return Picture(std::move(image), path);
}

} // namespace

Picture LoadPicture(const QString &path) {
  FileVersion version;
  const bool present = versionOf(path, version);
  for (auto it = decoded.begin(); it != decoded.end(); ++it) {
    if (it->path != path)
      continue;
    if (present && it->version == version) {
      decoded.splice(decoded.begin(), decoded, it);
      return decoded.front().picture;
    }
    decoded.erase(it);
    break;
  }
  Picture picture = decode(path);
  // A file read while it changed is not kept: the next load reads it again.
  FileVersion after;
  if (present && versionOf(path, after) && after == version)
    keep({path, version, picture});
  return picture;
}

} // namespace abrevel
