// The viewer window driven as the user and the parent application drive it:
// start-up and shutdown through TEMPO.SPC, page turns by arrow releases and
// keys (synthetic Qt events), chapter changes written while it is open.
// Nothing here depends on what a page drawer draws.
#include "shell/accessibility.h"
#include "shell/commandline.h"
#include "shell/handoff.h"
#include "shell/screentable.h"
#include "shell/titleband.h"
#include "shell/viewerwindow.h"
#include "toolkit/rastercanvas.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>

using namespace abrevel;

namespace {

// What the user sees of the navigation: the screen code and the arrows.
struct Navigation {
  int screen;
  bool previous;
  bool next;
  bool operator==(const Navigation &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Navigation &n) {
  return out << "screen " << n.screen << (n.previous ? " <" : " -") << (n.next ? " >" : " -");
}

Navigation navigation(const ViewerWindow &w) {
  return {w.page().screen, !w.fhaut->isHidden(), !w.fbas->isHidden()};
}

class ViewerTest : public ::testing::Test {
protected:
  QTemporaryDir dir;
  int ends = 0;

  QString tempo() const { return handoffPath(dir.path() + QLatin1Char('/')); }
  // The parent writes the chapter, creating its file when there is none.
  void parentWrites(const QByteArray &chapter) {
    QFile file(tempo());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.close();
    ASSERT_TRUE(writeRecord(tempo(), ChapterRecord, chapter));
  }
  QByteArray recordText(int n) const { return readRecord(tempo(), n); }

  // A viewer on the hand-off file of the test's folder, not yet loaded.
  std::unique_ptr<ViewerWindow> viewer(const QByteArray &chapter) {
    parentWrites(chapter);
    auto w = std::make_unique<ViewerWindow>(dir.path(), handoffChapters(dir.path()),
                                            ViewerWindow::Options{false, false});
    w->endProgram = [this] { ++ends; };
    return w;
  }

  // A viewer loaded, shown and painted once, as after start-up.
  std::unique_ptr<ViewerWindow> running(const QByteArray &chapter) {
    auto w = viewer(chapter);
    EXPECT_TRUE(w->Form_Load());
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->repaint();
    return w;
  }
};

} // namespace

TEST_F(ViewerTest, NoChapterEndsAtOnceWithoutAWindow) {
  for (const QByteArray &chapter : {QByteArray(""), QByteArray("0"), QByteArray("abc"),
                                    QByteArray("0.4"), QByteArray("99999")}) {
    ends = 0;
    auto w = viewer(chapter);
    EXPECT_FALSE(w->Form_Load()) << chapter.constData();
    EXPECT_TRUE(w->ended());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(w->isVisible());
    // The parent learns that no viewer runs; its chapter text stays.
    EXPECT_EQ(recordText(RunningFlagRecord), QByteArray("NON"));
    EXPECT_EQ(recordText(ChapterRecord), chapter);
    // A close after the end neither unloads nor writes.
    ASSERT_TRUE(writeRecord(tempo(), RunningFlagRecord, "PARENT"));
    w->close();
    EXPECT_EQ(recordText(RunningFlagRecord), QByteArray("PARENT"));
    EXPECT_EQ(recordText(ChapterRecord), chapter);
  }
}

TEST_F(ViewerTest, NoFileAtStartUpEndsWithoutCreatingIt) {
  auto w = std::make_unique<ViewerWindow>(dir.path(), handoffChapters(dir.path()),
                                          ViewerWindow::Options{false, false});
  w->endProgram = [this] { ++ends; };
  EXPECT_FALSE(w->Form_Load());
  EXPECT_EQ(ends, 1);
  w->close();
  EXPECT_FALSE(QFile::exists(tempo()));
}

TEST_F(ViewerTest, LoadOpensTheChaptersFirstScreen) {
  auto w = viewer(" 12");
  ASSERT_TRUE(w->Form_Load());
  EXPECT_EQ(w->page().chapter, 12);
  EXPECT_EQ(w->page().screen, 1201);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Abrevel"));
  EXPECT_EQ(w->page().AppFolder, dir.path() + QLatin1Char('/'));
  EXPECT_EQ(recordText(RunningFlagRecord), QByteArray("OUI"));
  // The arrow frame at the bottom centre of the client area.
  EXPECT_EQ(w->Frame1->geometry(), QRect((w->width() - 113) / 2, w->height() - 35, 113, 33));
  // Shown, it follows the page when the window is resized: twice the size,
  // twice the page.
  w->show();
  w->resize(ReferenceClientSize * 2);
  EXPECT_EQ(w->Frame1->geometry(), QRect(2 * 335, 2 * 526, 2 * 113, 2 * 33));
}

TEST(LoadGeometry, CentredFrameOnWideScreensMaximizedOtherwiseAlwaysOnTheScreen) {
  const struct {
    QRect screen, available;
    bool maximized;
    QRect frame;
  } cases[] = {
      {QRect(0, 0, 1024, 768), {}, false, QRect(112, 84, 800, 600)},
      {QRect(0, 0, 1920, 1080), {}, false, QRect(560, 240, 800, 600)},
      {QRect(0, 0, 851, 640), {}, false, QRect(25, 20, 800, 600)},
      {QRect(1920, 0, 1280, 1024), {}, false, QRect(2160, 212, 800, 600)},
      // A panel at the top: the centred frame clears it.
      {QRect(0, 0, 1920, 1080), QRect(0, 32, 1920, 1048), false, QRect(560, 240, 800, 600)},
      {QRect(0, 0, 1024, 620), QRect(0, 0, 1024, 600), false, QRect(112, 0, 800, 600)},
      // Lower than the frame: smaller, in the same proportions.
      {QRect(0, 0, 1280, 500), {}, false, QRect(307, 0, 666, 500)},
      // A netbook with its panel at the bottom.
      {QRect(0, 0, 1024, 600), QRect(0, 0, 1024, 570), false, QRect(132, 0, 760, 570)},
      // 1920 × 1080 at a device pixel ratio of 2, with a panel at the top.
      {QRect(0, 0, 960, 540), QRect(0, 20, 960, 520), false, QRect(133, 20, 693, 520)},
      {QRect(0, 0, 850, 1000), {}, true, QRect(0, 0, 850, 1000)},
      {QRect(0, 0, 800, 600), {}, true, QRect(0, 0, 800, 600)},
      {QRect(0, 0, 800, 480), QRect(0, 0, 800, 450), true, QRect(0, 0, 800, 450)},
  };
  for (const auto &c : cases) {
    const LoadGeometry g = loadGeometry(c.screen, c.available);
    EXPECT_EQ(g.maximized, c.maximized) << c.screen.width() << "x" << c.screen.height();
    EXPECT_EQ(g.frame, c.frame) << c.screen.width() << "x" << c.screen.height();
    EXPECT_TRUE((c.available.isValid() ? c.available : c.screen).contains(g.frame));
  }
}

TEST_F(ViewerTest, ClosingWritesNotRunningAndNoChapter) {
  const struct {
    const char *how;
    void (*close)(ViewerWindow &);
  } cases[] = {
      {"close button", [](ViewerWindow &w) { QTest::mouseClick(w.Image2, Qt::LeftButton); }},
      {"window manager", [](ViewerWindow &w) { w.windowHandle()->close(); }},
  };
  for (const auto &c : cases) {
    ends = 0;
    auto w = running("4");
    c.close(*w);
    EXPECT_TRUE(w->unloaded()) << c.how;
    EXPECT_EQ(ends, 1) << c.how;
    EXPECT_FALSE(w->isVisible()) << c.how;
    EXPECT_EQ(recordText(RunningFlagRecord), QByteArray("NON")) << c.how;
    EXPECT_EQ(recordText(ChapterRecord), QByteArray(" 0")) << c.how;
    // A second close does not unload again.
    parentWrites("4");
    w->close();
    EXPECT_EQ(ends, 1) << c.how;
    EXPECT_EQ(recordText(ChapterRecord), QByteArray("4")) << c.how;
  }
}

TEST_F(ViewerTest, ArrowKeysTurnPagesWithinTheChapter) {
  auto w = running("1");
  EXPECT_EQ(navigation(*w), (Navigation{101, false, true}));
  // The keys reach the window whichever control they are sent to.
  const struct {
    QWidget *to;
    Qt::Key key;
    Navigation after;
  } steps[] = {
      {w.get(), Qt::Key_Left, {101, false, true}},    {w->tito, Qt::Key_Right, {102, true, false}},
      {w->Frame1, Qt::Key_Right, {102, true, false}}, {w->Image2, Qt::Key_Up, {102, true, false}},
      {w.get(), Qt::Key_Down, {102, true, false}},    {w->fhaut, Qt::Key_Left, {101, false, true}},
      {w.get(), Qt::Key_Space, {101, false, true}},
  };
  for (const auto &s : steps) {
    QTest::keyClick(s.to, s.key);
    EXPECT_EQ(navigation(*w), s.after) << s.key;
  }
  EXPECT_EQ(ends, 0);
}

TEST_F(ViewerTest, ArrowTurnsThePageOnlyWhenReleasedOnIt) {
  // Release points in pixels relative to the next arrow, pressed at its centre.
  const struct {
    QPoint release;
    bool turns;
  } releases[] = {
      {{16, 16}, true},  {{0, 0}, true},    {{32, 32}, true},  {{32, 0}, true},
      {{33, 16}, false}, {{16, 33}, false}, {{-1, 16}, false}, {{16, -1}, false},
  };
  for (const auto &r : releases) {
    auto w = running("2");
    QTest::mousePress(w->fbas, Qt::LeftButton, {}, QPoint(16, 16));
    QTest::mouseRelease(w->fbas, Qt::LeftButton, {}, r.release);
    const Navigation expected =
        r.turns ? Navigation{202, true, true} : Navigation{201, false, true};
    EXPECT_EQ(navigation(*w), expected) << r.release.x() << "," << r.release.y();
  }
  // The same test in twips, to the twip: the edge is 32 × 15.
  const struct {
    double x, y;
    bool turns;
  } twips[] = {
      {480, 240, true}, {481, 240, false},  {240, 480, true},   {240, 481, false},
      {0, 0, true},     {-0.5, 240, false}, {240, -0.5, false}, {480, 480, true},
  };
  for (const auto &t : twips) {
    auto w = running("2");
    w->fbas_MouseUp(Qt::LeftButton, {}, t.x, t.y);
    EXPECT_EQ(w->page().screen, t.turns ? 202 : 201) << t.x << "," << t.y;
    if (!t.turns)
      continue;
    // And back with the previous arrow, same rule.
    w->fhaut_MouseUp(Qt::LeftButton, {}, t.x, t.y);
    EXPECT_EQ(navigation(*w), (Navigation{201, false, true})) << t.x << "," << t.y;
  }
}

TEST_F(ViewerTest, HiddenArrowDoesNothing) {
  auto w = running("2");
  w->fhaut_MouseUp(Qt::LeftButton, {}, 10, 10);
  EXPECT_EQ(navigation(*w), (Navigation{201, false, true}));
  QTest::keyClick(w.get(), Qt::Key_Right);
  QTest::keyClick(w.get(), Qt::Key_Right);
  EXPECT_EQ(navigation(*w), (Navigation{203, true, false}));
  w->fbas_MouseUp(Qt::LeftButton, {}, 10, 10);
  EXPECT_EQ(navigation(*w), (Navigation{203, true, false}));
}

TEST_F(ViewerTest, ChapterThatIsNotWholeRestartsItsFirstScreenAtEveryRepaint) {
  auto w = running("5.4");
  EXPECT_EQ(w->page().chapter, 5);
  EXPECT_EQ(navigation(*w), (Navigation{501, false, true}));
  QTest::keyClick(w.get(), Qt::Key_Right);
  EXPECT_EQ(navigation(*w), (Navigation{501, false, true}));
  QTest::mouseClick(w->fbas, Qt::LeftButton, {}, QPoint(16, 16));
  EXPECT_EQ(navigation(*w), (Navigation{501, false, true}));
  EXPECT_EQ(ends, 0);
}

TEST_F(ViewerTest, ChapterWithoutScreensShowsAnEmptyPageAndTheDefaultTitle) {
  auto w = running("1");
  QTest::keyClick(w.get(), Qt::Key_Right);
  ASSERT_EQ(navigation(*w), (Navigation{102, true, false}));

  parentWrites("20");
  w->repaint();
  EXPECT_EQ(w->page().chapter, 20);
  // No table row: nothing drawn and the arrows as they were.
  EXPECT_EQ(navigation(*w), (Navigation{2001, true, false}));
  // The page between the band and the arrows' frame is blank.
  const QImage page = w->surface().image();
  for (int y = TitleBandHeight; y < w->Frame1->y(); ++y)
    for (int x = 0; x < page.width(); ++x)
      ASSERT_EQ(page.pixel(x, y), windowBackColor().rgb()) << x << "," << y;

  // The band, left of its buttons, shows the default title.
  const QImage band = w->grab(w->tito->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
  RasterCanvas expected(QSize(TitleBandWidth, TitleBandHeight));
  tito_Paint(expected, 20);
  const QRect title(0, 0, 690, TitleBandHeight);
  EXPECT_EQ(band.copy(title), expected.image().copy(title));
}

TEST_F(ViewerTest, ChapterWrittenDuringTheSessionTakesOverAtTheNextRepaint) {
  auto w = running("5");
  QTest::keyClick(w.get(), Qt::Key_Right);
  ASSERT_EQ(navigation(*w), (Navigation{502, true, true}));

  parentWrites("9");
  // Nothing happens until a repaint: the next page turn runs one.
  EXPECT_EQ(w->page().chapter, 5);
  QTest::mouseClick(w->fbas, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(w->page().chapter, 9);
  EXPECT_EQ(navigation(*w), (Navigation{901, false, true}));

  // A plain repaint notices a change too.
  parentWrites(" 12");
  w->repaint();
  EXPECT_EQ(navigation(*w), (Navigation{1201, false, true}));
  EXPECT_EQ(ends, 0);
}

TEST_F(ViewerTest, ChapterZeroAtRepaintEndsWithoutUnloadingAndSaysNotRunning) {
  auto w = running("3");
  parentWrites("0");
  QTest::keyClick(w.get(), Qt::Key_Right);
  EXPECT_TRUE(w->ended());
  EXPECT_FALSE(w->unloaded());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(recordText(RunningFlagRecord), QByteArray("NON"));
  EXPECT_EQ(recordText(ChapterRecord), QByteArray("0"));
  ASSERT_TRUE(writeRecord(tempo(), RunningFlagRecord, "PARENT"));
  w->close();
  EXPECT_FALSE(w->unloaded());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(recordText(RunningFlagRecord), QByteArray("PARENT"));
  EXPECT_EQ(recordText(ChapterRecord), QByteArray("0"));
}

TEST_F(ViewerTest, ChapterBeyondSixteenBitsKeepsTheChapter) {
  auto w = running("7");
  QTest::keyClick(w.get(), Qt::Key_Right);
  ASSERT_EQ(w->page().screen, 702);
  parentWrites("40000");
  w->repaint();
  // The value differs from the chapter on display but cannot become one:
  // the chapter stays and, as for any other change, its first screen shows.
  EXPECT_EQ(w->page().chapter, 7);
  EXPECT_EQ(navigation(*w), (Navigation{701, false, true}));
  EXPECT_EQ(ends, 0);
}

TEST(ViewerControls, DesignLayoutTooltipsAndPointer) {
  ViewerWindow w(QStringLiteral(ABREVEL_APP_DIR), fixedChapter(1),
                 ViewerWindow::Options{false, false});
  const struct {
    QWidget *control;
    QWidget *parent;
    QRect geometry;
    const char *toolTip;
  } controls[] = {
      {w.Frame1, &w, QRect(264, 152, 113, 33), ""},
      {w.fbas, w.Frame1, QRect(80, 0, 32, 32), "suivant"},
      {w.fhaut, w.Frame1, QRect(0, 0, 32, 32), "précédent"},
      {w.tito, &w, QRect(0, 0, 779, 41), ""},
      {w.Image3, w.tito, QRect(704, 0, 32, 32), "Imprimer l'abrevel"},
      {w.Image2, w.tito, QRect(744, 4, 32, 32), "Fermer l'abrevel"},
  };
  for (const auto &c : controls) {
    EXPECT_EQ(c.control->parentWidget(), c.parent) << c.toolTip;
    EXPECT_EQ(c.control->geometry(), c.geometry) << c.toolTip;
    EXPECT_EQ(c.control->toolTip(), QString::fromUtf8(c.toolTip));
  }
  for (QWidget *button : {static_cast<QWidget *>(w.fbas), static_cast<QWidget *>(w.fhaut),
                          static_cast<QWidget *>(w.Image3), static_cast<QWidget *>(w.Image2)}) {
    if (QFile::exists(QStringLiteral(ABREVEL_APP_DIR "/main.gif"))) {
      EXPECT_EQ(button->cursor().hotSpot(), QPoint(12, 1));
    } else {
      EXPECT_EQ(button->cursor().shape(), Qt::PointingHandCursor);
    }
  }
  EXPECT_EQ(w.palette().color(QPalette::Window), QColor(255, 253, 227));
  EXPECT_EQ(w.tito->palette().color(QPalette::Window), QColor(0, 128, 128));
}

TEST(ViewerSound, MissingSoundOrNoDeviceLeavesTheViewerSilentAndResponsive) {
  QTemporaryDir empty;
  for (const QString &folder : {QStringLiteral(ABREVEL_APP_DIR), empty.path()}) {
    ViewerWindow w(folder, fixedChapter(2), ViewerWindow::Options{false, true});
    int ends = 0;
    w.endProgram = [&] { ++ends; };
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(w.Form_Load());
    w.Form_Paint();
    for (int i = 0; i < 3; ++i)
      w.fbas_MouseUp(Qt::LeftButton, {}, 16, 16);
    w.fhaut_MouseUp(Qt::LeftButton, {}, 16, 16);
    EXPECT_EQ(w.page().screen, 202);
    w.Form_Unload();
    EXPECT_FALSE(w.MMControl1.isOpen());
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(ends, 1);
  }
}

// The player lives in a module beside the program, so that the headless
// modes never load the multimedia libraries: it must be there and whole.
TEST(ViewerSound, PlayerModuleSitsBesideTheProgramWithItsThreeEntries) {
  QLibrary module(QStringLiteral(ABREVEL_APP_DIR "/abrevel_sound"));
  ASSERT_TRUE(module.load()) << module.errorString().toStdString();
  for (const char *entry : {"abrevelClickOpen", "abrevelClickPlay", "abrevelClickClose"})
    EXPECT_NE(module.resolve(entry), nullptr) << entry;
  // Without a file there is nothing to play.
  using OpenFn = void *(*)(const QString &);
  const auto open = reinterpret_cast<OpenFn>(module.resolve("abrevelClickOpen"));
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open(QStringLiteral("/nonexistent/clac.wav")), nullptr);
}

// The headless renderer composes the window's picture without a widget: it
// must be the picture the window itself shows, pixel for pixel, for every
// screen: the band and its buttons, the arrows' frame and the arrows that
// show. The buttons come from the application folder's pictures, from
// their drawn substitutes when the pictures are missing, and from pictures
// of other sizes, which a picture control shows at its left, centred
// vertically and cut to its square.
TEST(WindowPicture, HeadlessRenderIsWhatTheWindowShows) {
  const QString pictures = QStringLiteral(ABREVEL_APP_DIR);
  const QStringList buttons = {QStringLiteral("fbas.gif"), QStringLiteral("fhaut.gif"),
                               QStringLiteral("imprimer.gif"), QStringLiteral("fermer.gif")};
  QTemporaryDir withoutButtons, oddButtons;
  for (const QString &name : QDir(pictures).entryList(QDir::Files)) {
    if (buttons.contains(name))
      continue;
    for (const QTemporaryDir *dir : {&withoutButtons, &oddButtons})
      ASSERT_TRUE(QFile::copy(pictures + QLatin1Char('/') + name, dir->filePath(name)));
  }
  const QSize oddSizes[] = {{20, 44}, {48, 20}, {12, 12}, {40, 40}};
  for (int i = 0; i < 4; ++i) {
    QImage odd(oddSizes[i], QImage::Format_ARGB32);
    odd.fill(QColor(200, 30, 30, 160));
    for (int y = 0; y < odd.height(); y += 3)
      for (int x = 0; x < odd.width(); ++x)
        odd.setPixelColor(x, y, QColor(20, 20, 160));
    ASSERT_TRUE(odd.save(oddButtons.filePath(buttons[i]), "PNG"));
  }

  for (const QString &folder : {pictures, withoutButtons.path(), oddButtons.path()}) {
    SCOPED_TRACE(folder.toStdString());
    for (const ScreenRow &row : screenTable()) {
      ViewerWindow window(folder, fixedChapter(static_cast<std::int16_t>(row.code / 100)),
                          ViewerWindow::Options{false, false});
      window.setAttribute(Qt::WA_DontShowOnScreen);
      window.resize(ReferenceClientSize);
      ASSERT_TRUE(window.Form_Load());
      window.page().screen = row.code;
      window.Form_Paint();
      QImage shown(ReferenceClientSize, QImage::Format_RGB32);
      window.render(&shown);
      const QImage rendered = renderScreen(folder, row.code).convertToFormat(QImage::Format_RGB32);
      EXPECT_TRUE(rendered == shown) << "screen " << row.code;
    }
  }
}

namespace {

// The window's picture as the headless renderer would give it at the page's
// scale: that picture centred on the client area, or cut where it scrolls,
// the margin in the window's colour.
QImage expectedWindow(QSize client, int code, double scale, QPoint pageAt) {
  QImage expected(client, QImage::Format_RGB32);
  expected.fill(windowBackColor());
  QImage page = renderScreen(QStringLiteral(ABREVEL_APP_DIR), code, scale)
                    .convertToFormat(QImage::Format_RGB32);
  page.setDevicePixelRatio(1);
  QPainter(&expected).drawImage(pageAt, page);
  return expected;
}

QImage shownWindow(ViewerWindow &w) {
  QImage shown(w.size(), QImage::Format_RGB32);
  w.render(&shown);
  return shown;
}

std::unique_ptr<ViewerWindow> windowAt(QSize client, int code) {
  auto w = std::make_unique<ViewerWindow>(QStringLiteral(ABREVEL_APP_DIR),
                                          fixedChapter(static_cast<std::int16_t>(code / 100)),
                                          ViewerWindow::Options{false, false});
  w->resize(client);
  EXPECT_TRUE(w->Form_Load());
  w->show();
  w->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
  for (int screen = code / 100 * 100 + 1; screen < code; ++screen)
    QTest::keyClick(w.get(), Qt::Key_Right);
  EXPECT_EQ(w->page().screen, code);
  return w;
}

} // namespace

// The page, band, drawing, buttons and arrows, scales to the largest size
// that fits the window, centred: what the window shows is the screen
// rendered at that scale (drawn at it, not stretched), and every control
// lies over its picture, inside the window.
TEST(PageAtAnySize, FitsTheWindowCentredAndDrawnAtItsScale) {
  const struct {
    QSize client;
    double scale;
  } sizes[] = {
      {ReferenceClientSize, 1.0},
      {{800, 577}, 1.0}, // a thinner decoration: the page keeps its pixels
      {{1568, 1122}, 2.0},
      {{1920, 1060}, 1060.0 / 561},
      {{800, 440}, 440.0 / 561},
      {{600, 900}, 600.0 / 784},
  };
  for (const auto &s : sizes) {
    for (const int code : {1401, 1402}) {
      SCOPED_TRACE(testing::Message()
                   << s.client.width() << "x" << s.client.height() << " " << code);
      auto w = windowAt(s.client, code);
      EXPECT_DOUBLE_EQ(w->pageScale(), s.scale);
      const QSize page(static_cast<int>(std::ceil(784 * s.scale - 1e-9)),
                       static_cast<int>(std::ceil(561 * s.scale - 1e-9)));
      const QPoint at((s.client.width() - page.width()) / 2,
                      (s.client.height() - page.height()) / 2);
      EXPECT_TRUE(shownWindow(*w) == expectedWindow(s.client, code, s.scale, at));
      for (QWidget *control : {w->Frame1, static_cast<QWidget *>(w->tito)}) {
        EXPECT_TRUE(w->rect().contains(control->geometry())) << control->objectName().toStdString();
      }
      const QRectF next = w->pageToWindow(
          QRectF(NextArrowRect.translated(arrowFramePosition(ReferenceClientSize))));
      EXPECT_LE(
          (QRectF(w->fbas->mapTo(w.get(), QPoint(0, 0)), w->fbas->size()).center() - next.center())
              .manhattanLength(),
          1.0);
      // A screen reader finds the band's title where the band shows.
      QAccessibleInterface *document = screenDocument(w.get());
      ASSERT_NE(document, nullptr);
      ASSERT_GT(document->childCount(), 0);
      const QRectF band = w->pageToWindow(QRectF(0, 0, TitleBandWidth, TitleBandHeight));
      EXPECT_EQ(document->child(0)->rect(),
                QRect(w->mapToGlobal(band.topLeft().toPoint()), band.size().toSize()));
    }
  }
}

// Ctrl++ enlarges the page in steps beyond 200 %, Ctrl+- shrinks it back,
// Ctrl+0 fits it again; a page larger than the window scrolls with the keys
// and the wheel, Left and Right still turn pages, and a button the keyboard
// reaches comes into view.
TEST(PageAtAnySize, ZoomScrollsAndKeepsEveryControlReachable) {
  auto w = windowAt(ReferenceClientSize, 1401);
  const auto ctrl = [&](Qt::Key key) { QTest::keyClick(w.get(), key, Qt::ControlModifier); };
  std::vector<double> zooms;
  for (int i = 0; i < 9; ++i) {
    ctrl(Qt::Key_Plus);
    zooms.push_back(w->zoom());
  }
  EXPECT_EQ(zooms, (std::vector<double>{1.25, 1.5, 1.75, 2, 2.5, 3, 4, 4, 4}));
  ctrl(Qt::Key_Minus);
  EXPECT_EQ(w->zoom(), 3);
  ctrl(Qt::Key_0);
  EXPECT_EQ(w->zoom(), 1);
  EXPECT_EQ(w->scrollPosition(), QPointF(0, 0));
  ctrl(Qt::Key_Minus);
  EXPECT_EQ(w->zoom(), 1);
  ctrl(Qt::Key_Equal);
  ctrl(Qt::Key_Equal);
  ctrl(Qt::Key_Equal);
  ctrl(Qt::Key_Equal);
  ASSERT_EQ(w->pageScale(), 2);

  // Home shows the top left, End the bottom right: the window shows that
  // part of the screen drawn at twice its size.
  QTest::keyClick(w.get(), Qt::Key_Home);
  EXPECT_EQ(w->scrollPosition(), QPointF(0, 0));
  EXPECT_TRUE(shownWindow(*w) == expectedWindow(w->size(), 1401, 2, QPoint(0, 0)));
  QTest::keyClick(w.get(), Qt::Key_End);
  EXPECT_EQ(w->scrollPosition(), QPointF(784, 561));
  EXPECT_TRUE(shownWindow(*w) == expectedWindow(w->size(), 1401, 2, QPoint(-784, -561)));

  const struct {
    const char *what;
    std::function<void()> act;
    QPointF scroll;
  } moves[] = {
      {"Home", [&] { QTest::keyClick(w.get(), Qt::Key_Home); }, {0, 0}},
      {"Down", [&] { QTest::keyClick(w.get(), Qt::Key_Down); }, {0, 40}},
      {"Up", [&] { QTest::keyClick(w.get(), Qt::Key_Up); }, {0, 0}},
      {"Up at the top", [&] { QTest::keyClick(w.get(), Qt::Key_Up); }, {0, 0}},
      {"Page Down", [&] { QTest::keyClick(w.get(), Qt::Key_PageDown); }, {0, 561 * 0.9}},
      {"Page Down again", [&] { QTest::keyClick(w.get(), Qt::Key_PageDown); }, {0, 561}},
      {"Alt+Page Down",
       [&] { QTest::keyClick(w.get(), Qt::Key_PageDown, Qt::AltModifier); },
       {784 * 0.9, 561}},
      {"wheel up a notch",
       [&] {
         QWheelEvent wheel(QPointF(100, 100), w->mapToGlobal(QPointF(100, 100)), QPoint(),
                           QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
         QApplication::sendEvent(w.get(), &wheel);
       },
       {784 * 0.9, 501}},
      {"Shift+wheel",
       [&] {
         QWheelEvent wheel(QPointF(100, 100), w->mapToGlobal(QPointF(100, 100)), QPoint(),
                           QPoint(0, 120), Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase,
                           false);
         QApplication::sendEvent(w.get(), &wheel);
       },
       {784 * 0.9 - 60, 501}},
  };
  for (const auto &m : moves) {
    m.act();
    EXPECT_EQ(w->scrollPosition(), m.scroll) << m.what;
  }

  // Left and Right turn pages, zoom and scroll kept.
  QTest::keyClick(w.get(), Qt::Key_Right);
  EXPECT_EQ(w->page().screen, 1402);
  QTest::keyClick(w.get(), Qt::Key_Left);
  EXPECT_EQ(w->page().screen, 1401);
  EXPECT_EQ(w->pageScale(), 2);

  // Tab brings each button into view: the print button at the top right,
  // the next arrow at the bottom.
  QTest::keyClick(w.get(), Qt::Key_Home);
  for (QWidget *button : {static_cast<QWidget *>(w->Image3), static_cast<QWidget *>(w->Image2),
                          static_cast<QWidget *>(w->fbas)}) {
    QTest::keyClick(w->focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(w->focusWidget(), button) << button->objectName().toStdString();
    const QRect at(button->mapTo(w.get(), QPoint(0, 0)), button->size());
    EXPECT_TRUE(w->rect().contains(at)) << button->objectName().toStdString();
  }
  // The arrow in view is pressed with the keyboard, and clicked.
  QTest::keyClick(w->fbas, Qt::Key_Space);
  EXPECT_EQ(w->page().screen, 1402);
  QTest::mouseClick(w->fhaut, Qt::LeftButton, {}, QPoint(60, 60));
  EXPECT_EQ(w->page().screen, 1401);

  // Ctrl with the wheel zooms too.
  QWheelEvent out(QPointF(100, 100), w->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120),
                  Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w.get(), &out);
  EXPECT_EQ(w->zoom(), 1.75);
}

TEST(PageAtAnySize, FullScreenOnF11BackOnF11OrEscape) {
  auto w = windowAt(ReferenceClientSize, 101);
  for (const Qt::Key back : {Qt::Key_F11, Qt::Key_Escape}) {
    QTest::keyClick(w.get(), Qt::Key_F11);
    EXPECT_TRUE(w->windowState() & Qt::WindowFullScreen);
    QTest::keyClick(w->tito, back);
    EXPECT_FALSE(w->windowState() & Qt::WindowFullScreen);
  }
  // Escape does nothing else.
  QTest::keyClick(w.get(), Qt::Key_Escape);
  EXPECT_FALSE(w->windowState() & Qt::WindowFullScreen);
  EXPECT_TRUE(w->isVisible());
}

// A release on an arrow is tested in the page's twips: on a page twice the
// size, the arrow is 64 pixels square and its edge is still 32 × 15 twips.
TEST(PageAtAnySize, ArrowReleasesAreMeasuredOnThePage) {
  const struct {
    QPoint release;
    bool turns;
  } releases[] = {
      {{32, 32}, true}, {{0, 0}, true}, {{64, 64}, true}, {{66, 32}, false}, {{32, 66}, false},
  };
  for (const auto &r : releases) {
    auto w = windowAt(ReferenceClientSize * 2, 201);
    ASSERT_EQ(w->fbas->size(), QSize(64, 64));
    QTest::mousePress(w->fbas, Qt::LeftButton, {}, QPoint(32, 32));
    QTest::mouseRelease(w->fbas, Qt::LeftButton, {}, r.release);
    EXPECT_EQ(w->page().screen, r.turns ? 202 : 201) << r.release.x() << "," << r.release.y();
  }
}
