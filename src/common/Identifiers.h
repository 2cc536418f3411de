#pragma once

// Random texts and byte/hex conversions. The time-ordered identifiers of
// stored objects come from SnowflakeGenerator (nextSnowflakeId()).

#include "model/Enums.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace vantorel {

// 36 characters, lower-case hex in groups 8-4-4-4-12, version 4, variant 10.
QString generateUuidV4();

// Two lower-case hex digits for 0..255.
QString byteToHex(int value);
// Every byte as two lower-case hex digits, in order.
QString bytesToHex(const QByteArray& bytes);
// The bytes that each pair of hex digits stands for; nothing for an odd length or a pair that is not hex.
std::optional<QByteArray> hexToBytes(QStringView text);
// 32 bytes from the system's cryptographically secure source.
QByteArray generateSecureKeyBytes();

// The current time in microseconds since 1970 in decimal, then eight random
// lower-case letters: unique texts for core requests and scratch files.
QString generateUniqueId();
// A core request's id: the method's wire name, "#", generateUniqueId().
QString coreRequestId(ActionMethod method);

} // namespace vantorel
