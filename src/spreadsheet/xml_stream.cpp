/*
 * Feeds the XML of one archive entry to expat a piece at a time and turns expat's C callbacks into
 * calls of the stream's own functions. begin() opens the entry and makes the parser, and resume()
 * then loops, inflating into expat's buffer and parsing what arrived. The callbacks run inside
 * that parse call, so stop() and pause() only set flags and tell expat, and resume() acts on the
 * flags once the call has returned. end(), fail() and close() each free the parser and then finish
 * the entry, so that damage in a part nobody parsed is still found.
 */
#include "spreadsheet/xml_stream.h"

#include <expat.h>

#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/zip_archive.h"

// Expat puts this between the URI and the local name. localName() looks for the same character, so
// the two must change together.
constexpr char kNamespaceSeparator = '|';
// What is inflated and parsed at a time.
constexpr size_t kPieceBytes = 64 * 1024;

struct XmlStreamCallbacks {
  // All the handlers fetch the stream through here, which keeps lastEvent_ at the byte where the
  // newest event began. resume() measures the length of an unfinished token from it.
  static XmlStream& self(void* data) {
    XmlStream& stream = *static_cast<XmlStream*>(data);
    const XML_Index at = XML_GetCurrentByteIndex(static_cast<XML_Parser>(stream.parser_));
    if (at > 0) stream.lastEvent_ = static_cast<uint64_t>(at);
    return stream;
  }

  static void start(void* data, const XML_Char* name, const XML_Char** attributes) {
    XmlStream& stream = self(data);
    if (stream.stopped_) return;
    // Counted before the test, so an element at depth kMaxXmlDepth still passes and the next one
    // inside it stops the parse.
    if (++stream.depth_ > kMaxXmlDepth) {
      stream.stop("the XML is nested too deeply");
      return;
    }
    if (stream.onStart) stream.onStart(stream.nameOf(name), attributes);
  }

  static void end(void* data, const XML_Char* name) {
    XmlStream& stream = self(data);
    // Lowered before onEnd runs: the root element sees depth() 1 in onStart and 0 in onEnd. Expat
    // may still report the end of an empty element after a stop, hence the check of stopped_
    // below.
    --stream.depth_;
    if (!stream.stopped_ && stream.onEnd) stream.onEnd(stream.nameOf(name));
  }

  static void text(void* data, const XML_Char* s, int length) {
    XmlStream& stream = self(data);
    if (!stream.stopped_ && stream.onText) {
      stream.onText(std::string_view(s, static_cast<size_t>(length)));
    }
  }

  // Nothing is passed on, but self() must run: without it a long row of comments would count as
  // one oversized token.
  static void skipped(void* data, const XML_Char*) { self(data); }
  static void instruction(void* data, const XML_Char*, const XML_Char*) { self(data); }

  static void doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    self(data).stop("the XML declares a document type");
  }
};

XmlStream::~XmlStream() { release(); }

void XmlStream::release() {
  if (parser_ != nullptr) XML_ParserFree(static_cast<XML_Parser>(parser_));
  parser_ = nullptr;
}

// The first reason wins. XML_FALSE makes the stop final, and expat then reports an error status
// that resume() tells from bad XML by stopped_.
void XmlStream::stop(std::string reason) {
  if (stopped_) return;
  stopped_ = true;
  stopReason_ = std::move(reason);
  XML_StopParser(static_cast<XML_Parser>(parser_), XML_FALSE);
}

// paused_ is set only if expat agreed to suspend, because resume() picks XML_ResumeParser by it.
void XmlStream::pause() {
  if (stopped_ || paused_) return;
  if (XML_StopParser(static_cast<XML_Parser>(parser_), XML_TRUE) == XML_STATUS_OK) paused_ = true;
}

ReadStatus XmlStream::begin(ZipReader& zip, std::string_view entry) {
  release();
  depth_ = 0;
  fed_ = 0;
  lastEvent_ = 0;
  paused_ = false;
  stopped_ = false;
  ended_ = false;
  stopReason_.clear();
  status_ = ReadStatus();
  entryName_ = std::string(entry);
  if (ReadStatus opened = zip.openEntry(entry, entry_); !opened.ok()) {
    // With ended_ set, a later resume() or close() returns at once and does not touch the null
    // parser.
    ended_ = true;
    return status_ = opened;
  }
  XML_Parser parser = namespaces ? XML_ParserCreateNS("UTF-8", kNamespaceSeparator)
                                 : XML_ParserCreate("UTF-8");
  if (parser == nullptr) {
    ended_ = true;
    return status_ = ReadStatus::corrupt("out of memory");
  }
  parser_ = parser;
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, XmlStreamCallbacks::start, XmlStreamCallbacks::end);
  XML_SetCharacterDataHandler(parser, XmlStreamCallbacks::text);
  XML_SetStartDoctypeDeclHandler(parser, XmlStreamCallbacks::doctype);
  XML_SetCommentHandler(parser, XmlStreamCallbacks::skipped);
  XML_SetProcessingInstructionHandler(parser, XmlStreamCallbacks::instruction);
  return {};
}

XmlStream::Step XmlStream::fail(std::string why) {
  ended_ = true;
  release();
  // Damage in the entry tells more than what the parser made of it.
  status_ = entry_.finish();
  if (status_.ok()) status_ = ReadStatus::corrupt(std::move(why));
  return Step::Failed;
}

// Stopped, or the XML is complete: the rest of the entry is only checked.
XmlStream::Step XmlStream::end() {
  ended_ = true;
  release();
  status_ = entry_.finish();
  if (!status_.ok()) return Step::Failed;
  // Damage found by finish() has already outranked the reason. A stop without one means that the
  // reader has what it wanted, and counts as a normal end.
  if (stopped_ && !stopReason_.empty()) {
    status_ = ReadStatus::corrupt(entryName_ + ": " + stopReason_);
    return Step::Failed;
  }
  return Step::Ended;
}

XmlStream::Step XmlStream::resume() {
  if (ended_) return Step::Ended;
  XML_Parser parser = static_cast<XML_Parser>(parser_);
  // The message is built before fail() is entered, while the parser that holds the error code
  // still exists.
  const auto xmlError = [&] {
    return fail(entryName_ + " is not well-formed XML (" + XML_ErrorString(XML_GetErrorCode(parser)) +
                ")");
  };
  for (;;) {
    XML_Status status;
    // A suspended parser still holds the unparsed rest of its last piece, which has to go before a
    // new one. Those bytes are in fed_ already. The flag is cleared first, since a callback may
    // pause again during the call.
    if (paused_) {
      paused_ = false;
      status = XML_ResumeParser(parser);
    } else {
      // Inflated straight into the parser's buffer, which XML_Parse would copy it to.
      void* room = XML_GetBuffer(parser, static_cast<int>(kPieceBytes));
      if (room == nullptr) return fail("out of memory");
      size_t n = 0;
      // False means the end or a failure, and status() tells which. The empty final call lets
      // expat report elements left open.
      if (!entry_.nextInto(static_cast<char*>(room), kPieceBytes, n)) {
        if (!entry_.status().ok()) return fail(entry_.status().reason());
        if (XML_ParseBuffer(parser, 0, XML_TRUE) == XML_STATUS_ERROR && !stopped_) {
          return xmlError();
        }
        return end();
      }
      status = XML_ParseBuffer(parser, static_cast<int>(n), XML_FALSE);
      fed_ += n;
    }
    if (status == XML_STATUS_ERROR && !stopped_) return xmlError();
    if (stopped_) return end();
    // With the last event at byte 5,000, the parse ends once fed_ passes 5,000 +
    // kMaxXmlTokenBytes. No callback is running here, so the flags are set directly and end()
    // frees the parser.
    if (fed_ - lastEvent_ > kMaxXmlTokenBytes) {
      stopped_ = true;
      stopReason_ = "the XML holds a tag or a comment of more than 1 MB";
      return end();
    }
    if (status == XML_STATUS_SUSPENDED) return Step::Paused;
  }
}

ReadStatus XmlStream::close() {
  if (ended_) return {};
  ended_ = true;
  release();
  return entry_.finish();
}

ReadStatus XmlStream::parse(ZipReader& zip, std::string_view entry) {
  if (ReadStatus begun = begin(zip, entry); !begun.ok()) return begun;
  // A callback that pauses costs one more turn here and loses nothing.
  while (resume() == Step::Paused) {
  }
  return status_;
}

// A name with its namespace's URI is long enough for strlen to pay.
std::string_view XmlStream::nameOf(const char* name) const {
  return namespaces ? std::string_view(name) : shortText(name);
}

std::string_view shortText(const char* text) {
  const char* end = text;
  while (*end != '\0') ++end;
  return std::string_view(text, static_cast<size_t>(end - text));
}

std::string_view localName(std::string_view name) {
  // "uri|local" with namespaces, "prefix:local" without. Not find_last_of,
  // which calls memchr for each character: 3% of the time a sheet takes.
  for (size_t i = name.size(); i-- > 0;) {
    // Searched from the end because a URI may hold colons of its own: "urn:a:b|c" gives "c".
    if (name[i] == '|' || name[i] == ':') return name.substr(i + 1);
  }
  return name;
}

const char* findAttribute(const char** attributes, std::string_view name) {
  for (; attributes[0] != nullptr; attributes += 2) {
    if (name == attributes[0]) return attributes[1];
  }
  return nullptr;
}

// The first match wins: of "a:id" and "id" on one element, the one listed first is returned.
const char* findLocalAttribute(const char** attributes, std::string_view local) {
  for (; attributes[0] != nullptr; attributes += 2) {
    if (localName(attributes[0]) == local) return attributes[1];
  }
  return nullptr;
}
