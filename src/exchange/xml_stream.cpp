#include "exchange/xml_stream.h"

#include <algorithm>
#include <exception>
#include <new>
#include <memory>

// The library is built with document type support; this shows its declarations
// of the guards against entity growth.
#define XML_DTD
#include <expat.h>

#include "exchange/exchange_error.h"

namespace bidsim::exchange {

namespace {

constexpr std::size_t kPieceBytes = 64u << 10;
// Expat scans an unfinished tag again with every piece fed after it, so a
// tag or comment of many megabytes would take minutes; no sound part has one.
constexpr std::size_t kMaxPendingBytes = 4u << 20;

struct EntityDeclared {};

struct ParserDeleter {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

struct Session {
    XML_Parser parser;
    XmlStreamHandler& handler;
    int depth = 0;
    std::exception_ptr failure;  // thrown by the handler; expat is C and cannot pass it on

    template <class Call>
    void guarded(Call call) {
        if (failure) return;
        try {
            call();
        } catch (...) {
            failure = std::current_exception();
            XML_StopParser(parser, XML_FALSE);
        }
    }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto& s = *static_cast<Session*>(data);
    s.guarded([&] { s.handler.startElement(++s.depth, localName(name), attributes); });
}

void XMLCALL onEnd(void* data, const XML_Char*) {
    auto& s = *static_cast<Session*>(data);
    s.guarded([&] { s.handler.endElement(s.depth--); });
}

void XMLCALL onText(void* data, const XML_Char* text, int length) {
    auto& s = *static_cast<Session*>(data);
    s.guarded([&] { s.handler.text(s.depth, std::string_view(text, static_cast<std::size_t>(length))); });
}

// Markup without a handler of its own comes here. While a default handler is
// set, expat passes references to entities declared by a document type here
// instead of expanding them; in the content they are kept as written text.
void XMLCALL onOther(void* data, const XML_Char* text, int length) {
    auto& s = *static_cast<Session*>(data);
    if (s.depth > 0 && length > 0 && text[0] == '&') onText(data, text, length);
}

// Entity declarations are refused outright (see kEntityDeclarations).
void XMLCALL onEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                                 const XML_Char*, const XML_Char*) {
    auto& s = *static_cast<Session*>(data);
    s.guarded([&] { throw EntityDeclared(); });
}

}  // namespace

std::string_view localName(std::string_view name) {
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

const char* attributeValue(const char** attributes, std::string_view name) {
    for (; *attributes; attributes += 2)
        if (name == *attributes) return attributes[1];
    return nullptr;
}

bool streamXmlPart(const ZipArchive& zip, const std::string& name, XmlStreamHandler& handler, const std::string& source) {
    const std::unique_ptr<ZipArchive::PartReader> part = zip.open(name);
    if (!part) return false;
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate("UTF-8"));
    if (!parser) throw std::bad_alloc();
    Session session{parser.get(), handler, 0, nullptr};
    XML_SetUserData(parser.get(), &session);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    XML_SetDefaultHandler(parser.get(), onOther);
    XML_SetEntityDeclHandler(parser.get(), onEntityDeclaration);
    // Entities still expand inside attribute values: their growth is held to
    // twice the document once it passes a megabyte.
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser.get(), 1u << 20);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser.get(), 2.0f);

    std::size_t fed = 0;
    std::size_t piece = kPieceBytes;
    for (;;) {
        void* buffer = XML_GetBuffer(parser.get(), static_cast<int>(piece));
        if (!buffer) throw std::bad_alloc();
        const std::size_t n = part->read(static_cast<char*>(buffer), piece);
        fed += n;
        const bool last = n == 0;
        if (XML_ParseBuffer(parser.get(), static_cast<int>(n), last) != XML_STATUS_OK) {
            if (session.failure) {
                try {
                    std::rethrow_exception(session.failure);
                } catch (const EntityDeclared&) {
                    throw ExchangeError(source, kEntityDeclarations);
                }
            }
            throw ExchangeError(source, kDamagedWorkbook);
        }
        if (last) return true;
        // What expat holds back is an unfinished tag. The next piece is as
        // large, so that a long tag is scanned a few times rather than once
        // per piece, but it never carries the tag far past the cap unchecked.
        const XML_Index done = XML_GetCurrentByteIndex(parser.get());
        const std::size_t pending = done >= 0 && static_cast<std::size_t>(done) <= fed ? fed - static_cast<std::size_t>(done) : 0;
        if (pending > kMaxPendingBytes) throw ExchangeError(source, kDamagedWorkbook);
        piece = std::max(kPieceBytes, std::min(pending, kMaxPendingBytes - pending));
    }
}

}  // namespace bidsim::exchange
