// The viewer window "Abrevel": the page drawn on a pale cream surface, the
// teal title band with the print and close buttons across the top, and the
// previous and next arrows in a small frame at the bottom centre.
//
// Drawing model: the window's surface is a RasterCanvas of the page's size
// (ReferenceClientSize) holding as many device pixels as the page covers
// on the screen; every repaint erases it to the background colour, runs
// Form_Paint (which draws the current screen on it through the page
// drawers), paints the band, buttons and arrows over it and shows it,
// centred, the margin in the background colour. Nothing is kept between
// repaints but the page state and the controls' pictures.
//
// The page scales to fit the window (fitScale), times the reader's zoom;
// a page larger than the window scrolls. The controls are widgets placed
// over their pictures on the page, for the pointer, the keyboard's focus
// and assistive technology; they paint nothing but the focus mark.
//
// The window takes its chapter from a ChapterSource: the hand-off file
// TEMPO.SPC when it runs as the viewer, a fixed chapter when it renders a
// screen for the command line (which then never touches the file).
#pragma once

#include "shell/clicksound.h"
#include "shell/windowpicture.h"
#include "toolkit/page.h"
#include "toolkit/rastercanvas.h"
#include "toolkit/screentext.h"

#include <QColor>
#include <QLabel>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace abrevel {

// Where the window goes at load, from the screen's size in pixels (the
// platform's device-independent pixels) and the part of it left to windows
// by panels and docks: on a screen wider than 850 pixels an 800 × 600 frame
// centred on the screen, made smaller, in the same proportions, where the
// available area is smaller, and kept inside that area; otherwise
// maximized (the frame is then the available area).
struct LoadGeometry {
  bool maximized = false;
  QRect frame; // the outer frame, title bar and borders included
};
LoadGeometry loadGeometry(const QRect &screen, const QRect &available);

// The window's three accesses to the chapter.
class ChapterSource {
public:
  virtual ~ChapterSource() = default;
  virtual std::int16_t startup() = 0; // running flag set, chapter read
  virtual double repaint() = 0;       // chapter value re-read at each repaint
  virtual void shutdown() = 0;        // running flag cleared, chapter reset
  // The end for want of a chapter: running flag cleared, the parent's
  // chapter text kept.
  virtual void endWithoutChapter() {}
  // After a start-up without a chapter: one line saying why, for a user
  // who started the program by hand.
  virtual QString noChapterNotice() const { return {}; }
};
// The hand-off file of an application folder, as one session: whatever
// ends the viewer (even the process exiting once it has started), the
// parent learns it once.
std::unique_ptr<ChapterSource> handoffChapters(const QString &applicationFolder);
// A chapter fixed once for all; no file is read or written.
std::unique_ptr<ChapterSource> fixedChapter(std::int16_t chapter);

// A picture control that reports mouse releases (in twips, relative to its
// top left corner) and clicks (press and release both on it).
class ImageButton : public QLabel {
public:
  ImageButton(QWidget *parent, const QString &name, const QRect &geometry, const QString &toolTip);
  // Window pixels per page pixel: a release point is given in the page's
  // twips whatever the button's size on the screen.
  void setPageScale(double scale) { m_pageScale = scale; }

  std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, double x, double y)> onMouseUp;
  std::function<void()> onClick;
  // What pressing the button from the keyboard or by assistive technology
  // does: exactly what a click on it does.
  std::function<void()> onPress;
  void press();

  // The focus mark: a dotted frame just inside the button, in a colour that
  // shows on what lies behind it.
  void setFocusColour(const QColor &colour) { m_focusColour = colour; }

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

private:
  bool m_pressed = false;
  double m_pageScale = 1.0;
  QColor m_focusColour = QColor(0, 0, 0);
};

// The arrows' frame and the title band: where they lie on the page. The
// window paints them with the page; as controls they are transparent (a
// control marked opaque would be cut out of the window's own paint, whose
// surface would then no longer go to the screen in one copy).
class ArrowFrame : public QWidget {
public:
  explicit ArrowFrame(QWidget *parent);
};

class TitleBand : public QWidget {
public:
  explicit TitleBand(QWidget *parent);
};

class ViewerWindow : public QWidget {
public:
  struct Options {
    // Form_Load places the window on its screen (off for the headless
    // renderer, which sizes the window itself).
    bool placeOnScreen = true;
    bool sound = true;
  };

  ViewerWindow(const QString &applicationFolder, std::unique_ptr<ChapterSource> chapters,
               Options options);
  ViewerWindow(const QString &applicationFolder, std::unique_ptr<ChapterSource> chapters)
      : ViewerWindow(applicationFolder, std::move(chapters), Options()) {}
  ~ViewerWindow() override;

  // ----- Handlers ------------------------------------------------------
  // Load: false when there is no chapter and the program must end (the
  // window is then never shown).
  bool Form_Load();
  // Repaint: re-reads the chapter and draws the current screen.
  void Form_Paint();
  // Unload: closes the sound, clears the running flag, ends the program.
  void Form_Unload();
  void Image2_Click(); // close button
  void Image3_Click(); // print button
  // Arrow releases, the release point in twips relative to the arrow.
  void fbas_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
  void fhaut_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);
  // Arrow keys: 37 (left) and 39 (right).
  void Form_KeyDown(int keyCode, Qt::KeyboardModifiers shift);

  // ----- State ----------------------------------------------------------
  Page &page() { return m_page; }
  const Page &page() const { return m_page; }
  RasterCanvas &surface() { return m_surface; }
  // The current screen as a reader gets it (see readScreen), drawn afresh.
  std::vector<ReadingItem> readCurrentScreen();
  // Window pixels per page pixel: the page fitted to the window, times the
  // zoom (1 fits the page to the window).
  double pageScale() const;
  double zoom() const { return m_zoom; }
  // Where a rectangle of the page lies in the window, at the page's scale
  // and scroll position.
  QRectF pageToWindow(const QRectF &rect) const;
  // The page's scroll position in window pixels: (0, 0) shows its top
  // left; nonzero only where the page is larger than the window.
  QPointF scrollPosition() const { return m_scroll; }
  void zoomIn();
  void zoomOut();
  void zoomToFit();
  void scrollBy(QPointF delta);
  // Full screen, for a projector; again, back to the window as it was.
  void toggleFullScreen();

  // True once the program has been ended (no chapter, or unloaded).
  bool ended() const { return m_ended; }
  bool unloaded() const { return m_unloaded; }
  // What ending the program does; by default it leaves the event loop.
  std::function<void()> endProgram;

  // ----- Controls -------------------------------------------------------
  // The page as the keyboard and assistive technology reach it (see
  // createPageReader): it holds the keyboard focus whenever no button does.
  QWidget *pageReader = nullptr;
  QWidget *Frame1 = nullptr;
  ImageButton *fbas = nullptr;  // next arrow
  ImageButton *fhaut = nullptr; // previous arrow
  TitleBand *tito = nullptr;
  ImageButton *Image3 = nullptr; // print button, on the band
  ImageButton *Image2 = nullptr; // close button, on the band
  ClickSound MMControl1;

protected:
  bool event(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void turnPage(ImageButton *arrow, int step, double x, double y);
  // Moves the screen code by step, clears the window and repaints it at
  // once (the arrows and the keys share this).
  void moveScreen(int step);
  // After a page turn: an arrow that had the focus keeps it if it still
  // shows, or hands it to the other arrow, or to the print button.
  void keepFocus(QWidget *hadFocus);
  // Names the window after the screen it shows and tells assistive
  // technology when that changes.
  void nameScreen();
  void clearWindow();
  void setChapter(std::int16_t chapter);
  void end();
  void fitFrameToDecoration();
  // The keys that move the view: zoom, scrolling, full screen. True when
  // the key was one of them.
  bool viewKey(const QKeyEvent &key);
  void setZoom(double zoom);
  // Device pixels per page pixel, the page's size and top left in device
  // pixels of the window.
  double deviceScale() const;
  QRect devicePageRect() const;
  // Scroll position kept within the page, the controls moved over their
  // pictures; the window repainted when anything changed.
  void layoutPage();
  // Scrolls as little as shows the whole of a control.
  void scrollToShow(const QWidget *control);
  void paintControls();

  Options m_options;
  std::unique_ptr<ChapterSource> m_chapters;
  Page m_page;
  RasterCanvas m_surface;
  QString m_soundFolder;
  bool m_ended = false;
  bool m_unloaded = false;
  bool m_surfaceDrawn = false; // a page turn has drawn the surface its paint shows
  int m_namedScreen = -1;      // the screen the window's accessible name gives
  // Load-time geometry, followed until the user first clicks or presses a
  // key: the frame the window should have, the decoration last seen and the
  // client size asked for. The window manager reports its decoration only
  // once the window is shown; the client is then sized to fit the frame.
  QRect m_frameTarget;
  QSize m_decoration;
  QSize m_requestedClient;
  bool m_settling = false;
  double m_zoom = 1.0;
  QPointF m_scroll;
  double m_laidOutScale = 0; // the device scale the controls were placed at
  // The controls' pictures at the surface's pixel ratio, and the band's
  // for the chapter it names.
  WindowControlPictures m_controlPictures;
  QImage m_bandPicture;
  std::int16_t m_bandChapter = 0;
};

} // namespace abrevel
