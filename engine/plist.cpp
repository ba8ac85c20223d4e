/*
 * Runs a property list's XML through expat in a single call and gathers the direct members of its
 * first dictionary into a map of strings. The expat callbacks forward to a Reader, whose depth
 * counter and flags pick out the elements that matter. The Reader writes straight into the list
 * that parse() is building, so a failed parse throws away whatever was gathered. Values stay text
 * until number() converts them, on every call.
 */
#include "engine/plist.h"

#include <expat.h>

#include <cstring>
#include <memory>

#include "engine/decimal_text.h"
#include "engine/log.h"

namespace engine {
namespace {

struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

// Walks the element tree as expat reports it, keeping only the first dictionary's direct members.
struct Reader {
    // Borrowed from the list in parse(); set before the first callback runs.
    std::unordered_map<std::string, std::string>* values = nullptr;
    int depth = 0;            // of the element being read
    int dictDepth = -1;       // depth of the top-level <dict>; -1 until found
    bool dictDone = false;    // the top-level dictionary has closed
    int skipUntil = -1;       // inside a nested container that started at this depth
    bool collecting = false;  // character data is part of a <key> or a scalar value
    std::string buffer;
    std::string pendingKey;
    bool haveKey = false;

    void start(const char* name) {
        ++depth;
        // The depth is counted before this return, so that end() still recognises the tag closing
        // a skipped container.
        if (skipUntil >= 0 || dictDone) return;
        if (dictDepth < 0) {
            if (std::strcmp(name, "dict") == 0) dictDepth = depth;
            return;
        }
        // In <plist><dict><key> the dictionary is at depth 2, so only elements at depth 3 get past
        // here.
        if (depth != dictDepth + 1) return;
        if (std::strcmp(name, "dict") == 0 || std::strcmp(name, "array") == 0) {
            skipUntil = depth;
            // The container used up its key; without this a stray scalar after it would be stored
            // under that key.
            haveKey = false;
            return;
        }
        if (std::strcmp(name, "true") == 0 || std::strcmp(name, "false") == 0) {
            // Booleans have no text, so they are stored at the opening tag; collecting stays false
            // and end() has nothing to add.
            if (haveKey) (*values)[pendingKey] = name[0] == 't' ? "1" : "0";
            haveKey = false;
            return;
        }
        collecting = true;
        buffer.clear();
    }

    void end(const char* name) {
        if (skipUntil == depth) {
            skipUntil = -1;
        } else if (depth == dictDepth) {
            // Later dictionaries are ignored from here on.
            dictDone = true;
        } else if (collecting && depth == dictDepth + 1) {
            collecting = false;
            if (std::strcmp(name, "key") == 0) {
                pendingKey = buffer;
                haveKey = true;
            } else if (haveKey) {
                (*values)[pendingKey] = buffer;
                haveKey = false;
            }
        }
        // Comes last because the tests above need the closing element's own depth, the one start()
        // saw.
        --depth;
    }

    void text(const char* data, int length) {
        // Expat may deliver one run of text in several pieces, hence the append.
        if (collecting && skipUntil < 0) buffer.append(data, static_cast<std::size_t>(length));
    }
};

void XMLCALL onStart(void* user, const XML_Char* name, const XML_Char**) {
    static_cast<Reader*>(user)->start(name);
}
void XMLCALL onEnd(void* user, const XML_Char* name) {
    static_cast<Reader*>(user)->end(name);
}
void XMLCALL onText(void* user, const XML_Char* data, int length) {
    static_cast<Reader*>(user)->text(data, length);
}

}  // namespace

std::optional<PropertyList> PropertyList::parse(std::string_view xml, const std::string& sourceName) {
    std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate("UTF-8"));
    if (!parser) {
        log("plist '%s': out of memory", sourceName.c_str());
        return std::nullopt;
    }
    PropertyList list;
    Reader reader;
    reader.values = &list.values_;
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    // XML_TRUE marks this as the whole document, so elements left open count as errors.
    if (XML_Parse(parser.get(), xml.data(), static_cast<int>(xml.size()), XML_TRUE) != XML_STATUS_OK) {
        log("plist '%s': malformed XML at line %lu: %s", sourceName.c_str(),
            static_cast<unsigned long>(XML_GetCurrentLineNumber(parser.get())),
            XML_ErrorString(XML_GetErrorCode(parser.get())));
        return std::nullopt;
    }
    if (reader.dictDepth < 0) {
        log("plist '%s': no <dict> in the file (line %lu)", sourceName.c_str(),
            static_cast<unsigned long>(XML_GetCurrentLineNumber(parser.get())));
        return std::nullopt;
    }
    return list;
}

double PropertyList::number(const std::string& key, double fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    // The value between the tags, spaces around it allowed, "+0.5" as well as "0.5".
    std::string_view text = it->second;
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return fallback;
    // For " +0.5 " first is 1 and the last kept index 4, so four characters remain: "+0.5".
    text = text.substr(first, text.find_last_not_of(" \t\r\n") + 1 - first);
    if (text.front() == '+') text.remove_prefix(1);
    return parseDouble(text).value_or(fallback);
}

std::string PropertyList::text(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second;
}

}  // namespace engine
