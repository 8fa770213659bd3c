// What was made from a file (a decoded picture, a parsed drawing), kept for
// as long as the file's bytes stay the same: a file rewritten in place, even
// to the same size within the same millisecond, is made again at its next
// use. The most recently used first, within a budget of memory.
#pragma once

#include <QByteArray>
#include <QString>

#include <iterator>
#include <list>

namespace abrevel {

template <typename T> class KeptByBytes {
public:
  explicit KeptByBytes(qsizetype budget) : m_budget(budget) {}

  // What was made from these bytes of the file, or null; what was made from
  // other bytes of it is forgotten.
  const T *find(const QString &path, const QByteArray &bytes) {
    const auto found = locate(path);
    if (found == m_kept.end())
      return nullptr;
    if (found->bytes != bytes) {
      m_kept.erase(found);
      return nullptr;
    }
    m_kept.splice(m_kept.begin(), m_kept, found);
    return &m_kept.front().value;
  }

  void forget(const QString &path) {
    const auto found = locate(path);
    if (found != m_kept.end())
      m_kept.erase(found);
  }

  // Keeps VALUE, made from BYTES of the file and costing SIZE bytes of
  // memory (its bytes included); the least recently used go beyond the
  // budget, never the newest.
  void keep(const QString &path, QByteArray bytes, T value, qsizetype size) {
    forget(path);
    m_kept.push_front({path, std::move(bytes), std::move(value), size});
    qsizetype total = 0;
    for (auto it = m_kept.begin(); it != m_kept.end();) {
      total += it->size;
      it = total > m_budget && it != m_kept.begin() ? m_kept.erase(it) : std::next(it);
    }
  }

private:
  struct Entry {
    QString path;
    QByteArray bytes;
    T value;
    qsizetype size;
  };

  typename std::list<Entry>::iterator locate(const QString &path) {
    auto it = m_kept.begin();
    while (it != m_kept.end() && it->path != path)
      ++it;
    return it;
  }

  qsizetype m_budget;
  std::list<Entry> m_kept;
};

} // namespace abrevel
