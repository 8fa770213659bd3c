// Chapter 18: the gaseous state.
//
// Screen 1801 shows a gas at the scale of its molecules; screen 1802 the
// four quantities that describe a gas at our scale, in a ruled table whose
// first column shows an upturned glass full of air; screen 1803 the
// pressure of a gas, p = F / S, and how a temperature is measured.
#include "sheets/physics/physics.h"

#include "content/texts.h"
#include "toolkit/colors.h"
#include "toolkit/devices.h"
#include "toolkit/screentext.h"

#include <algorithm>

namespace abrevel {

void CentredPictureScreen(Page &p, const QString &heading, const QString &file) {
  Canvas &cv = p.cv();
  const double s = p.scale;
  ScreenStart(p, heading);
  BlankLines(p, 1);
  std::int16_t y = 0;
  p.step([&] { y = I16(cv.CurrentY); });

  const PictureSize size = MeasurePicture(p, file);
  PaintImage1(p, (W(p) - size.width() * s) / 2, y);
  cv.CurrentY = y + size.height() * s;
  PictureCleanUp(p, false);

  BlankLines(p, 3);
  StoreLine(p);
}

void Screen1801(Page &p) {
  CentredPictureScreen(p, QStringLiteral("Description microscopique d'un gaz"),
                       QStringLiteral("pces1801.gif"));
}

namespace {

// An exponent or an index inside the table's 8-point text: in 6 points, so
// that it reads as a script beside its 8-point symbol, raised just above
// the letters' tops or lowered below their baseline; the position comes
// back to the line's top, just after the script.
void tableScript(Page &p, const QString &text, bool exponent) {
  Canvas &cv = p.cv();
  const double lineTop = cv.CurrentY, line = L(p);
  const double size = cv.Font.Size;
  {
    const MarkText marked(cv, exponent ? ExponentText : IndexText);
    cv.Font.Size = 6;
    cv.CurrentY = lineTop + (exponent ? -0.1 : 0.45) * line;
    cv.PrintRun(text);
  }
  cv.Font.Size = size;
  cv.CurrentY = lineTop;
}

} // namespace

void Screen1802(Page &p) {
  Canvas &cv = p.cv();
  const double s = p.scale;
  ScreenStart(p, QStringLiteral("Description macroscopique d'un gaz"));
  BlankLines(p, 1);
  std::int16_t y0 = 0;
  p.step([&] { y0 = I16(cv.CurrentY); });
  cv.Font.Size = 8;
  cv.Font.Bold = false;

  // Column edges from the widest text of each column, then the table
  // centred on the page.
  std::int16_t X0 = 0, X1 = 0, X2 = 0, X3 = 0, X4 = 0, X5 = 0;
  p.step([&] {
    X1 = I16(TW(p, QStringLiteral("WWil contient un gaz : l'airWW")));
    cv.Font.Bold = true;
    X2 = I16(X1 + TW(p, QStringLiteral("WSymboleW")));
    const double unitsHeader = TW(p, QStringLiteral("WExemples d'unitésW"));
    cv.Font.Bold = false;
    X3 = I16(X2 + TW(p, QStringLiteral("Wquantité de matièreW")));
    X4 = I16(X3 + std::max(unitsHeader, TW(p, QStringLiteral("Wpascal (Pa) (unité SI)W"))));
    X5 = I16(X4 + std::max(TW(p, QStringLiteral("Wmesure des dimensions + calculW")),
                           TW(p, QStringLiteral("Wmais se calcule avec n = VmW"))));
    const std::int16_t off = I16((W(p) - X5) / 2);
    X0 = off;
    X1 = I16(X1 + off);
    X2 = I16(X2 + off);
    X3 = I16(X3 + off);
    X4 = I16(X4 + off);
    X5 = I16(X5 + off);
  });
  cv.Font.Bold = false;

  // Rows three lines high: the header and four quantities.
  std::int16_t th = 0;
  p.step([&] { th = I16(L(p)); });
  const double bottom = y0 + 15.0 * th;

  // The card and its shadow; a reader reads the table row by row.
  cv.Line(X0 + 3 * s, y0 + 3 * s, X5 + 3 * s, bottom + 3 * s, QBColor(7), LineForm::FilledBox);
  WhiteBox(p, X0, y0, X5, bottom);
  if (cv.textLog)
    cv.textLog->addTable(
        {double(X0), double(X1), double(X2), double(X3), double(X4), double(X5)},
        {double(y0), y0 + 3.0 * th, y0 + 6.0 * th, y0 + 9.0 * th, y0 + 12.0 * th, bottom});

  cv.Font.Bold = true;
  const struct {
    double x1, x2;
    const char *label;
  } header[] = {{double(X1), double(X2), "Symbole"},
                {double(X2), double(X3), "Grandeur"},
                {double(X3), double(X4), "Exemples d'unités"},
                {double(X4), double(X5), "Mesure"}};
  for (const auto &cell : header) {
    cv.CurrentY = y0 + th;
    PrintCentredInBox(p, cell.x1, cell.x2, QString::fromUtf8(cell.label), End::Run);
  }
  cv.Font.Bold = false;

  // The quantities: symbols, name, units, how it is known; a cell of two
  // lines stands a half line above and below the row's middle line.
  const auto cell = [&](double x1, double x2, double top, const QString &text) {
    cv.CurrentY = top;
    PrintCentredInBox(p, x1, x2, text, End::Run);
  };
  const double row1 = y0 + 4 * th, row2 = y0 + 7 * th, row3 = y0 + 10 * th, row4 = y0 + 13 * th;
  // Volume: m³, L, ...
  cv.CurrentY = row1;
  PrintCentredInBox(p, X1, X2, QStringLiteral("*V*"), End::Run);
  cell(X2, X3, row1, QStringLiteral("volume"));
  p.step([&] {
    const double xm = (X3 + X4 - TW(p, QStringLiteral("m3, L, ..."))) / 2;
    cv.CurrentX = xm;
    cv.CurrentY = row1;
    cv.PrintRun(QStringLiteral("m"));
    tableScript(p, QStringLiteral("3"), true);
    cv.PrintRun(QStringLiteral(", L, ..."));
  });
  cell(X4, X5, row1, QStringLiteral("mesure des dimensions + calcul"));
  // Temperature: the Celsius temperature and the absolute temperature.
  cell(X1, X2, row2 - th / 2.0, QStringLiteral("*θ*"));
  cell(X1, X2, row2 + th / 2.0, QStringLiteral("*T*"));
  cell(X2, X3, row2, QStringLiteral("température"));
  cell(X3, X4, row2 - th / 2.0, QStringLiteral("degré Celsius (°C)"));
  cell(X3, X4, row2 + th / 2.0, QStringLiteral("kelvin (K)"));
  cell(X4, X5, row2, QStringLiteral("thermomètre"));
  // Pressure.
  cell(X1, X2, row3, QStringLiteral("*p*"));
  cell(X2, X3, row3, QStringLiteral("pression"));
  cell(X3, X4, row3, QStringLiteral("pascal (Pa) (unité SI)"));
  cell(X4, X5, row3, QStringLiteral("manomètre"));
  // Amount of substance: computed, n = V / Vm on the second line, its bar
  // level with the middle of its "=".
  cell(X1, X2, row4, QStringLiteral("*n*"));
  cell(X2, X3, row4, QStringLiteral("quantité de matière"));
  cell(X3, X4, row4, QStringLiteral("mole (mol)"));
  // The two lines stand a little above the row's middle, so that the
  // fraction's index keeps inside the row.
  cell(X4, X5, row4 - 0.8 * th, QStringLiteral("ne se mesure pas,"));
  const QString computed = QStringLiteral("mais se calcule avec n = Vm");
  p.step([&] {
    const double line = row4 + 0.2 * th;
    cv.CurrentY = line;
    PrintCentredInBox(p, X4, X5, QStringLiteral("mais se calcule avec *n* = "), End::Run, computed);
    const double xq = cv.CurrentX;
    const double width = TW(p, QStringLiteral("Vm"));
    const double bar = line + 0.5 * th;
    // The numerator's baseline a little above the bar, the denominator's
    // capital a little below it.
    cv.CurrentY = bar - TH(p, QStringLiteral("V")) + 1 * s;
    {
      const MarkText numerator(cv, NumeratorText);
      PrintCentredInBox(p, xq, xq + width, QStringLiteral("*V*"), End::Run, QStringLiteral("V"));
    }
    cv.CurrentX = xq;
    cv.CurrentY = bar - 1 * s;
    {
      const MarkText denominator(cv, DenominatorText);
      PrintItalic(p, QStringLiteral("V"));
      tableScript(p, QStringLiteral("m"), false);
    }
    cv.Line(xq, bar, xq + width, bar, QBColor(0));
  });

  // The caption under the picture in the first column.
  cv.CurrentY = y0 + 12.5 * th;
  PrintCentredInBox(p, X0, X1, QStringLiteral("Le verre n'est pas vide,"));
  PrintCentredInBox(p, X0, X1, QStringLiteral("il contient un gaz : l'air."));

  // Rules: blue under the header and between columns, gold between rows.
  cv.Line(X1, y0 + 3 * th, X5, y0 + 3 * th, QBColor(9));
  for (int k : {6, 9, 12})
    cv.Line(X1, y0 + k * th, X5, y0 + k * th, RowRule());
  for (std::int16_t x : {X1, X2, X3, X4})
    cv.Line(x, y0, x, bottom, QBColor(9));
  cv.Line(X0, y0, X5, bottom, QBColor(9), LineForm::Box);

  // The upturned glass, centred in the first column between the table's
  // top and its caption.
  const PictureSize glass = MeasurePicture(p, QStringLiteral("pces1802.gif"));
  PaintImage1(p, ((X0 + X1) - glass.width() * s) / 2,
              (y0 + y0 + 12.5 * th - glass.height() * s) / 2);
  PictureCleanUp(p, false);

  cv.CurrentY = bottom;
  cv.Font.Size = 10;
  BlankLines(p, 4);
  StoreLine(p);
}

void Screen1803(Page &p) {
  Canvas &cv = p.cv();
  ScreenStart(p, QStringLiteral("Pression d'un gaz"));
  BlankLines(p, 1);
  BodyFont(p);

  // The symbols at the right, half a line apart.
  const double half = W(p) / 2;
  cv.CurrentX = half;
  PrintRich(p, QStringLiteral("*p* : pression en pascal (Pa)"));
  cv.CurrentX = half;
  HalfLineGap(p);
  std::int16_t yF = 0;
  p.step([&] { yF = I16(cv.CurrentY); });
  PrintRich(p, QStringLiteral("*F* : force pressante en newton (N)"));
  cv.CurrentX = half;
  HalfLineGap(p);
  PrintRich(p, QStringLiteral("*S* : aire de la surface pressée (m^{2})"));

  // p = F / S in a pale green panel centred on the left quarter, level with
  // the force: a built fraction.
  const QString panel = QStringLiteral("WWp = FWW");
  std::int16_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  p.step([&] {
    x1 = I16(W(p) / 4 - TW(p, panel) / 2);
    x2 = I16(W(p) / 4 + TW(p, panel) / 2);
    y1 = I16(yF - L(p));
    y2 = I16(yF + 2 * L(p));
  });
  WhiteBox(p, x1, y1, x2, y2);
  cv.CurrentX = W(p) / 4 - TW(p, panel) / 2 + TW(p, QStringLiteral("WV"));
  cv.CurrentY = yF;
  PrintRich(p, QStringLiteral("*p* = "), End::Run);
  std::int16_t xf = 0;
  p.step([&] { xf = I16(cv.CurrentX); });
  // The bar level with the middle of the "=", F and S clear of it.
  PrintFraction(p, xf, yF + 0.51 * L(p), TW(p, QStringLiteral("W")), QStringLiteral("*F*"),
                QStringLiteral("*S*"));
  cv.CurrentY = yF + L(p) / 2;
  Highlight(p, x1, y1, x2, y2, RGB(220, 255, 220));

  // Temperature.
  BlankLines(p, 4);
  cv.CurrentX = M(p);
  PrintHeading(p, QStringLiteral("Température"));
  BlankLines(p, 1);
  BodyFont(p);
  PrintBullet(p, M(p), BodyLine(1803, QStringLiteral("equilibre")));
}

} // namespace abrevel
