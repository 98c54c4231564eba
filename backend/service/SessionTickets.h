#pragma once

#include <string>
#include <string_view>

namespace backend {

/// A new session ticket: 256 random bits from the system's secure generator, as 64 hex digits. Only its hash is
/// stored, so a copy of the database opens no session.
std::string NewSessionTicket();

/// The SHA-256 of a ticket, as 64 hex digits: the key its session is stored under.
std::string HashSessionTicket(std::string_view ticket);

/// A new player id: 64 random bits as 16 upper-case hex digits.
std::string NewPlayerId();

}  // namespace backend
