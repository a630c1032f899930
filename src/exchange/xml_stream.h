#pragma once

#include <string>
#include <string_view>

#include "exchange/zip_archive.h"

namespace bidsim::exchange {

// Receives the XML of a part as it is read, element by element. Depth 1 is
// the root element. Names come without their namespace prefix ("x:row" is
// "row"); attributes as a list of name, value, ..., ending in null.
class XmlStreamHandler {
public:
    virtual ~XmlStreamHandler() = default;
    virtual void startElement(int depth, std::string_view name, const char** attributes) = 0;
    virtual void endElement(int depth) = 0;
    // Character data directly inside the element at `depth`, in pieces of any size.
    virtual void text(int depth, std::string_view piece) = 0;
};

// Reads the part `name` of `zip` as XML piece by piece into `handler`, so that
// neither the unpacked text nor a tree of it is ever held whole; false when
// the archive has no such part. The text is read as UTF-8 whatever it
// declares. A document type is never acted on: references to its entities
// stay as they are written. Throws ExchangeError naming `source` for XML that
// is not well-formed, and passes on what the handler throws.
bool streamXmlPart(const ZipArchive& zip, const std::string& name, XmlStreamHandler& handler, const std::string& source);

// The value of the attribute named exactly `name` (prefix included), null when absent.
const char* attributeValue(const char** attributes, std::string_view name);

// Element names compared without their namespace prefix ("x:row" is "row").
std::string_view localName(std::string_view name);

}  // namespace bidsim::exchange
