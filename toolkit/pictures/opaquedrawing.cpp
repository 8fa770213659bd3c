#include "toolkit/pictures/opaquedrawing.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPixmap>
#include <QRectF>
#include <QRegion>
#include <QSvgRenderer>

#include <algorithm>
#include <vector>

namespace abrevel {

namespace {

// One thing the drawing paints, with the painter's state it was painted in.
struct Piece {
  enum Kind { Fill, Stroke, Image };
  Kind kind = Fill;
  QPainterPath path; // Fill, Stroke: in the coordinates of the transform
  QPen pen;          // Stroke
  QBrush brush;      // Fill
  QImage image;      // Image: painted from source over rect
  QRectF rect, source;
  double opacity = 1;
  QTransform transform; // to the page's coordinates
  QPointF brushOrigin;
  QPainter::RenderHints hints;
  bool clipped = false;
  QPainterPath clip; // in the page's coordinates

  // Where it may leave ink, in the page's coordinates.
  QRectF bounds() const {
    QRectF box;
    switch (kind) {
    case Fill:
      box = transform.map(path).boundingRect();
      break;
    case Stroke: {
      const double width = std::max(1.0, pen.widthF());
      box = pen.isCosmetic()
                ? transform.map(path).boundingRect().adjusted(-width, -width, width, width)
                : transform.map(strokeOutline()).boundingRect();
      break;
    }
    case Image:
      box = transform.mapRect(rect);
      break;
    }
    return clipped ? box & clip.boundingRect() : box;
  }
  // What a fill covers, in the page's coordinates.
  QPainterPath area() const {
    QPainterPath covered = transform.map(path);
    return clipped ? covered.intersected(clip) : covered;
  }

private:
  QPainterPath strokeOutline() const {
    QPainterPathStroker stroker(pen);
    stroker.setWidth(std::max(pen.widthF(), 1e-3));
    return stroker.createStroke(path);
  }
};

// Records what a painter paints, as pieces in painting order.
class Recorder : public QPaintEngine {
public:
  Recorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

  bool begin(QPaintDevice *) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState &) override {}
  Type type() const override { return QPaintEngine::User; }

  void drawPath(const QPainterPath &path) override {
    const QPainter *p = painter();
    if (p->brush().style() != Qt::NoBrush) {
      Piece fill = piece(Piece::Fill);
      fill.path = path;
      fill.brush = p->brush();
      pieces.push_back(std::move(fill));
    }
    if (p->pen().style() != Qt::NoPen && p->pen().brush().style() != Qt::NoBrush) {
      Piece stroke = piece(Piece::Stroke);
      stroke.path = path;
      stroke.pen = p->pen();
      pieces.push_back(std::move(stroke));
    }
  }
  void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override {
    if (count < 1)
      return;
    QPainterPath path(points[0]);
    for (int i = 1; i < count; ++i)
      path.lineTo(points[i]);
    if (mode == PolylineMode) {
      // A polyline is only stroked.
      if (painter()->pen().style() == Qt::NoPen)
        return;
      Piece stroke = piece(Piece::Stroke);
      stroke.path = path;
      stroke.pen = painter()->pen();
      pieces.push_back(std::move(stroke));
      return;
    }
    path.closeSubpath();
    path.setFillRule(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    drawPath(path);
  }
  void drawPixmap(const QRectF &rect, const QPixmap &pixmap, const QRectF &source) override {
    drawImage(rect, pixmap.toImage(), source, Qt::AutoColor);
  }
  void drawImage(const QRectF &rect, const QImage &image, const QRectF &source,
                 Qt::ImageConversionFlags) override {
    Piece picture = piece(Piece::Image);
    picture.image = image;
    picture.rect = rect;
    picture.source = source;
    pieces.push_back(std::move(picture));
  }
  void drawTextItem(const QPointF &at, const QTextItem &text) override {
    // A text the renderer draws itself is its glyphs' outlines anyway.
    QPainterPath path;
    path.addText(at, text.font(), text.text());
    Piece fill = piece(Piece::Fill);
    fill.path = path;
    fill.brush = painter()->pen().brush();
    pieces.push_back(std::move(fill));
  }

  std::vector<Piece> pieces;

private:
  Piece piece(Piece::Kind kind) const {
    const QPainter *p = painter();
    Piece piece;
    piece.kind = kind;
    piece.opacity = p->opacity();
    piece.transform = p->combinedTransform();
    piece.brushOrigin = p->brushOrigin();
    piece.hints = p->renderHints();
    if (p->hasClipping()) {
      piece.clipped = true;
      piece.clip = piece.transform.map(p->clipPath());
    }
    return piece;
  }
};

// A device as large and as fine as another, that only records.
class RecordingDevice : public QPaintDevice {
public:
  explicit RecordingDevice(const QPaintDevice &like) : m_like(like) {}
  ~RecordingDevice() override = default;
  QPaintEngine *paintEngine() const override { return &recorder; }

  mutable Recorder recorder;

protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
    case PdmWidth:
      return m_like.width();
    case PdmHeight:
      return m_like.height();
    case PdmWidthMM:
      return m_like.widthMM();
    case PdmHeightMM:
      return m_like.heightMM();
    case PdmNumColors:
      return m_like.colorCount();
    case PdmDepth:
      return m_like.depth();
    case PdmDpiX:
      return m_like.logicalDpiX();
    case PdmDpiY:
      return m_like.logicalDpiY();
    case PdmPhysicalDpiX:
      return m_like.physicalDpiX();
    case PdmPhysicalDpiY:
      return m_like.physicalDpiY();
    case PdmDevicePixelRatio:
      return m_like.devicePixelRatio();
    case PdmDevicePixelRatioScaled:
      return static_cast<int>(m_like.devicePixelRatioF() * devicePixelRatioFScale());
    }
    return 0;
  }

private:
  const QPaintDevice &m_like;
};

constexpr double Opaque = 254.5 / 255;

// The opacity of a colour painted at the painter's opacity.
double alphaOf(const QColor &colour, double opacity) { return colour.alphaF() * opacity; }

// The least opacity of a brush's colours painted at the painter's opacity.
double alphaOf(const QBrush &brush, double opacity) {
  if (const QGradient *gradient = brush.gradient()) {
    double least = 1;
    for (const QGradientStop &stop : gradient->stops())
      least = std::min(least, static_cast<double>(stop.second.alphaF()));
    return least * opacity;
  }
  return alphaOf(brush.color(), opacity);
}

// What a colour of the given opacity shows over an opaque one.
QColor over(const QColor &top, double alpha, const QColor &under) {
  const auto mix = [alpha](double a, double b) {
    return std::clamp(static_cast<int>(std::lround(a * alpha + b * (1 - alpha))), 0, 255);
  };
  return QColor(mix(top.red(), under.red()), mix(top.green(), under.green()),
                mix(top.blue(), under.blue()));
}

// A brush with each of its colours changed.
template <typename Change> QBrush changedBrush(const QBrush &brush, Change change) {
  if (const QGradient *gradient = brush.gradient()) {
    QGradient changed = *gradient;
    QGradientStops stops = gradient->stops();
    for (QGradientStop &stop : stops)
      stop.second = change(stop.second);
    changed.setStops(stops);
    QBrush result(changed);
    result.setTransform(brush.transform());
    return result;
  }
  QBrush result = brush;
  result.setColor(change(brush.color()));
  return result;
}

// The colour a fill shows as a whole, for what is painted over it.
QColor colourOf(const QBrush &brush) {
  const QGradient *gradient = brush.gradient();
  if (!gradient || gradient->stops().isEmpty())
    return brush.color();
  double r = 0, g = 0, b = 0;
  for (const QGradientStop &stop : gradient->stops()) {
    r += stop.second.redF();
    g += stop.second.greenF();
    b += stop.second.blueF();
  }
  const double n = static_cast<double>(gradient->stops().size());
  return QColor::fromRgbF(static_cast<float>(r / n), static_cast<float>(g / n),
                          static_cast<float>(b / n));
}

// Every pixel of an image, painted at the given opacity, as it shows over
// an opaque colour.
QImage imageOver(const QImage &image, double opacity, const QColor &ground) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QColor pixel = QColor::fromRgba(line[x]);
      line[x] = over(pixel, alphaOf(pixel, opacity), ground).rgb();
    }
  }
  return out.convertToFormat(QImage::Format_RGB32);
}

// Every pixel of an image as it shows through a colour of the given
// opacity; transparent pixels stay transparent.
QImage imageSeenThrough(const QImage &image, const QColor &veil, double alpha) {
  QImage out = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      const QColor seen = over(veil, alpha, QColor::fromRgb(line[x]));
      line[x] = qRgba(seen.red(), seen.green(), seen.blue(), qAlpha(line[x]));
    }
  }
  return out;
}

// Whether an image has pixels neither opaque nor wholly transparent.
bool hasPartialAlpha(const QImage &image) {
  if (!image.hasAlphaChannel())
    return false;
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < pixels.height(); ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width(); ++x)
      if (qAlpha(line[x]) != 0 && qAlpha(line[x]) != 255)
        return true;
  }
  return false;
}

// The colour beneath an area of the page among the opaque pieces painted so
// far: the last fill that covers all of it (and the index after it), or the
// given colour beneath the drawing.
std::pair<QColor, size_t> colourBeneath(const std::vector<Piece> &painted, const QPainterPath &area,
                                        const QColor &beneath) {
  const QRectF box = area.boundingRect();
  for (size_t i = painted.size(); i-- > 0;) {
    const Piece &piece = painted[i];
    if (piece.kind != Piece::Fill || !piece.bounds().contains(box))
      continue;
    if (piece.area().contains(area))
      return {colourOf(piece.brush), i + 1};
  }
  return {beneath, 0};
}

// The pieces made opaque, in painting order.
std::vector<Piece> opaquePieces(std::vector<Piece> pieces, const QColor &beneath) {
  std::vector<Piece> painted;
  painted.reserve(pieces.size());
  for (Piece &piece : pieces) {
    switch (piece.kind) {
    case Piece::Image:
      if (piece.opacity < Opaque || hasPartialAlpha(piece.image)) {
        QPainterPath area;
        area.addRect(piece.bounds());
        const QColor ground = colourBeneath(painted, area, beneath).first;
        piece.image = imageOver(piece.image, piece.opacity, ground);
        piece.opacity = 1;
      }
      painted.push_back(std::move(piece));
      break;
    case Piece::Stroke: {
      const double alpha = alphaOf(piece.pen.brush(), piece.opacity);
      if (alpha <= 0)
        break;
      if (alpha < Opaque) {
        // A line is thin: it takes the colour it shows over the fill it
        // crosses, without what lies beneath it.
        QPainterPath area;
        area.addRect(piece.bounds());
        const QColor ground = colourBeneath(painted, area, beneath).first;
        piece.pen.setBrush(changedBrush(piece.pen.brush(), [&](const QColor &c) {
          return over(c, alphaOf(c, piece.opacity), ground);
        }));
        piece.opacity = 1;
      }
      painted.push_back(std::move(piece));
      break;
    }
    case Piece::Fill: {
      const double alpha = alphaOf(piece.brush, piece.opacity);
      if (alpha <= 0)
        break;
      if (alpha >= Opaque) {
        painted.push_back(std::move(piece));
        break;
      }
      // Opaque in the colour it shows over the fill beneath it; what was
      // painted between that fill and it, seen through it, again over it.
      const QPainterPath area = piece.area();
      const auto beneathArea = colourBeneath(painted, area, beneath);
      const QColor ground = beneathArea.first;
      const size_t from = beneathArea.second;
      const QColor veil = colourOf(piece.brush);
      const double veilAlpha = alphaOf(veil, piece.opacity);
      const size_t before = painted.size();
      const double opacity = piece.opacity;
      piece.brush = changedBrush(
          piece.brush, [&](const QColor &c) { return over(c, alphaOf(c, opacity), ground); });
      piece.opacity = 1;
      const QRectF box = area.boundingRect();
      painted.push_back(std::move(piece));
      for (size_t i = from; i < before; ++i) {
        if (!painted[i].bounds().intersects(box))
          continue;
        Piece seen = painted[i];
        seen.clip = seen.clipped ? seen.clip.intersected(area) : area;
        seen.clipped = true;
        const auto through = [&](const QColor &c) { return over(veil, veilAlpha, c); };
        switch (seen.kind) {
        case Piece::Fill:
          seen.brush = changedBrush(seen.brush, through);
          break;
        case Piece::Stroke:
          seen.pen.setBrush(changedBrush(seen.pen.brush(), through));
          break;
        case Piece::Image:
          seen.image = imageSeenThrough(seen.image, veil, veilAlpha);
          break;
        }
        painted.push_back(std::move(seen));
      }
      break;
    }
    }
  }
  return painted;
}

void paintPiece(QPainter &painter, const Piece &piece) {
  painter.save();
  if (piece.clipped) {
    painter.setWorldTransform(QTransform());
    painter.setClipPath(piece.clip, Qt::IntersectClip);
  }
  painter.setWorldTransform(piece.transform);
  painter.setRenderHints(piece.hints);
  painter.setOpacity(piece.opacity);
  painter.setBrushOrigin(piece.brushOrigin);
  switch (piece.kind) {
  case Piece::Fill:
    painter.setPen(Qt::NoPen);
    painter.setBrush(piece.brush);
    painter.drawPath(piece.path);
    break;
  case Piece::Stroke:
    painter.setPen(piece.pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(piece.path);
    break;
  case Piece::Image: {
    const QImage part = piece.source.isNull() || piece.source == QRectF(piece.image.rect())
                            ? piece.image
                            : piece.image.copy(piece.source.toAlignedRect());
    drawImageWithoutSoftMask(painter, piece.rect, part);
    break;
  }
  }
  painter.restore();
}

} // namespace

void drawImageWithoutSoftMask(QPainter &painter, const QRectF &target, const QImage &image) {
  if (!image.hasAlphaChannel() || image.isNull()) {
    painter.drawImage(target, image);
    return;
  }
  // Its pixels at least half covered, row by row, in the bands a region
  // is made of.
  const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
  std::vector<QRect> runs;
  for (int y = 0; y < pixels.height(); ++y) {
    const auto *line = reinterpret_cast<const QRgb *>(pixels.constScanLine(y));
    for (int x = 0; x < pixels.width();) {
      if (qAlpha(line[x]) < 128) {
        ++x;
        continue;
      }
      const int from = x;
      while (x < pixels.width() && qAlpha(line[x]) >= 128)
        ++x;
      runs.emplace_back(from, y, x - from, 1);
    }
  }
  if (runs.empty())
    return;
  QRegion covered;
  covered.setRects(runs.data(), static_cast<int>(runs.size()));
  QImage onWhite(pixels.size(), QImage::Format_RGB32);
  onWhite.fill(Qt::white);
  QPainter(&onWhite).drawImage(0, 0, pixels);

  painter.save();
  painter.translate(target.topLeft());
  painter.scale(target.width() / pixels.width(), target.height() / pixels.height());
  painter.setClipRegion(covered, Qt::IntersectClip);
  painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels.size())), onWhite);
  painter.restore();
}

void renderOpaque(QSvgRenderer &drawing, QPainter &painter, const QRectF &target,
                  const QColor &beneath) {
  if (!painter.device()) {
    drawing.render(&painter, target);
    return;
  }
  RecordingDevice device(*painter.device());
  {
    QPainter recording(&device);
    recording.setRenderHints(painter.renderHints());
    recording.setWorldTransform(painter.worldTransform());
    recording.setFont(painter.font());
    drawing.render(&recording, target);
  }
  for (const Piece &piece : opaquePieces(std::move(device.recorder.pieces), beneath))
    paintPiece(painter, piece);
}

} // namespace abrevel
