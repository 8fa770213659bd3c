#include "toolkit/screentext.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

namespace abrevel {

namespace {

constexpr unsigned ScriptMarks = ExponentText | IndexText | VectorText;
constexpr unsigned ShiftedMarks = ExponentText | IndexText | SymbolText | VectorText;

// Text that needs no space before it.
bool closesUp(const QString &text) {
  if (text.isEmpty())
    return true;
  const QChar c = text.front();
  return c.isSpace() || c == QLatin1Char(',') || c == QLatin1Char('.') || c == QLatin1Char(';') ||
         c == QLatin1Char(')') || c == QLatin1Char(']');
}

QString bracketed(const QString &part) {
  return part.contains(QLatin1Char(' ')) ? QLatin1Char('(') + part + QLatin1Char(')') : part;
}

// Where a value falls among edges: the index k with edges[k] <= v <
// edges[k + 1], or -1 outside.
int slot(const std::vector<double> &edges, double v) {
  for (size_t k = 0; k + 1 < edges.size(); ++k)
    if (v >= edges[k] && v < edges[k + 1])
      return static_cast<int>(k);
  return -1;
}

} // namespace

QString linearText(const std::vector<TextRun> &runs) {
  QString out;
  unsigned previousScript = 0;
  double previousRight = 0;
  bool spaceDue = false;
  const auto word = [&](const char *w) {
    if (!out.isEmpty() && !out.endsWith(QLatin1Char(' ')))
      out += QLatin1Char(' ');
    out += QLatin1String(w);
    out += QLatin1Char(' ');
  };
  for (size_t i = 0; i < runs.size(); ++i) {
    const TextRun &run = runs[i];
    const unsigned script = run.marks & ScriptMarks;
    if (script != previousScript) {
      if (script & ExponentText)
        word("exposant");
      else if (script & IndexText)
        word("indice");
      else if (script & VectorText)
        word("vecteur");
      else
        spaceDue = true; // back on the line after a script
    } else if (i > 0 && run.cell.left() - previousRight > 0.25 * run.cell.height() &&
               !out.endsWith(QLatin1Char(' '))) {
      out += QLatin1Char(' '); // a gap the drawer left between two runs
    }
    if (spaceDue && !closesUp(run.text) && !out.endsWith(QLatin1Char(' ')))
      out += QLatin1Char(' ');
    spaceDue = false;
    out += run.text;
    previousScript = script;
    previousRight = run.cell.right();
  }
  return out.simplified();
}

void ScreenText::clear() {
  m_entries.clear();
  m_tables.clear();
  m_numerator.clear();
  m_denominator.clear();
  m_lineEnded = true;
}

void ScreenText::addRun(const QRectF &cell, const QString &shown, unsigned marks, double size) {
  const TextRun run{cell, shown, marks, size};
  if (marks & NumeratorText) {
    if (!m_denominator.empty())
      closeFraction(); // a new fraction begins
    m_numerator.push_back(run);
    return;
  }
  if (marks & DenominatorText) {
    m_denominator.push_back(run);
    return;
  }
  closeFraction();
  place(run);
}

void ScreenText::endLine() {
  closeFraction();
  m_lineEnded = true;
}

void ScreenText::addPicture(const QString &source, const QRectF &rect) {
  closeFraction();
  Entry entry;
  entry.kind = ReadingItem::Picture;
  entry.picture = source;
  entry.rect = rect;
  m_entries.push_back(std::move(entry));
  m_lineEnded = true;
}

void ScreenText::addTable(const std::vector<double> &columns, const std::vector<double> &rows) {
  closeFraction();
  if (columns.size() >= 2 && rows.size() >= 2)
    m_tables.push_back({columns, rows});
  m_lineEnded = true;
}

void ScreenText::closeFraction() {
  if (m_numerator.empty() && m_denominator.empty())
    return;
  QRectF numerator, denominator;
  for (const TextRun &r : m_numerator)
    numerator = numerator.isNull() ? r.cell : numerator.united(r.cell);
  for (const TextRun &r : m_denominator)
    denominator = denominator.isNull() ? r.cell : denominator.united(r.cell);
  const QRectF both = numerator.isNull()     ? denominator
                      : denominator.isNull() ? numerator
                                             : numerator.united(denominator);
  // The fraction reads as one run on the line whose middle its rule marks.
  const double height = both.height() / 2;
  const QRectF cell(both.left(), both.center().y() - height / 2, both.width(), height);
  const QString text = bracketed(linearText(m_numerator)) + QStringLiteral(" sur ") +
                       bracketed(linearText(m_denominator));
  m_numerator.clear();
  m_denominator.clear();
  place(TextRun{cell, text, PlainText});
}

void ScreenText::place(const TextRun &drawn) {
  TextRun run = drawn;
  const bool heading = run.marks & HeadingText;
  const ReadingItem::Kind kind = heading ? ReadingItem::Heading : ReadingItem::Line;
  bool continues = false;
  bool stacked = false;
  if (!m_lineEnded && !m_entries.empty() && m_entries.back().kind == kind &&
      !m_entries.back().runs.empty()) {
    const Entry &line = m_entries.back();
    const TextRun &last = line.runs.back();
    // The line's own height: its last run that is not shifted off it.
    QRectF base = line.runs.front().cell;
    double baseSize = line.runs.front().size;
    for (const TextRun &r : line.runs)
      if (!(r.marks & ShiftedMarks)) {
        base = r.cell;
        baseSize = r.size;
      }
    if (!(run.marks & ShiftedMarks) && run.size > 0 && run.size < baseSize) {
      if (run.cell.top() < base.top() - 1)
        run.marks |= ExponentText;
      else if (run.cell.top() > base.top() + 1)
        run.marks |= IndexText;
    }
    const double gap = run.cell.left() - last.cell.right();
    // A script set over or under the one just drawn, on the same symbol
    // (a charge over an index).
    stacked = (run.marks & ScriptMarks) && (last.marks & ScriptMarks) &&
              run.cell.left() >= last.cell.left() - 2 && run.cell.left() < last.cell.right();
    const bool onward = (gap > -2 || stacked) && gap < 3 * base.height();
    // A line of scripts alone so far is a symbol's prescripts (the mass and
    // atomic numbers before X): the symbol follows on their line.
    const bool prescripts = std::all_of(line.runs.begin(), line.runs.end(),
                                        [](const TextRun &r) { return r.marks & ScriptMarks; });
    const bool level =
        prescripts ? run.cell.top() < line.rect.bottom() && run.cell.bottom() > line.rect.top()
        : (run.marks & ShiftedMarks)
            ? run.cell.top() < base.bottom() && run.cell.bottom() > base.top()
            : std::abs(run.cell.top() - base.top()) <= base.height() / 2;
    continues = onward && level;
  }
  if (!continues) {
    // A smaller run that starts a line of its own is no script.
    run.marks = drawn.marks;
    // A line does not start with blanks alone.
    if (run.text.trimmed().isEmpty())
      return;
    Entry entry;
    entry.kind = kind;
    m_entries.push_back(std::move(entry));
  }
  Entry &line = m_entries.back();
  // Of two scripts on one symbol the index is read first: "MnO indice 4
  // exposant −".
  if (continues && stacked && (run.marks & IndexText) && (line.runs.back().marks & ExponentText))
    line.runs.insert(line.runs.end() - 1, run);
  else
    line.runs.push_back(run);
  line.rect = line.rect.isNull() ? run.cell : line.rect.united(run.cell);
  m_lineEnded = false;
}

std::vector<size_t> ScreenText::readingOrder(double pageWidth) const {
  std::vector<size_t> order;
  std::vector<size_t> band;
  // Columns are read one after the other. A band of narrow items ends at an
  // item that spans half the page. In a band, items whose heights overlap
  // or nearly touch form a strip (a block of lines, a picture with its
  // caption just under it); in a strip, items whose widths overlap,
  // directly or through others, form a column. Strips are read in the order
  // they were begun, columns left to right, each in drawing order.
  // One column (or the whole band): strips in the order they were begun,
  // the columns of a strip left to right.
  const auto readStrips = [&](const std::vector<size_t> &band) {
    const auto rectOf = [&](size_t e) { return m_entries[e].rect; };
    // Nearly touching: closer than 0.6 of the band's shortest line (a half-line
    // gap, as under a picture before its caption).
    double line = 1e9;
    for (size_t e : band)
      if (m_entries[e].kind != ReadingItem::Picture)
        line = std::min(line, rectOf(e).height());
    const double touch = line < 1e9 ? 0.6 * line : 8;

    std::vector<int> strip(band.size());
    std::vector<std::pair<double, double>> strips; // top, bottom
    std::vector<size_t> byTop(band.size());
    for (size_t i = 0; i < band.size(); ++i)
      byTop[i] = i;
    std::sort(byTop.begin(), byTop.end(),
              [&](size_t a, size_t b) { return rectOf(band[a]).top() < rectOf(band[b]).top(); });
    for (size_t i : byTop) {
      const QRectF r = rectOf(band[i]);
      if (strips.empty() || r.top() > strips.back().second + touch)
        strips.emplace_back(r.top(), r.bottom());
      else
        strips.back().second = std::max(strips.back().second, r.bottom());
      strip[i] = static_cast<int>(strips.size()) - 1;
    }
    std::vector<size_t> firstDrawn(strips.size(), band.size());
    for (size_t i = 0; i < band.size(); ++i)
      firstDrawn[static_cast<size_t>(strip[i])] =
          std::min(firstDrawn[static_cast<size_t>(strip[i])], i);

    std::vector<size_t> column(band.size(), 0);
    for (size_t k = 0; k < strips.size(); ++k) {
      std::vector<std::pair<double, double>> spans, columns;
      for (size_t i = 0; i < band.size(); ++i)
        if (strip[i] == static_cast<int>(k))
          spans.emplace_back(rectOf(band[i]).left(), rectOf(band[i]).right());
      std::sort(spans.begin(), spans.end());
      for (const auto &span : spans) {
        if (!columns.empty() && span.first < columns.back().second)
          columns.back().second = std::max(columns.back().second, span.second);
        else
          columns.push_back(span);
      }
      for (size_t i = 0; i < band.size(); ++i)
        if (strip[i] == static_cast<int>(k))
          for (size_t c = 0; c < columns.size(); ++c)
            if (rectOf(band[i]).left() >= columns[c].first &&
                rectOf(band[i]).left() <= columns[c].second)
              column[i] = c;
    }
    std::vector<size_t> sorted(band.size());
    for (size_t i = 0; i < band.size(); ++i)
      sorted[i] = i;
    std::stable_sort(sorted.begin(), sorted.end(), [&](size_t a, size_t b) {
      const size_t sa = firstDrawn[static_cast<size_t>(strip[a])];
      const size_t sb = firstDrawn[static_cast<size_t>(strip[b])];
      return std::make_pair(sa, column[a]) < std::make_pair(sb, column[b]);
    });
    for (size_t i : sorted)
      order.push_back(band[i]);
  };
  // Strips that share a gutter (a clear vertical gap at least a 32nd of the
  // page wide) form a section of columns: each column is read whole, by its
  // own strips, before the next. A strip without a gutter is a section of
  // its own. Sections are read in the order they were begun.
  const double minGutter = pageWidth / 32;
  using Spans = std::vector<std::pair<double, double>>;
  const auto guttersOf = [&](const std::vector<size_t> &items) {
    Spans spans, columns, gutters;
    for (size_t e : items)
      spans.emplace_back(m_entries[e].rect.left(), m_entries[e].rect.right());
    std::sort(spans.begin(), spans.end());
    for (const auto &span : spans) {
      if (!columns.empty() && span.first < columns.back().second + minGutter)
        columns.back().second = std::max(columns.back().second, span.second);
      else
        columns.push_back(span);
    }
    for (size_t c = 1; c < columns.size(); ++c)
      gutters.emplace_back(columns[c - 1].second, columns[c].first);
    return gutters;
  };
  const auto sharedGutters = [&](const Spans &a, const Spans &b) {
    Spans shared;
    for (const auto &x : a)
      for (const auto &y : b) {
        const double from = std::max(x.first, y.first), to = std::min(x.second, y.second);
        if (to > from)
          shared.emplace_back(from, to);
      }
    return shared;
  };
  const auto flush = [&] {
    if (band.empty())
      return;
    const auto rectOf = [&](size_t e) { return m_entries[e].rect; };
    double line = 1e9;
    for (size_t e : band)
      if (m_entries[e].kind != ReadingItem::Picture)
        line = std::min(line, rectOf(e).height());
    const double touch = line < 1e9 ? 0.6 * line : 8;
    std::vector<size_t> byTop = band;
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&](size_t a, size_t b) { return rectOf(a).top() < rectOf(b).top(); });
    std::vector<std::vector<size_t>> strips;
    double bottom = -1e9;
    for (size_t e : byTop) {
      if (strips.empty() || rectOf(e).top() > bottom + touch) {
        strips.emplace_back();
        bottom = rectOf(e).bottom();
      } else {
        bottom = std::max(bottom, rectOf(e).bottom());
      }
      strips.back().push_back(e);
    }
    struct Section {
      std::vector<size_t> items;
      Spans gutters;
    };
    std::vector<Section> sections;
    for (const auto &strip : strips) {
      const Spans gutters = guttersOf(strip);
      // A strip of one column that keeps within a column of the section
      // above goes on in it (a paragraph below the others).
      if (!sections.empty() && !sections.back().gutters.empty() && gutters.empty()) {
        double left = 1e9, right = -1e9;
        for (size_t e : strip) {
          left = std::min(left, rectOf(e).left());
          right = std::max(right, rectOf(e).right());
        }
        const Spans &section = sections.back().gutters;
        if (std::none_of(section.begin(), section.end(), [&](const auto &g) {
              // Across the middle of the gutter.
              const double middle = (g.first + g.second) / 2;
              return left < middle && right > middle;
            })) {
          sections.back().items.insert(sections.back().items.end(), strip.begin(), strip.end());
          continue;
        }
      }
      if (!sections.empty() && !sections.back().gutters.empty() && !gutters.empty()) {
        const Spans shared = sharedGutters(sections.back().gutters, gutters);
        if (!shared.empty()) {
          sections.back().gutters = shared;
          sections.back().items.insert(sections.back().items.end(), strip.begin(), strip.end());
          continue;
        }
      }
      sections.push_back({strip, gutters});
    }
    for (Section &section : sections)
      std::sort(section.items.begin(), section.items.end()); // drawing order
    std::stable_sort(sections.begin(), sections.end(), [](const Section &a, const Section &b) {
      return a.items.front() < b.items.front();
    });
    for (const Section &section : sections) {
      if (section.gutters.size() < 1 || strips.size() < 2) {
        readStrips(section.items);
        continue;
      }
      std::vector<std::vector<size_t>> columns(section.gutters.size() + 1);
      for (size_t e : section.items) {
        size_t c = 0;
        while (c < section.gutters.size() && rectOf(e).left() >= section.gutters[c].second - 0.5)
          ++c;
        columns[c].push_back(e);
      }
      for (const auto &column : columns)
        if (!column.empty())
          readStrips(column);
    }
    band.clear();
  };
  for (size_t e = 0; e < m_entries.size(); ++e) {
    if (pageWidth > 0 && m_entries[e].rect.width() < pageWidth / 2) {
      band.push_back(e);
      continue;
    }
    if (pageWidth > 0)
      flush();
    order.push_back(e);
  }
  flush();
  return order;
}

std::vector<ReadingItem> ScreenText::items(double pageWidth) const {
  // Which table cell each line lies in, by its centre.
  struct Cell {
    int table = -1, row = 0, column = 0;
  };
  std::vector<Cell> cells(m_entries.size());
  for (size_t e = 0; e < m_entries.size(); ++e) {
    const QPointF c = m_entries[e].rect.center();
    for (size_t t = 0; t < m_tables.size(); ++t) {
      const int row = slot(m_tables[t].rows, c.y());
      const int column = slot(m_tables[t].columns, c.x());
      if (row >= 0 && column >= 0) {
        cells[e] = {static_cast<int>(t), row, column};
        break;
      }
    }
  }

  std::vector<ReadingItem> items;
  std::vector<bool> tableDone(m_tables.size(), false);
  for (size_t e : readingOrder(pageWidth)) {
    const Entry &entry = m_entries[e];
    if (cells[e].table < 0) {
      ReadingItem item;
      item.kind = entry.kind;
      item.rect = entry.rect;
      item.text = entry.kind == ReadingItem::Picture ? entry.picture : linearText(entry.runs);
      if (!item.text.isEmpty() || item.kind == ReadingItem::Picture)
        items.push_back(std::move(item));
      continue;
    }
    // A table is read where its first line was drawn: row by row, each
    // row's cells left to right, a cell's lines top to bottom.
    const int t = cells[e].table;
    if (tableDone[static_cast<size_t>(t)])
      continue;
    tableDone[static_cast<size_t>(t)] = true;
    std::map<std::tuple<int, int>, std::vector<size_t>> byCell;
    for (size_t k = 0; k < m_entries.size(); ++k)
      if (cells[k].table == t)
        byCell[{cells[k].row, cells[k].column}].push_back(k);
    // A row reads as its cells joined by " ; ", except that a picture in
    // a cell is an item of its own, where it stands in the row.
    std::map<int, std::vector<std::pair<int, std::vector<size_t>>>> rows;
    for (auto &[key, members] : byCell) {
      std::sort(members.begin(), members.end(), [&](size_t a, size_t b) {
        const QRectF &ra = m_entries[a].rect, &rb = m_entries[b].rect;
        return std::make_pair(ra.top(), ra.left()) < std::make_pair(rb.top(), rb.left());
      });
      rows[std::get<0>(key)].emplace_back(std::get<1>(key), members);
    }
    for (const auto &[row, cellsOfRow] : rows) {
      QStringList texts;
      QRectF textRect;
      const auto textDone = [&] {
        if (texts.isEmpty())
          return;
        ReadingItem item;
        item.kind = ReadingItem::Line;
        item.text = texts.join(QStringLiteral(" ; "));
        item.rect = textRect;
        items.push_back(std::move(item));
        texts.clear();
        textRect = QRectF();
      };
      for (const auto &[column, members] : cellsOfRow) {
        QStringList lines;
        for (size_t k : members) {
          const Entry &member = m_entries[k];
          if (member.kind == ReadingItem::Picture) {
            if (!lines.isEmpty())
              texts << lines.join(QLatin1Char(' '));
            lines.clear();
            textDone();
            items.push_back({ReadingItem::Picture, member.picture, member.rect});
            continue;
          }
          const QString words = linearText(member.runs);
          if (words.isEmpty())
            continue;
          lines << words;
          textRect = textRect.isNull() ? member.rect : textRect.united(member.rect);
        }
        if (!lines.isEmpty())
          texts << lines.join(QLatin1Char(' '));
      }
      textDone();
    }
  }
  return items;
}

QString ScreenText::text(double pageWidth,
                         const std::function<QString(const QString &)> &describe) const {
  QStringList lines;
  for (const ReadingItem &item : items(pageWidth))
    lines << (item.kind == ReadingItem::Picture && describe ? describe(item.text) : item.text);
  return lines.join(QLatin1Char('\n'));
}

} // namespace abrevel
