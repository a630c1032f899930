#pragma once

#include <string>
#include <string_view>

#include "exchange/table.h"

namespace bidsim::exchange {

// Reads a CSV file's bytes: the encoding as decodeTableText finds it, then
// records separated by CR, LF or CRLF and fields separated by a comma, a tab
// or a semicolon (whichever divides the first records most evenly, or the one
// a leading "sep=" line names). Fields in double quotes may hold separators,
// line breaks and doubled quotes. A field ="…" (text kept as text for Excel)
// is the text inside the quotes. Throws ExchangeError naming `source` for an
// undecodable file, a quote left open, or a table beyond the caps.
Table readCsv(std::string_view bytes, const std::string& source);

// The separator readCsv would use for this UTF-8 text.
char guessCsvSeparator(std::string_view text);

}  // namespace bidsim::exchange
