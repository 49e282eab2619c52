// Local file paths as "file:" URIs and "text/uri-list" texts, the way desktop programs hand
// files to each other. Paths are bytes: every byte outside the unreserved set is
// percent-encoded, so names that are not UTF-8 and names with blanks, line breaks or '%'
// travel unchanged.
#pragma once

#include <QByteArray>
#include <QByteArrayList>

#include <optional>

namespace qm {

// "file://" followed by the percent-encoded absolute path.
QByteArray FileUriOfPath(const QByteArray& path);

// The local path of a "file:" URI: "file:///p", "file://localhost/p" or "file:/p". Nothing
// for another scheme or host, a query or fragment, a bad escape, a NUL or a relative path.
std::optional<QByteArray> PathOfFileUri(const QByteArray& uri);

// A "text/uri-list" text: each path's URI followed by CR LF.
QByteArray UriListOfPaths(const QByteArrayList& paths);

// The lines of a "text/uri-list" text (CR LF or LF; '#' lines are comments), without their
// line ends and without empty lines.
QByteArrayList UriListLines(const QByteArray& text);

// The local paths of the URIs, in order; `rejected` counts the URIs that were not local
// files.
QByteArrayList PathsOfUris(const QByteArrayList& uris, int* rejected = nullptr);

} // namespace qm
