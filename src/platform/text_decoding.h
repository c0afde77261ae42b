#pragma once

#include <QByteArray>

// Turns a response body into UTF-8 text by the charset of its Content-Type: UTF-8 is
// checked strictly (malformed bytes throw FormatError). A JSON media type without a
// charset is UTF-8 when the bytes are valid UTF-8; anything else without a charset, or
// with one we do not know, is read as Latin-1. A body that is UTF-8 already comes back
// as it is, uncopied.
QByteArray decodeBody(QByteArray body, const QByteArray &contentType);
