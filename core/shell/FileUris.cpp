#include "core/shell/FileUris.h"

namespace qm {

namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each "%XY" becomes one byte; a '%' without two hex digits after it makes the whole text fail
// rather than pass through. For example "a%2Fb" gives "a/b", while "a%2" and "a%zz" give nothing.
std::optional<QByteArray> PercentDecoded(const QByteArray& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes.append(text[i]);
            continue;
        }
        // When fewer than two bytes follow the '%', high is -1, so text[i + 2] is never read past
        // the end.
        const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low < 0) return std::nullopt;
        bytes.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return bytes;
}

} // namespace

QByteArray FileUriOfPath(const QByteArray& path) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray uri("file://");
    uri.reserve(7 + path.size() * 3);
    for (const char byte : path) {
        const auto c = static_cast<unsigned char>(byte);
        if (IsUnreserved(c) || c == '/') {
            uri.append(byte);
        } else {
            uri.append('%');
            // The high nibble comes first, so byte 0x20 becomes "%20".
            uri.append(hex[c >> 4]);
            uri.append(hex[c & 15]);
        }
    }
    return uri;
}

std::optional<QByteArray> PathOfFileUri(const QByteArray& uri) {
    // The scheme is compared without regard to case, and at least six bytes are needed, so "file:"
    // alone is refused.
    if (uri.size() < 6 || uri.left(5).toLower() != "file:") return std::nullopt;
    QByteArray rest = uri.mid(5);
    if (rest.startsWith("//")) {
        const qsizetype slash = rest.indexOf('/', 2);
        if (slash < 0) return std::nullopt;
        const QByteArray host = rest.mid(2, slash - 2).toLower();
        if (!host.isEmpty() && host != "localhost") return std::nullopt;
        rest = rest.mid(slash);
    }
    // This is checked before decoding, so an escaped "%3F" or "%23" stays part of the name.
    if (!rest.startsWith('/') || rest.contains('?') || rest.contains('#')) return std::nullopt;
    std::optional<QByteArray> path = PercentDecoded(rest);
    // An escaped NUL ("%00") would cut the path short in system calls, so it is refused.
    if (!path || path->contains('\0')) return std::nullopt;
    return path;
}

QByteArray UriListOfPaths(const QByteArrayList& paths) {
    QByteArray text;
    for (const QByteArray& path : paths)
        text += FileUriOfPath(path) + "\r\n";
    return text;
}

QByteArrayList UriListLines(const QByteArray& text) {
    QByteArrayList lines;
    for (QByteArray line : text.split('\n')) {
        // Splitting on LF alone and dropping one trailing CR accepts both CR LF and LF line ends.
        if (line.endsWith('\r')) line.chop(1);
        if (line.isEmpty() || line.startsWith('#')) continue;
        lines.append(line);
    }
    return lines;
}

QByteArrayList PathsOfUris(const QByteArrayList& uris, int* rejected) {
    QByteArrayList paths;
    int refused = 0;
    for (const QByteArray& uri : uris) {
        if (std::optional<QByteArray> path = PathOfFileUri(uri))
            paths.append(*path);
        else
            ++refused;
    }
    if (rejected) *rejected = refused;
    return paths;
}

} // namespace qm
