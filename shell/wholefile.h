// Writing a document all or nothing.
//
// The bytes go into a new file beside the destination; every write, the
// flush to the disk and the close are checked; only then does the new file
// take the destination's name. An existing destination that cannot be
// written (a read-only file, an unchangeable one) is an error and stays as it
// was; after any failure no file is left under the destination's name but
// the one that was there before, and no temporary file is left at all.
#pragma once

#include <QByteArray>
#include <QString>

namespace abrevel {

// Writes bytes into path as a whole. False, with the reason in French in
// *error ("plus de place sur le disque", "permission refusée", "système de
// fichiers en lecture seule", "dossier absent", ...), when it cannot.
bool writeWholeFile(const QString &path, const QByteArray &bytes, QString *error);

// Whether path can take a new document: its folder exists and it is not a
// folder, and when it exists it can be written. False, with the reason in
// French in *error, otherwise.
bool canWriteWholeFile(const QString &path, QString *error);

// The French words for a system error number.
QString systemErrorText(int error);

} // namespace abrevel
