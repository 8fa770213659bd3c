/*
 * Draws a framed table in two passes and sizes a picture column for it. FramedTableGround paints a
 * box offset by three scaled pixels, then a filled box over it, between the first and last row
 * positions. FramedTableRules then draws a rule at every row position, the outer verticals, and
 * the split vertical down to splitEnd. The ground is a filled box, so drawing it after the rules
 * would cover them.
 */
#include "toolkit/framedtable.h"

#include "toolkit/colors.h"
#include "toolkit/devices.h"

#include <algorithm>

namespace abrevel {

void FramedTableGround(Page &p, const FramedTable &table) {
  if (table.rows.empty())
    return;
  Canvas &cv = p.cv();
  const double s = p.scale;
  const double top = table.rows.front(), bottom = table.rows.back();
  // The offset box is drawn first so the table's own box covers all but a three-pixel strip along
  // its right and bottom edges; the 3 is multiplied by the page scale, so on paper it keeps its
  // screen size.
  cv.Line(table.left + 3 * s, top + 3 * s, table.right + 3 * s, bottom + 3 * s, QBColor(7),
          LineForm::FilledBox);
  cv.Line(table.left, top, table.right, bottom, QBColor(15), LineForm::FilledBox);
}

void FramedTableRules(Page &p, const FramedTable &table) {
  if (table.rows.empty())
    return;
  Canvas &cv = p.cv();
  // Read row by row, a cell's picture with its words.
  if (cv.textLog)
    cv.textLog->addTable({table.left, table.split, table.right}, table.rows);
  const double top = table.rows.front(), bottom = table.rows.back();
  // The rows hold the y of every horizontal rule, top and bottom included, so front() and back()
  // also bound the verticals.
  for (const double y : table.rows)
    cv.Line(table.left, y, table.right, y, QBColor(9));
  cv.Line(table.left, top, table.left, bottom, QBColor(9));
  cv.Line(table.split, top, table.split, table.splitEnd, QBColor(9));
  cv.Line(table.right, top, table.right, bottom, QBColor(9));
}

// The width is the larger of the label's width and the picture's width plus 10, scaled: a picture
// 40 wide at scale 2 needs (40 + 10) × 2 = 100, unless the label is wider.
double PictureColumnWidth(Page &p, const QString &label, double pictureWidth) {
  return std::max(TW(p, label), (pictureWidth + 10) * p.scale);
}

} // namespace abrevel
