#include "platform/text_decoding.h"

#include "platform/exception.h"

#include <QList>

#include <simdjson.h>

#include <cstdint>
#include <string>

namespace {

// JSON is UTF-8 by its own standard, and servers mostly name the media type alone.
bool isJson(const QByteArray &contentType) {
    const QByteArray mediaType = contentType.split(';').first().trimmed().toLower();
    return mediaType == "application/json" || mediaType.endsWith("+json");
}

QByteArray charsetOf(const QByteArray &contentType) {
    for (const QByteArray &parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("charset=")) {
            QByteArray value = trimmed.mid(8).trimmed();
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) value = value.mid(1, value.size() - 2);
            return value.toLower();
        }
    }
    return {};
}

// The offset of the first byte that breaks UTF-8, or -1. A vectorised check clears
// the usual body at many bytes per cycle; only a broken one is walked to find the byte.
qsizetype firstInvalidUtf8(const QByteArray &bytes) {
    if (simdjson::validate_utf8(bytes.constData(), static_cast<std::size_t>(bytes.size()))) return -1;
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size;) {
        const unsigned char lead = data[i];
        int length;
        std::uint32_t codePoint;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return i;
        }
        if (i + length > size) return i;
        for (int k = 1; k < length; ++k) {
            if ((data[i + k] & 0xC0) != 0x80) return i;
            codePoint = (codePoint << 6) | (data[i + k] & 0x3F);
        }
        const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
        if (overlong || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return i;
        i += length;
    }
    return -1;
}

QByteArray latin1ToUtf8(const QByteArray &bytes) {
    QByteArray text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text += c;
        } else {
            text += static_cast<char>(0xC0 | (byte >> 6));
            text += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return text;
}

}  // namespace

QByteArray decodeBody(QByteArray body, const QByteArray &contentType) {
    const QByteArray charset = charsetOf(contentType);
    if (charset == "utf-8" || charset == "utf8") {
        if (const qsizetype at = firstInvalidUtf8(body); at >= 0) {
            throw FormatError("Invalid UTF-8 byte (at offset " + std::to_string(at) + ")");
        }
        return body;
    }
    if (charset == "us-ascii" || charset == "ascii") {
        for (qsizetype i = 0; i < body.size(); ++i) {
            if (static_cast<unsigned char>(body.at(i)) >= 0x80) {
                throw FormatError("Invalid US-ASCII byte (at offset " + std::to_string(i) + ")");
            }
        }
        return body;
    }
    // A JSON answer that names no charset is UTF-8 when its bytes are; a server that
    // really sends Latin-1 without saying so is still read as before.
    if (charset.isEmpty() && isJson(contentType) && firstInvalidUtf8(body) < 0) return body;
    return latin1ToUtf8(body);
}
