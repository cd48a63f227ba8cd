#pragma once
// Legacy table cipher of the SIx/Apollo dBASE engine family, kept only so that
// an installation's password-protected users table can be read and written.
// It is obfuscation, not protection.
//
// Following the public description of that family's table encryption (as
// re-implemented by the Harbour project's SIx-compatible driver):
//  - the password is cut or NUL-padded to 8 bytes and then enciphered with
//    itself; the result is the record key;
//  - each record's bytes after the delete byte are enciphered with the record
//    key; the delete byte of an enciphered record is 'E' (live) or 'D'
//    (deleted) in place of ' ' and '*';
//  - byte 15 of the table header is 1 for an enciphered table.
// The byte stream cipher: a 32-bit seed is folded from the first seven
// little-endian 16-bit words of the key; for every byte a 16-bit key word
// gives a rotation (its low three bits) and an added byte (its low eight bits),
// and the seed advances by a linear congruential step (multipliers 0xDE6D and
// 0x278D on its 16-bit halves), mixing in the key word at a position cycling
// through 0..6.

#include <QByteArray>
#include <QByteArrayView>

namespace gwdb::cipher {

// Record key for a table password (empty password -> empty key).
QByteArray recordKey(QByteArrayView password);

// In-place (src may equal dst). key must be 8 bytes.
void encrypt(const char *src, char *dst, qsizetype length, const char *key);
void decrypt(const char *src, char *dst, qsizetype length, const char *key);

} // namespace gwdb::cipher
