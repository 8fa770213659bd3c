// White light through a prism: the rays of each wavelength traced through
// both faces by the laws of Snell-Descartes, with the index of the glass
// of tools/wavelengths.h. tools/makepictures.cpp draws the fans of colours
// of the prism pictures (pces1302, pces1401, pces1402) from these rays, and
// the tests check the pictures against them.
//
// A picture's rays are given by its data file NAME.fan (read by readPrism):
//
//   prism X1 Y1 X2 Y2 X3 Y3   the prism's three corners, in the drawing's
//                             pixels
//   light X1 Y1 X2 Y2         the white beam: from (X1, Y1) to the point
//                             (X2, Y2) where it enters the prism, on a face
//   screen X TOP BOTTOM       the screen, the vertical line x = X: every ray
//                             must land on it between TOP and BOTTOM
//   through permanganate      the light has crossed the permanganate
//                             solution (without this line: white light)
//
// Lines starting with # are comments.
#pragma once

#include "tools/wavelengths.h"

#include <array>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>

namespace spectra {

struct Point {
  double x = 0, y = 0;
};

struct Prism {
  std::array<Point, 3> corners;
  Point from, entry;
  double screenX = 0, top = 0, bottom = 0;
  bool permanganate = false;
};

// One wavelength's way: into the glass at `entry`, out of it at `exit`,
// onto the screen at `onScreen`, with the directions (unit vectors) inside
// and after the prism and the face it leaves by.
struct Ray {
  Point entry, exit, onScreen;
  Point inside, outside;
  int exitFace = -1; // the face from corner i to corner i + 1
};

namespace prismdetail {

inline Point minus(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline double cross(Point a, Point b) { return a.x * b.y - a.y * b.x; }
inline double dot(Point a, Point b) { return a.x * b.x + a.y * b.y; }
inline Point unit(Point a) {
  const double l = std::hypot(a.x, a.y);
  return {a.x / l, a.y / l};
}

// The unit normal of face i pointing out of the glass.
inline Point outward(const Prism &p, int i) {
  const Point a = p.corners[i], b = p.corners[(i + 1) % 3], c = p.corners[(i + 2) % 3];
  Point n = unit({b.y - a.y, a.x - b.x});
  if (dot(n, minus(c, a)) > 0)
    n = {-n.x, -n.y};
  return n;
}

// Snell-Descartes: n1 sin i1 = n2 sin i2, the refracted ray in the plane of
// incidence. `normal` points back into the medium the light comes from.
inline std::optional<Point> refract(Point d, Point normal, double n1, double n2) {
  const double cosI = -dot(d, normal);
  const double r = n1 / n2;
  const double k = 1 - r * r * (1 - cosI * cosI);
  if (k < 0)
    return std::nullopt; // total reflection
  const double t = r * cosI - std::sqrt(k);
  return unit({r * d.x + t * normal.x, r * d.y + t * normal.y});
}

// How far along the ray (p, d) it meets face i, or nothing.
inline std::optional<double> meet(const Prism &prism, int i, Point p, Point d) {
  const Point a = prism.corners[i], e = minus(prism.corners[(i + 1) % 3], a);
  const double den = cross(d, e);
  if (std::abs(den) < 1e-12)
    return std::nullopt;
  const double t = cross(minus(a, p), e) / den;
  const double u = cross(minus(a, p), d) / den;
  if (t <= 1e-9 || u < -1e-9 || u > 1 + 1e-9)
    return std::nullopt;
  return t;
}

// The face a point lies on (within half a pixel), or -1.
inline int faceOf(const Prism &prism, Point q) {
  for (int i = 0; i < 3; ++i) {
    const Point a = prism.corners[i], b = prism.corners[(i + 1) % 3];
    const Point e = minus(b, a);
    const double l = std::hypot(e.x, e.y);
    const double along = dot(minus(q, a), e) / (l * l);
    if (std::abs(cross(e, minus(q, a))) / l < 0.5 && along >= 0 && along <= 1)
      return i;
  }
  return -1;
}

} // namespace prismdetail

// The ray of one wavelength, or nothing if it does not get through the
// prism (the entry point off the faces, total reflection, or parallel to
// the screen).
inline std::optional<Ray> trace(const Prism &prism, double nm) {
  using namespace prismdetail;
  const int in = faceOf(prism, prism.entry);
  if (in < 0)
    return std::nullopt;
  const double n = glassIndex(nm);
  const Point d = unit(minus(prism.entry, prism.from));
  const std::optional<Point> inside = refract(d, outward(prism, in), 1.0, n);
  if (!inside)
    return std::nullopt;
  Ray ray;
  ray.entry = prism.entry;
  ray.inside = *inside;
  for (int i = 0; i < 3; ++i) {
    if (i == in)
      continue;
    if (const std::optional<double> t = meet(prism, i, prism.entry, *inside)) {
      ray.exit = {prism.entry.x + *t * inside->x, prism.entry.y + *t * inside->y};
      ray.exitFace = i;
    }
  }
  if (ray.exitFace < 0)
    return std::nullopt;
  const Point back = outward(prism, ray.exitFace);
  const std::optional<Point> outside = refract(*inside, {-back.x, -back.y}, n, 1.0);
  if (!outside || std::abs(outside->x) < 1e-9)
    return std::nullopt;
  ray.outside = *outside;
  const double t = (prism.screenX - ray.exit.x) / outside->x;
  if (t <= 0)
    return std::nullopt;
  ray.onScreen = {prism.screenX, ray.exit.y + t * outside->y};
  return ray;
}

// The angle through which the ray has turned from the white beam, in
// degrees, after the first face (`afterFirst`) or after both: the
// deviation.
inline double turned(const Prism &prism, const Ray &ray, bool afterFirst) {
  using namespace prismdetail;
  const Point d = unit(minus(prism.entry, prism.from));
  const Point now = afterFirst ? ray.inside : ray.outside;
  return std::atan2(std::abs(cross(d, now)), dot(d, now)) * 180.0 / 3.14159265358979323846;
}

// Reads a NAME.fan file's text; on failure says why in `error`.
inline bool readPrism(const std::string &text, Prism &prism, std::string &error) {
  std::istringstream lines(text);
  std::string line;
  bool havePrism = false, haveLight = false, haveScreen = false;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream words(line);
    std::string key;
    if (!(words >> key) || key[0] == '#')
      continue;
    auto fail = [&] {
      error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
      return false;
    };
    auto numbers = [&](double *v, int count) {
      for (int i = 0; i < count; ++i)
        if (!(words >> v[i]))
          return false;
      std::string more;
      return !(words >> more);
    };
    double v[6];
    if (key == "prism" && numbers(v, 6)) {
      for (int i = 0; i < 3; ++i)
        prism.corners[i] = {v[2 * i], v[2 * i + 1]};
      havePrism = true;
    } else if (key == "light" && numbers(v, 4)) {
      prism.from = {v[0], v[1]};
      prism.entry = {v[2], v[3]};
      haveLight = true;
    } else if (key == "screen" && numbers(v, 3) && v[2] > v[1]) {
      prism.screenX = v[0];
      prism.top = v[1];
      prism.bottom = v[2];
      haveScreen = true;
    } else if (key == "through") {
      std::string what, more;
      if (!(words >> what) || what != "permanganate" || (words >> more))
        return fail();
      prism.permanganate = true;
    } else {
      return fail();
    }
  }
  if (!(havePrism && haveLight && haveScreen)) {
    error = "needs a prism, a light and a screen";
    return false;
  }
  if (prismdetail::faceOf(prism, prism.entry) < 0) {
    error = "the light does not enter the prism on a face";
    return false;
  }
  // Every wavelength of the fan gets through the same face and lands on
  // the screen, the longer ones higher.
  std::optional<Ray> previous;
  for (double nm = kFanShortest; nm <= kFanLongest; nm += 1) {
    const std::optional<Ray> ray = trace(prism, nm);
    if (!ray) {
      error = "the ray of " + std::to_string(int(nm)) + " nm does not get through the prism";
      return false;
    }
    if (ray->onScreen.y < prism.top || ray->onScreen.y > prism.bottom) {
      error = "the ray of " + std::to_string(int(nm)) +
              " nm lands off the screen, at y = " + std::to_string(ray->onScreen.y);
      return false;
    }
    if (previous && ray->exitFace != previous->exitFace) {
      error = "the rays leave the prism by two faces";
      return false;
    }
    previous = ray;
  }
  return true;
}

} // namespace spectra
