// The spectra the application folder ships, checked against the data they
// are computed from (tools/wavelengths.h): one size and one wavelength axis for
// all five, each mercury line where its wavelength falls, the absorption
// lines exactly where the emission lines are, the permanganate band and the
// two thermal spectra. And the prisms' fans of colours, checked against the
// rays of tools/prism.h.
#include "tests/sheettest.h"
#include "tools/prism.h"
#include "tools/wavelengths.h"

#include <QFile>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>

using namespace abrevel::sheettest;

namespace {

QImage shipped(int item) {
  return QImage(appDir() + QStringLiteral("/pces14%1.bmp").arg(item, 2, 10, QLatin1Char('0')))
      .convertToFormat(QImage::Format_RGB32);
}

int brightest(QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}); }

// How close two colours are in hue: the cosine of the angle between them.
double sameHue(QRgb c, const spectra::Rgb &expected) {
  const double a[] = {double(qRed(c)), double(qGreen(c)), double(qBlue(c))};
  const double b[] = {expected.r, expected.g, expected.b};
  double dot = 0, na = 0, nb = 0;
  for (int i = 0; i < 3; ++i) {
    dot += a[i] * b[i];
    na += a[i] * a[i];
    nb += b[i] * b[i];
  }
  return dot / std::sqrt(na * nb);
}

int column(double nm) { return static_cast<int>(std::floor(spectra::xOf(nm))); }

} // namespace

TEST(Spectra, TheDataHoldTheMercuryLinesOfTheCourse) {
  for (const double nm : {404.7, 435.8, 546.1, 577.0, 579.1}) {
    const bool found = std::any_of(
        spectra::kMercury.begin(), spectra::kMercury.end(),
        [nm](const spectra::Line &l) { return std::abs(l.nm - nm) < 0.05 && l.weight == 1.0; });
    EXPECT_TRUE(found) << nm;
  }
}

TEST(Spectra, AllFiveShareOneSizeAndEveryRowIsTheSame) {
  for (int item = 3; item <= 7; ++item) {
    SCOPED_TRACE(item);
    const QImage image = shipped(item);
    ASSERT_EQ(image.size(), QSize(spectra::kWidth, spectra::kHeight));
    for (int y = 1; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(image.pixel(x, y), image.pixel(x, 0)) << x << "," << y;
  }
}

// Emission: bright lines of their own colour where their wavelengths fall,
// black everywhere else. Absorption: the continuous spectrum, darkened in
// exactly the columns the emission lines light.
TEST(Spectra, MercuryLinesLieWhereTheirWavelengthsFall) {
  const QImage emission = shipped(6);
  const QImage absorption = shipped(7);
  for (const spectra::Line &line : spectra::kMercury) {
    SCOPED_TRACE(line.nm);
    const int x = column(line.nm);
    const QRgb lit = emission.pixel(x, 0);
    EXPECT_GE(brightest(lit), line.weight == 1.0 ? 150 : 50);
    EXPECT_GT(sameHue(lit, spectra::colourOf(line.nm)), 0.97);
    const spectra::Pixel continuous = spectra::pixelOf(spectra::wavelengthOfColumn(x), 1.0);
    const int around = std::max({continuous.r, continuous.g, continuous.b});
    EXPECT_LE(brightest(absorption.pixel(x, 0)), (1 - 0.5 * line.weight) * around);
    if (line.weight == 1.0) {
      EXPECT_LE(brightest(absorption.pixel(x, 0)), 0.1 * around);
    }
  }
  std::set<int> lit, darkened;
  for (int x = 0; x < spectra::kWidth; ++x) {
    if (emission.pixel(x, 0) != qRgb(0, 0, 0))
      lit.insert(x);
    const spectra::Pixel c = spectra::pixelOf(spectra::wavelengthOfColumn(x), 1.0);
    const QRgb a = absorption.pixel(x, 0);
    if (std::abs(qRed(a) - c.r) > 1 || std::abs(qGreen(a) - c.g) > 1 ||
        std::abs(qBlue(a) - c.b) > 1)
      darkened.insert(x);
  }
  EXPECT_EQ(lit, darkened);
  // Every lit column lies within a line's width of a line.
  for (const int x : lit) {
    const bool nearLine = std::any_of(
        spectra::kMercury.begin(), spectra::kMercury.end(), [x](const spectra::Line &line) {
          return std::abs(x + 0.5 - spectra::xOf(line.nm)) < spectra::kLineWidth / 2 + 0.5;
        });
    EXPECT_TRUE(nearLine) << x;
  }
}

TEST(Spectra, PermanganateAbsorbsGreenAndYellowAndLetsVioletAndRedThrough) {
  const QImage bands = shipped(5);
  auto transmitted = [&](double nm) {
    const int x = column(nm);
    const spectra::Pixel c = spectra::pixelOf(spectra::wavelengthOfColumn(x), 1.0);
    return brightest(bands.pixel(x, 0)) / double(std::max({c.r, c.g, c.b}));
  };
  for (const double nm : {500.0, 525.0, 546.0, 560.0})
    EXPECT_LT(transmitted(nm), 0.15) << nm;
  for (const double nm : {420.0, 450.0, 620.0, 680.0})
    EXPECT_GT(transmitted(nm), 0.85) << nm;
}

TEST(Spectra, ACoolerBodyLightsOnlyTheRedEndAndAHotterOneTheWholeRange) {
  const QImage warm = shipped(3);
  const QImage hot = shipped(4);
  EXPECT_LE(brightest(warm.pixel(column(450), 0)), 5);
  EXPECT_LE(brightest(warm.pixel(column(500), 0)), 20);
  EXPECT_GE(brightest(warm.pixel(column(680), 0)), 150);
  for (double nm = 420; nm <= 700; nm += 10)
    EXPECT_GE(brightest(hot.pixel(column(nm), 0)), 150) << nm;
}

// The axis spans the visible range, 380 to 780 nm: the hotter body's
// spectrum has no black strip at either end, and the violet line of mercury
// stands clear of the left edge.
TEST(Spectra, TheAxisSpansTheVisibleRange) {
  const QImage hot = shipped(4);
  for (const int x : {0, 1, spectra::kWidth - 2, spectra::kWidth - 1})
    EXPECT_GT(brightest(hot.pixel(x, 0)), 40) << x;
  EXPECT_GE(column(404.656), 10);
}

namespace {

spectra::Prism prismOf(const QString &name) {
  QFile data(QStringLiteral(ABREVEL_SOURCE_DIR "/assets/src/") + name + QStringLiteral(".fan"));
  spectra::Prism prism;
  std::string error;
  EXPECT_TRUE(data.open(QIODevice::ReadOnly | QIODevice::Text)) << qPrintable(name);
  EXPECT_TRUE(spectra::readPrism(data.readAll().toStdString(), prism, error))
      << qPrintable(name) << ": " << error;
  return prism;
}

const char *const kPrismPictures[] = {"pces1302", "pces1401", "pces1402"};

} // namespace

// The glass: a crown glass whose index falls from violet to red, shown with
// its dispersion enlarged about the index of yellow light.
TEST(Prisms, TheGlassIsACrownWhoseIndexFallsFromVioletToRed) {
  EXPECT_NEAR(spectra::crownIndex(spectra::kYellow), 1.517, 0.001);
  EXPECT_DOUBLE_EQ(spectra::glassIndex(spectra::kYellow), spectra::crownIndex(spectra::kYellow));
  for (double nm = spectra::kFanShortest; nm < spectra::kFanLongest; nm += 10) {
    EXPECT_GT(spectra::crownIndex(nm), spectra::crownIndex(nm + 10)) << nm;
    EXPECT_GT(spectra::glassIndex(nm), spectra::glassIndex(nm + 10)) << nm;
  }
}

// A prism file the rays cannot follow is refused, with the reason.
TEST(Prisms, AFanFileTheRaysCannotFollowIsRefused) {
  const std::string prism = "prism 150 22 205 117.3 95 117.3\n";
  const std::string light = "light 46.9 118.7 122.5 69.6\n";
  struct Case {
    const char *what;
    std::string text, reason;
  };
  const Case cases[] = {
      {"no screen", prism + light, "needs a prism"},
      {"the light entering off the faces", prism + "light 46.9 118.7 150 80\nscreen 262 40 140\n",
       "does not enter"},
      {"a screen too short for the fan", prism + light + "screen 262 58 80\n",
       "lands off the screen"},
      {"an unknown line", prism + light + "screen 262 58 126\nlens 3\n", "cannot read"},
      {"a number missing", prism + "light 46.9 118.7 122.5\nscreen 262 58 126\n", "cannot read"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    spectra::Prism read;
    std::string error;
    EXPECT_FALSE(spectra::readPrism(c.text, read, error));
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  spectra::Prism read;
  std::string error;
  EXPECT_TRUE(
      spectra::readPrism("# a comment\n" + prism + light + "screen 262 58 126\n", read, error))
      << error;
}

// Each prism picture's rays, traced from its data file: the white beam
// splits at the first face, red turned least there and after the second
// face, so the fan opens at the entry point, is already wider than a
// line at the exit face and widens beyond it, red on top.
TEST(Prisms, DispersionStartsAtTheFirstFaceRedDeviatedLeast) {
  for (const char *name : kPrismPictures) {
    SCOPED_TRACE(name);
    const spectra::Prism prism = prismOf(QString::fromLatin1(name));
    std::optional<spectra::Ray> previous;
    for (double nm = spectra::kFanShortest; nm <= spectra::kFanLongest; nm += 5) {
      const std::optional<spectra::Ray> ray = spectra::trace(prism, nm);
      ASSERT_TRUE(ray) << nm;
      EXPECT_DOUBLE_EQ(ray->entry.x, prism.entry.x);
      EXPECT_DOUBLE_EQ(ray->entry.y, prism.entry.y);
      if (previous) {
        EXPECT_LT(spectra::turned(prism, *ray, true), spectra::turned(prism, *previous, true))
            << nm;
        EXPECT_LT(spectra::turned(prism, *ray, false), spectra::turned(prism, *previous, false))
            << nm;
        EXPECT_LT(ray->onScreen.y, previous->onScreen.y) << nm;
      }
      previous = ray;
    }
    const spectra::Ray violet = *spectra::trace(prism, 420);
    const spectra::Ray red = *spectra::trace(prism, 680);
    const double atExit = std::hypot(violet.exit.x - red.exit.x, violet.exit.y - red.exit.y);
    EXPECT_GT(atExit, 2.0);
    EXPECT_GT(violet.onScreen.y - red.onScreen.y, 4 * atExit);
  }
}

// The pictures show those rays: just inside the exit face and just beyond
// it, the pixel on the red ray is redder than the pixel on the blue ray,
// and that one bluer, at the pictures' size (where the fan is only a few
// pixels wide in the glass) and in their vector forms drawn twice as
// large.
TEST(Prisms, ThePicturesShowTheFanInsideAndOutsideTheGlass) {
  const char *const white[] = {"pces1302", "pces1401"};
  for (const char *name : white) {
    const spectra::Prism prism = prismOf(QString::fromLatin1(name));
    for (const int scale : {1, 2}) {
      SCOPED_TRACE(std::string(name) + (scale == 1 ? " picture" : " vector form"));
      const QImage image = scale == 1
                               ? QImage(appDir() + QLatin1Char('/') + QLatin1String(name) + ".bmp")
                               : vectorForm(QString::fromLatin1(name), scale);
      ASSERT_FALSE(image.isNull());
      auto pixel = [&](const spectra::Point &q) {
        return image.pixel(int(q.x * scale), int(q.y * scale));
      };
      for (const double along : {-4.0, 6.0}) {
        SCOPED_TRACE(along < 0 ? "inside the glass" : "beyond the exit face");
        auto on = [&](double nm) {
          const spectra::Ray r = *spectra::trace(prism, nm);
          const spectra::Point d = along < 0 ? r.inside : r.outside;
          return spectra::Point{r.exit.x + along * d.x, r.exit.y + along * d.y};
        };
        const QRgb red = pixel(on(680)), blue = pixel(on(450));
        EXPECT_GT(qRed(red) - qRed(blue), 80);
        EXPECT_GT(qBlue(blue) - qBlue(red), 80);
      }
    }
  }
}

// The laser of screen 1301 goes through the same prism as the white light
// beside it: its red spot on the screen is where the 650 nm ray of the
// white light's fan lands.
TEST(Prisms, TheLaserLandsWhereTheRedOfTheWhiteLightDoes) {
  const spectra::Prism prism = prismOf(QStringLiteral("pces1302"));
  const spectra::Ray red = *spectra::trace(prism, 650);
  const QImage laser(appDir() + QStringLiteral("/pces1301.bmp"));
  ASSERT_FALSE(laser.isNull());
  for (const spectra::Point &q : {red.exit, red.onScreen}) {
    const QRgb c = laser.pixel(int(q.x), int(q.y));
    EXPECT_GT(qRed(c), 200) << q.x << "," << q.y;
    EXPECT_LT(qGreen(c), 80) << q.x << "," << q.y;
  }
}

// The absorption spectroscope shows what the permanganate spectrum shows:
// where the spectrum is dark its fan is dark, and the colours the solution
// lets through (violet, blue, the yellow beyond 575 nm, red) are there as
// bright as in the emission fan. Read just before the screen, where the
// colours are widest apart, in the pictures and in their vector forms
// drawn twice as large, as on paper.
TEST(Spectra, TheAbsorptionFanShowsWhatThePermanganateSpectrumShows) {
  const spectra::Prism emissionPrism = prismOf(QStringLiteral("pces1401"));
  const spectra::Prism prism = prismOf(QStringLiteral("pces1402"));
  ASSERT_TRUE(prism.permanganate);
  ASSERT_FALSE(emissionPrism.permanganate);
  // Where a wavelength's ray passes, 3 pixels before the screen.
  auto near = [&](double nm) {
    const spectra::Ray r = *spectra::trace(prism, nm);
    const double back = 3 / r.outside.x;
    return spectra::Point{r.onScreen.x - back * r.outside.x, r.onScreen.y - back * r.outside.y};
  };
  for (const double nm : {440.0, 525.0, 595.0}) {
    const spectra::Ray a = *spectra::trace(prism, nm), b = *spectra::trace(emissionPrism, nm);
    EXPECT_NEAR(a.onScreen.y, b.onScreen.y, 0.01) << "the same rays in both, " << nm;
  }
  for (const int scale : {1, 2}) {
    SCOPED_TRACE(scale == 1 ? "pictures" : "vector forms at twice their size");
    const QImage emission = scale == 1 ? QImage(appDir() + QStringLiteral("/pces1401.bmp"))
                                       : vectorForm(QStringLiteral("pces1401"), scale);
    const QImage absorption = scale == 1 ? QImage(appDir() + QStringLiteral("/pces1402.bmp"))
                                         : vectorForm(QStringLiteral("pces1402"), scale);
    ASSERT_FALSE(emission.isNull());
    ASSERT_FALSE(absorption.isNull());
    auto at = [&](const QImage &image, double nm) {
      const spectra::Point q = near(nm);
      return image.pixel(int(q.x * scale), int(q.y * scale));
    };
    auto shown = [&](double nm) {
      return brightest(at(absorption, nm)) / double(brightest(at(emission, nm)));
    };
    for (const double nm : {510.0, 525.0, 545.0})
      EXPECT_LT(shown(nm), 0.2) << nm;
    for (const double nm : {440.0, 595.0, 650.0})
      EXPECT_GT(shown(nm), 0.7) << nm;
    // The yellow the solution lets through is yellow in the fan.
    const QRgb yellow = at(absorption, 585.0);
    EXPECT_GT(qRed(yellow), 180);
    EXPECT_GT(qGreen(yellow), 130);
    EXPECT_LT(qBlue(yellow), 80);
  }
}
