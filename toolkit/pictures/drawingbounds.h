// The bounds a drawing must keep to be painted.
//
// A drawing beside a picture is a file of the application folder, which a
// teacher may have replaced by anything: before it reaches the SVG
// renderer, it is read once, within these bounds, and a drawing beyond
// them is treated like a malformed one: the picture's file is painted
// instead.
//
// - Its size: at most MaxDrawingBytes (1 MiB).
// - Its nesting: at most MaxDrawingDepth (32) elements inside one another.
// - Its elements: at most MaxDrawingElements (50 000), each <use> counting
//   the elements it repeats.
// - Its numbers: every number of its attributes and style sheets finite,
//   within MaxDrawingNumber (1 000 000) and within DrawingReach (1 000)
//   times the short side of its view box; the view box's sides between
//   MinViewBoxSide (0.01) and MaxDrawingNumber.
// - Its transforms: the transforms of an element and its groups, and of a
//   <use> and what it repeats, together enlarge at most MaxDrawingScale (10)
//   times and move at most the reach above; no transform in a style.
// With these, every point of a drawing lands within a few hundred million
// device pixels of its picture's rectangle, on any page, and every font size
// fits an int.
// - Its references: an <image> names a GIF, BMP, JPEG or PNG file of the
//   drawing's own folder by its plain name (never a path, a URL, data, nor
//   a drawing, so never the drawing itself nor a loop); a <use> repeats an
//   element of the drawing ("#id"), which may hold <use> elements in turn,
//   never in a loop nor more than MaxReferenceChain (8) deep; any other
//   reference ("#id", a gradient's) names an element that holds no
//   reference of its own; style sheets hold at most MaxStyleRules rules.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace abrevel {

inline constexpr qint64 MaxDrawingBytes = 1024 * 1024;
inline constexpr int MaxDrawingDepth = 32;
inline constexpr int MaxDrawingElements = 50000;
inline constexpr double MaxDrawingNumber = 1e6;
inline constexpr double DrawingReach = 1000;
inline constexpr double MinViewBoxSide = 0.01;
inline constexpr double MaxDrawingScale = 10;
inline constexpr int MaxStyleRules = 200;
inline constexpr int MaxReferenceChain = 8;

// The drawing's text checked against the bounds, its <image> names made
// absolute so that the renderer reads the files that were checked; or
// nothing, with the reason in French in *reason.
std::optional<QByteArray> checkDrawing(const QByteArray &svg, const QString &folder,
                                       QString *reason);

// The drawing file's bytes, up to one byte beyond the bound on its size
// (so that checkDrawing tells a file beyond it); nothing, with the reason
// in *reason, when it cannot be read.
std::optional<QByteArray> readDrawingFile(const QString &drawing, QString *reason);

// The drawing file read within the bounds and checked (above); nothing
// when it cannot be read or is beyond the bounds, with the reason in
// *reason.
std::optional<QByteArray> readDrawing(const QString &drawing, QString *reason);

// Where a drawing beyond the bounds is reported: the command-line modes say
// it in one line on standard error, once per drawing; the window says
// nothing. Empty by default.
using DrawingComplaint = void (*)(const QString &drawing, const QString &reason);
void setDrawingComplaint(DrawingComplaint complaint);
void complainAboutDrawing(const QString &drawing, const QString &reason);

} // namespace abrevel
