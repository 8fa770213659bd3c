#include "toolkit/pictures/picturefile.h"

#include "toolkit/errors.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <list>

namespace abrevel {

Picture::Picture(QImage image, QString source)
    : m_image(std::move(image)), m_source(std::move(source)) {}

namespace {

// The pictures decoded lately, most recent first, within a budget of
// memory, each with the bytes of the file it was decoded from.
struct Decoded {
  QString path;
  QByteArray bytes;
  Picture picture;
};
std::list<Decoded> decoded;
constexpr qsizetype DecodedBudget = 8 * 1024 * 1024;

void keep(Decoded entry) {
  decoded.push_front(std::move(entry));
  qsizetype size = 0;
  for (auto it = decoded.begin(); it != decoded.end();) {
    size += it->bytes.size() + it->picture.image().sizeInBytes();
    it = size > DecodedBudget && it != decoded.begin() ? decoded.erase(it) : std::next(it);
  }
}

Picture decode(const QString &path, const QByteArray &bytes) {
  QBuffer file;
  file.setData(bytes);
  file.open(QIODevice::ReadOnly);
  // The format is the one the bytes show, whatever the file's extension says
  // (a BMP named .gif reads as a BMP, as it does when read by name).
  QImageReader reader(&file);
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
  auto found = decoded.begin();
  while (found != decoded.end() && found->path != path)
    ++found;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    if (found != decoded.end())
      decoded.erase(found);
    throw DrawError("cannot load picture " + path.toStdString() + ": " +
                    file.errorString().toStdString());
  }
  const QByteArray bytes = file.readAll();
  file.close();
  if (found != decoded.end()) {
    if (found->bytes == bytes) {
      decoded.splice(decoded.begin(), decoded, found);
      return decoded.front().picture;
    }
    decoded.erase(found);
  }
  Picture picture = decode(path, bytes);
  keep({path, bytes, picture});
  return picture;
}

} // namespace abrevel
