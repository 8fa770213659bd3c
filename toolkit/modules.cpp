/*
 * Finds and loads optional shared libraries at run time. moduleFolder gives the folder to look in:
 * the one set by setModuleFolder, or else the folder of the running executable. moduleEntry loads
 * a library from that folder once for each pair of file and entry name, resolves the entry, and
 * keeps the result in a static map. The map also keeps failures, so a missing module is reported
 * once, and later calls return null at once.
 */
#include "toolkit/modules.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace abrevel {

namespace {

// A function-local static, so the folder is empty until setModuleFolder is called, and an empty
// folder means the program's own.
QString &chosenFolder() {
  static QString folder;
  return folder;
}

struct Loaded {
  std::unique_ptr<QLibrary> library;
  QFunctionPointer entry = nullptr;
};

} // namespace

QString moduleFolder() {
  if (!chosenFolder().isEmpty())
    return chosenFolder();
  // The kernel's link to the running program.
  const QFileInfo self(QStringLiteral("/proc/self/exe"));
  // canonicalFilePath follows the link to the real executable; absolutePath then drops its file
  // name and leaves its folder.
  return QFileInfo(self.canonicalFilePath()).absolutePath();
}

void setModuleFolder(const QString &folder) { chosenFolder() = folder; }

QFunctionPointer moduleEntry(const char *file, const char *entry, const QString &consequence) {
  // Entries live until the program ends, so each QLibrary stays loaded and a returned pointer
  // stays valid.
  static std::map<std::string, Loaded> modules;
  const std::string key = std::string(file) + '/' + entry;
  const auto found = modules.find(key);
  if (found != modules.end())
    return found->second.entry;
  // The entry is inserted before loading, so a failed load is remembered with a null entry and is
  // never tried again.
  Loaded &loaded = modules[key];
  const QString path = QDir(moduleFolder()).filePath(QLatin1String(file));
  loaded.library = std::make_unique<QLibrary>(path);
  // Every symbol resolved at load: a module that does not fit this program
  // is refused here, not halfway through drawing.
  loaded.library->setLoadHints(QLibrary::ResolveAllSymbolsHint);
  if (loaded.library->load())
    loaded.entry = loaded.library->resolve(entry);
  if (!loaded.entry) {
    const QString message =
        QStringLiteral("abrevel : le module %1 manque ou ne convient pas (%2) ; %3")
            .arg(path, loaded.library->errorString(), consequence);
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
  }
  return loaded.entry;
}

} // namespace abrevel
