#include "shell/accessibility.h"

#include "shell/viewerwindow.h"
#include "shell/windowpicture.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <utility>
#include <vector>

namespace abrevel {

namespace {

QString clampedText(const QString &all, int startOffset, int endOffset) {
  const int size = static_cast<int>(all.size());
  startOffset = std::clamp(startOffset, 0, size);
  endOffset = endOffset < 0 ? size : std::clamp(endOffset, startOffset, size);
  return all.mid(startOffset, endOffset - startOffset);
}

// Text that a reader walks through, with no selection.
class ReadOnlyText : public QAccessibleTextInterface {
public:
  virtual QString wholeText() const = 0;

  void selection(int, int *startOffset, int *endOffset) const override {
    *startOffset = *endOffset = 0;
  }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  QString text(int startOffset, int endOffset) const override {
    return clampedText(wholeText(), startOffset, endOffset);
  }
  int characterCount() const override { return static_cast<int>(wholeText().size()); }
  int offsetAtPoint(const QPoint &) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int *startOffset, int *endOffset) const override {
    // One run without attributes: the whole text.
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
  }
};

QRect toGlobal(const QWidget *window, const QRectF &rect) {
  return QRect(window->mapToGlobal(rect.topLeft().toPoint()), rect.size().toSize());
}

// The line of the document's text that an item reads as: what it is, when
// the words alone do not say it.
QString documentLine(const ReadingItem &item) {
  switch (item.kind) {
  case ReadingItem::Heading:
    return QStringLiteral("Titre : ") + item.text;
  case ReadingItem::Picture:
    return QStringLiteral("Image : ") + item.text;
  case ReadingItem::Line:
    break;
  }
  return item.text;
}

// The viewer window behind a guarded pointer, or nullptr once it is going
// away (while its base class is being destroyed it is no longer a viewer).
ViewerWindow *viewerOf(const QPointer<QWidget> &window) {
  return dynamic_cast<ViewerWindow *>(window.data());
}

class PageReader;

// One heading, line or picture of the page.
class ScreenItem : public QAccessibleInterface, public ReadOnlyText {
public:
  ScreenItem(PageReader *reader, ReadingItem item);

  bool isValid() const override;
  QObject *object() const override { return nullptr; }
  QWindow *window() const override;
  QAccessibleInterface *childAt(int, int) const override { return nullptr; }
  QAccessibleInterface *parent() const override;
  QAccessibleInterface *child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface *) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? m_item.text : QString();
  }
  void setText(QAccessible::Text, const QString &) override {}
  QRect rect() const override;
  QAccessible::Role role() const override {
    switch (m_item.kind) {
    case ReadingItem::Heading:
      return QAccessible::Heading;
    case ReadingItem::Picture:
      return QAccessible::Graphic;
    case ReadingItem::Line:
      break;
    }
    return QAccessible::Paragraph;
  }
  QAccessible::State state() const override {
    QAccessible::State s;
    s.readOnly = true;
    return s;
  }
  void *interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface && m_item.kind != ReadingItem::Picture)
      return static_cast<QAccessibleTextInterface *>(this);
    return nullptr;
  }

  QString wholeText() const override { return m_item.text; }
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  QRect characterRect(int) const override { return rect(); }

  const ReadingItem &item() const { return m_item; }

private:
  QPointer<PageReader> m_reader;
  ReadingItem m_item;
};

// The page control. It keeps the screen as last read for assistive
// technology (registered items, the document's lines) and the reading
// caret, an offset in the document's text.
class PageReader : public QWidget {
public:
  explicit PageReader(ViewerWindow *window) : QWidget(window), m_window(window) {
    setObjectName(QStringLiteral("page"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setGeometry(window->rect());
    window->installEventFilter(this);
  }
  ~PageReader() override { dropItems(false); }

  ViewerWindow *viewer() const { return viewerOf(m_window); }

  // Reads the window's screen again if it shows another one since the last
  // reading; the caret goes back to the top. True when it changed.
  bool refresh() {
    ViewerWindow *window = viewer();
    if (!window)
      return false;
    const Key key{window->page().chapter, window->page().screen, window->ended()};
    if (m_read && key == m_key)
      return false;
    dropItems(m_read);
    m_key = key;
    m_read = true;
    m_caret = 0;
    QStringList lines;
    if (!key.ended)
      for (ReadingItem &item : window->readCurrentScreen()) {
        lines << documentLine(item);
        m_items.push_back(
            QAccessible::registerAccessibleInterface(new ScreenItem(this, std::move(item))));
      }
    m_text = lines.join(QLatin1Char('\n'));
    return true;
  }
  // Whether a reader has asked for the page since it was last turned.
  bool read() const { return m_read; }

  const std::vector<QAccessible::Id> &items() {
    refresh();
    return m_items;
  }
  const QString &text() {
    refresh();
    return m_text;
  }
  // The text as last read, without reading again.
  const QString &lastText() const { return m_text; }

  // The screen's first heading below the chapter's title, or its first line.
  QString firstHeading() {
    QString first;
    for (size_t i = 1; i < items().size(); ++i) {
      auto *item = static_cast<ScreenItem *>(QAccessible::accessibleInterface(m_items[i]));
      if (!item)
        continue;
      if (item->item().kind == ReadingItem::Heading)
        return item->item().text;
      if (first.isEmpty())
        first = item->item().text;
    }
    return first;
  }

  int caret() {
    refresh();
    return std::clamp(m_caret, 0, static_cast<int>(m_text.size()));
  }
  void setCaret(int offset, bool signal) {
    refresh();
    m_caret = std::clamp(offset, 0, static_cast<int>(m_text.size()));
    if (signal) {
      QAccessibleTextCursorEvent moved(this, m_caret);
      QAccessible::updateAccessibility(&moved);
    }
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Resize && watched == m_window)
      setGeometry(m_window->rect());
    return QWidget::eventFilter(watched, event);
  }

  void keyPressEvent(QKeyEvent *event) override {
    // The reading caret: only a reader's keys read the screen for it.
    const int key = event->key();
    const bool caretKey = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Home ||
                          key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (!caretKey) {
      QWidget::keyPressEvent(event);
      return;
    }
    event->accept();
    const QString &all = text();
    const int at = caret();
    const int lineStart =
        at == 0 ? 0 : static_cast<int>(all.lastIndexOf(QLatin1Char('\n'), at - 1)) + 1;
    const int lastLine = static_cast<int>(all.lastIndexOf(QLatin1Char('\n'))) + 1;
    int to = at;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
      to = lineStart == 0 ? 0
                          : static_cast<int>(all.lastIndexOf(QLatin1Char('\n'), lineStart - 2)) + 1;
      break;
    case Qt::Key_Down:
    case Qt::Key_PageDown: {
      const int next = static_cast<int>(all.indexOf(QLatin1Char('\n'), at));
      to = next < 0 ? lineStart : next + 1;
      break;
    }
    case Qt::Key_Home:
      to = 0;
      break;
    case Qt::Key_End:
      to = lastLine;
      break;
    default:
      break;
    }
    setCaret(to, true);
  }

private:
  struct Key {
    int chapter = 0, screen = 0;
    bool ended = false;
    bool operator==(const Key &) const = default;
  };

  // Drops the items of the last reading; signalled only while the page is
  // alive and its reader connected.
  void dropItems(bool signal) {
    for (QAccessible::Id id : m_items) {
      QAccessibleInterface *item = QAccessible::accessibleInterface(id);
      if (signal && item) {
        QAccessibleEvent gone(item, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&gone);
      }
      QAccessible::deleteAccessibleInterface(id);
    }
    m_items.clear();
  }

  QPointer<QWidget> m_window;
  Key m_key;
  bool m_read = false;
  std::vector<QAccessible::Id> m_items;
  QString m_text;
  int m_caret = 0;
};

ScreenItem::ScreenItem(PageReader *reader, ReadingItem item)
    : m_reader(reader), m_item(std::move(item)) {}

bool ScreenItem::isValid() const { return m_reader && m_reader->viewer(); }

QWindow *ScreenItem::window() const {
  return isValid() ? m_reader->viewer()->windowHandle() : nullptr;
}

QAccessibleInterface *ScreenItem::parent() const {
  // Never asked for a page that is going away: an interface queried for an
  // object being destroyed would outlive it.
  return m_reader ? QAccessible::queryAccessibleInterface(m_reader.data()) : nullptr;
}

QRect ScreenItem::rect() const {
  // Where the item lies on the screen: on the page at its scale, zoom and
  // scroll position.
  if (!isValid())
    return QRect();
  const ViewerWindow *viewer = m_reader->viewer();
  return toGlobal(viewer, viewer->pageToWindow(m_item.rect));
}

// The page: a document whose text is the whole screen, one item a line.
class AccessiblePage : public QAccessibleWidget, public ReadOnlyText {
public:
  explicit AccessiblePage(PageReader *reader) : QAccessibleWidget(reader, QAccessible::Document) {}

  // The page, or nullptr once it is going away.
  PageReader *reader() const { return dynamic_cast<PageReader *>(widget()); }

  QAccessibleInterface *childAt(int x, int y) const override {
    for (QAccessible::Id id : items()) {
      QAccessibleInterface *item = QAccessible::accessibleInterface(id);
      if (item && item->rect().contains(x, y))
        return item;
    }
    return nullptr;
  }
  QAccessibleInterface *child(int index) const override {
    const auto &all = items();
    if (index < 0 || index >= static_cast<int>(all.size()))
      return nullptr;
    return QAccessible::accessibleInterface(all[static_cast<size_t>(index)]);
  }
  int childCount() const override { return static_cast<int>(items().size()); }
  int indexOfChild(const QAccessibleInterface *child) const override {
    const auto &all = items();
    for (size_t i = 0; i < all.size(); ++i)
      if (QAccessible::accessibleInterface(all[i]) == child)
        return static_cast<int>(i);
    return -1;
  }
  QString text(QAccessible::Text t) const override {
    const ViewerWindow *window = reader() ? reader()->viewer() : nullptr;
    if (t != QAccessible::Name || !window)
      return {};
    return screenName(window->page().chapter, window->page().screen);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
  }
  void *interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface *>(this)
                                              : QAccessibleWidget::interface_cast(type);
  }

  QString wholeText() const override { return reader() ? reader()->text() : QString(); }
  int cursorPosition() const override { return reader() ? reader()->caret() : 0; }
  void setCursorPosition(int position) override {
    if (reader())
      reader()->setCaret(position, false);
  }
  QRect characterRect(int offset) const override {
    // The rectangle of the item whose line holds the offset.
    const QString all = wholeText();
    const int line = static_cast<int>(all.left(std::max(offset, 0)).count(QLatin1Char('\n')));
    if (QAccessibleInterface *item = child(line))
      return item->rect();
    return rect();
  }

private:
  const std::vector<QAccessible::Id> &items() const {
    static const std::vector<QAccessible::Id> none;
    return reader() ? reader()->items() : none;
  }
};

// What a page turn shows: the new screen's name, its first heading.
class ScreenNotice : public QAccessibleInterface {
public:
  explicit ScreenNotice(ViewerWindow *window) : m_window(window) {}

  bool isValid() const override { return viewerOf(m_window) != nullptr; }
  QObject *object() const override { return nullptr; }
  QWindow *window() const override { return m_window ? m_window->windowHandle() : nullptr; }
  QAccessibleInterface *childAt(int, int) const override { return nullptr; }
  QAccessibleInterface *parent() const override {
    return m_window ? QAccessible::queryAccessibleInterface(m_window.data()) : nullptr;
  }
  QAccessibleInterface *child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface *) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    ViewerWindow *viewer = viewerOf(m_window);
    if (!viewer)
      return {};
    if (t == QAccessible::Name)
      return screenName(viewer->page().chapter, viewer->page().screen);
    if (t == QAccessible::Description && viewer->pageReader)
      return static_cast<PageReader *>(viewer->pageReader)->firstHeading();
    return {};
  }
  void setText(QAccessible::Text, const QString &) override {}
  QRect rect() const override { return {}; }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    // Nothing on the screen: its words are the window's name.
    QAccessible::State s;
    s.readOnly = true;
    s.invisible = true;
    s.offscreen = true;
    return s;
  }

private:
  QPointer<QWidget> m_window;
};

// A picture button: a push button whose press does what a click does.
class AccessibleImageButton : public QAccessibleWidget {
public:
  explicit AccessibleImageButton(ImageButton *button)
      : QAccessibleWidget(button, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    // The tooltip says what the name says.
    return t == QAccessible::Description ? QString() : QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override {
    return widget()->isVisible() ? QStringList{pressAction()} : QStringList();
  }
  void doAction(const QString &action) override {
    if (action != pressAction() || !widget()->isVisible())
      return;
    // After the call returns: pressing print opens a modal dialog, which
    // must not hold the reader's request until it closes.
    QPointer<ImageButton> button = static_cast<ImageButton *>(widget());
    QTimer::singleShot(0, button, [button] {
      if (button && button->isVisible())
        button->press();
    });
  }
  QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// The window: the controls (the page among them), then the notification of
// page turns as its last child.
class AccessibleViewerWindow : public QAccessibleWidget {
public:
  explicit AccessibleViewerWindow(ViewerWindow *window)
      : QAccessibleWidget(window, QAccessible::Window) {
    m_notice = QAccessible::registerAccessibleInterface(new ScreenNotice(window));
  }
  // Dropped without a word: the window is going away with it.
  ~AccessibleViewerWindow() override { QAccessible::deleteAccessibleInterface(m_notice); }

  QAccessibleInterface *notice() const { return QAccessible::accessibleInterface(m_notice); }

  int childCount() const override { return QAccessibleWidget::childCount() + 1; }
  QAccessibleInterface *child(int index) const override {
    const int controls = QAccessibleWidget::childCount();
    return index == controls ? notice() : QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface *child) const override {
    if (child && child == notice())
      return QAccessibleWidget::childCount();
    return QAccessibleWidget::indexOfChild(child);
  }
  QAccessible::State state() const override {
    // The focus is the page's or a button's, never the window's own.
    QAccessible::State s = QAccessibleWidget::state();
    s.focused = false;
    return s;
  }

private:
  QAccessible::Id m_notice = 0;
};

QAccessibleInterface *viewerFactory(const QString &, QObject *object) {
  if (auto *button = dynamic_cast<ImageButton *>(object))
    return new AccessibleImageButton(button);
  if (auto *reader = dynamic_cast<PageReader *>(object))
    return new AccessiblePage(reader);
  if (auto *window = dynamic_cast<ViewerWindow *>(object))
    return new AccessibleViewerWindow(window);
  return nullptr;
}

} // namespace

void installViewerAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(viewerFactory);
    return true;
  }();
  (void)installed;
}

QWidget *createPageReader(ViewerWindow *window) { return new PageReader(window); }

QAccessibleInterface *screenDocument(ViewerWindow *window) {
  return window->pageReader ? QAccessible::queryAccessibleInterface(window->pageReader) : nullptr;
}

QAccessibleInterface *screenNotice(ViewerWindow *window) {
  auto *iface =
      dynamic_cast<AccessibleViewerWindow *>(QAccessible::queryAccessibleInterface(window));
  return iface ? iface->notice() : nullptr;
}

void announceScreen(ViewerWindow *window) {
  if (!QAccessible::isActive())
    return;
  // Once the turn is over and the focus where it goes: the notice comes
  // after what a focus move says.
  QTimer::singleShot(0, window, [window] {
    auto *reader = static_cast<PageReader *>(window->pageReader);
    QAccessibleInterface *document = screenDocument(window);
    if (reader && document && reader->read()) {
      const QString before = reader->lastText();
      if (reader->refresh()) {
        QAccessibleTextUpdateEvent text(document, 0, before, reader->lastText());
        QAccessible::updateAccessibility(&text);
        for (int i = 0; i < document->childCount(); ++i) {
          QAccessibleEvent created(document->child(i), QAccessible::ObjectCreated);
          QAccessible::updateAccessibility(&created);
        }
      }
    }
    if (QAccessibleInterface *notice = screenNotice(window)) {
      QAccessibleEvent shown(notice, QAccessible::ObjectShow);
      QAccessible::updateAccessibility(&shown);
    }
  });
}

} // namespace abrevel
