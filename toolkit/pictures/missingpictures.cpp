/*
 * Maps each shipped picture's file name to its width and height, and PictureSlot looks up the size
 * of any path by its file name alone, whatever its case.
 */
#include "toolkit/pictures/missingpictures.h"

#include <QFileInfo>

#include <array>

namespace abrevel {

namespace {

// One row of the table: a bare file name, never a path, and the size PictureSlot returns for it.
struct Slot {
  // Compared with QLatin1String, so it stays plain ASCII.
  const char *file;
  int width, height;
};

// The shipped pictures' sizes. A picture redrawn at another size changes
// its row here too (the course tests compare this table with the folder).
constexpr std::array kSlots{
    Slot{"pces1001.gif", 680, 274}, Slot{"pces101.bmp", 240, 170},  Slot{"pces102.bmp", 240, 170},
    Slot{"pces103a.bmp", 80, 80},   Slot{"pces103b.bmp", 80, 80},   Slot{"pces103c.bmp", 80, 80},
    Slot{"pces103d.bmp", 80, 80},   Slot{"pces104a.bmp", 110, 100}, Slot{"pces104b.bmp", 110, 100},
    Slot{"pces1101.bmp", 160, 120}, Slot{"pces1102.bmp", 300, 100}, Slot{"pces1103.bmp", 48, 48},
    Slot{"pces1201.bmp", 230, 180}, Slot{"pces1202.bmp", 230, 180}, Slot{"pces1203.bmp", 230, 140},
    Slot{"pces1204.bmp", 186, 50},  Slot{"pces1301.bmp", 300, 160}, Slot{"pces1302.bmp", 300, 160},
    Slot{"pces1303.bmp", 280, 230}, Slot{"pces1401.bmp", 340, 100}, Slot{"pces1402.bmp", 340, 100},
    Slot{"pces1403.bmp", 200, 30},  Slot{"pces1404.bmp", 200, 30},  Slot{"pces1405.bmp", 200, 30},
    Slot{"pces1406.bmp", 200, 30},  Slot{"pces1407.bmp", 200, 30},  Slot{"pces1501.jpg", 200, 150},
    Slot{"pces1502.jpg", 180, 110}, Slot{"pces1503.jpg", 180, 110}, Slot{"pces1504.jpg", 180, 110},
    Slot{"pces1601.jpg", 300, 120}, Slot{"pces1602.gif", 240, 140}, Slot{"pces1603.gif", 230, 190},
    Slot{"pces1701.bmp", 236, 150}, Slot{"pces1702.bmp", 84, 56},   Slot{"pces1703.bmp", 84, 56},
    Slot{"pces1704.bmp", 84, 34},   Slot{"pces1705.bmp", 28, 46},   Slot{"pces1706.bmp", 72, 34},
    Slot{"pces1801.gif", 500, 300}, Slot{"pces1802.gif", 140, 130}, Slot{"pces1901.gif", 600, 270},
    Slot{"pces201.bmp", 170, 150},  Slot{"pces202.bmp", 170, 150},  Slot{"pces203.bmp", 170, 150},
    Slot{"pces204.bmp", 170, 150},  Slot{"pces205.bmp", 170, 150},  Slot{"pces206.bmp", 170, 150},
    Slot{"pces301.bmp", 150, 130},  Slot{"pces302.bmp", 150, 130},  Slot{"pces303.bmp", 150, 130},
    Slot{"pces304.bmp", 150, 130},  Slot{"pces401.gif", 100, 46},   Slot{"pces402.gif", 60, 50},
    Slot{"pces403.gif", 64, 44},    Slot{"pces501.gif", 120, 100},  Slot{"pces502.gif", 160, 140},
    Slot{"pces503.gif", 560, 210},  Slot{"pces504.gif", 220, 150},  Slot{"pces505.gif", 220, 150},
    Slot{"pces601.gif", 130, 142},  Slot{"pces602.gif", 490, 222},  Slot{"pces801.gif", 520, 250},
    Slot{"pces802.gif", 320, 300},  Slot{"pces803.gif", 320, 300},  Slot{"pces901.gif", 600, 240},
    Slot{"macro.gif", 36, 36},      Slot{"micro.gif", 36, 36},
};

} // namespace

// The size listed for the file, found by comparing names only, or an invalid size when none
// matches.
QSize PictureSlot(const QString &file) {
  // The folder is dropped, so "images/PCES101.BMP" and "pces101.bmp" both give 240 by 170.
  const QString name = QFileInfo(file).fileName();
  // A plain scan in table order, where the first row whose name matches returns; a name listed
  // twice would never reach its later row.
  for (const Slot &slot : kSlots)
    if (name.compare(QLatin1String(slot.file), Qt::CaseInsensitive) == 0)
      return QSize(slot.width, slot.height);
  // A default QSize, whose isValid() is false, tells the caller that the picture is not one of the
  // shipped ones.
  return QSize();
}

} // namespace abrevel
