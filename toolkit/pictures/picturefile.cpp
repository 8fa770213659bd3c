#include "toolkit/pictures/picturefile.h"

#include "toolkit/errors.h"
#include "toolkit/pictures/keptbybytes.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

namespace abrevel {

Picture::Picture(QImage image, QString source)
    : m_image(std::move(image)), m_source(std::move(source)) {}

namespace {

// The pictures decoded lately, each with the bytes of the file it was
// decoded from.
KeptByBytes<Picture> decoded(8 * 1024 * 1024);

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
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    decoded.forget(path);
    throw DrawError("cannot load picture " + path.toStdString() + ": " +
                    file.errorString().toStdString());
  }
  const QByteArray bytes = file.readAll();
  file.close();
  if (const Picture *kept = decoded.find(path, bytes))
    return *kept;
  Picture picture = decode(path, bytes);
  decoded.keep(path, bytes, picture, bytes.size() + picture.image().sizeInBytes());
  return picture;
}

} // namespace abrevel
