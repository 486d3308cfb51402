#include "spreadsheet/xml_stream.h"

#include <expat.h>

#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/zip_archive.h"

constexpr char kNamespaceSeparator = '|';

struct XmlStreamCallbacks {
  static XmlStream& self(void* data) {
    XmlStream& stream = *static_cast<XmlStream*>(data);
    const XML_Index at = XML_GetCurrentByteIndex(static_cast<XML_Parser>(stream.parser_));
    if (at > 0) stream.lastEvent_ = static_cast<uint64_t>(at);
    return stream;
  }

  static void start(void* data, const XML_Char* name, const XML_Char** attributes) {
    XmlStream& stream = self(data);
    if (stream.stopped_) return;
    if (++stream.depth_ > kMaxXmlDepth) {
      stream.stop("the XML is nested too deeply");
      return;
    }
    if (stream.onStart) stream.onStart(name, attributes);
  }

  static void end(void* data, const XML_Char* name) {
    XmlStream& stream = self(data);
    --stream.depth_;
    if (!stream.stopped_ && stream.onEnd) stream.onEnd(name);
  }

  static void text(void* data, const XML_Char* s, int length) {
    XmlStream& stream = self(data);
    if (!stream.stopped_ && stream.onText) {
      stream.onText(std::string_view(s, static_cast<size_t>(length)));
    }
  }

  static void skipped(void* data, const XML_Char*) { self(data); }
  static void instruction(void* data, const XML_Char*, const XML_Char*) { self(data); }

  static void doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    self(data).stop("the XML declares a document type");
  }
};

void XmlStream::stop(std::string reason) {
  if (stopped_) return;
  stopped_ = true;
  reason_ = std::move(reason);
  XML_StopParser(static_cast<XML_Parser>(parser_), XML_FALSE);
}

bool XmlStream::parse(ZipReader& zip, std::string_view entry, std::string& reason) {
  XML_Parser parser = XML_ParserCreateNS("UTF-8", kNamespaceSeparator);
  if (parser == nullptr) {
    reason = "out of memory";
    return false;
  }
  parser_ = parser;
  depth_ = 0;
  fed_ = 0;
  lastEvent_ = 0;
  stopped_ = false;
  reason_.clear();
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, XmlStreamCallbacks::start, XmlStreamCallbacks::end);
  XML_SetCharacterDataHandler(parser, XmlStreamCallbacks::text);
  XML_SetStartDoctypeDeclHandler(parser, XmlStreamCallbacks::doctype);
  XML_SetCommentHandler(parser, XmlStreamCallbacks::skipped);
  XML_SetProcessingInstructionHandler(parser, XmlStreamCallbacks::instruction);

  std::string xmlError;
  const auto feed = [&](const char* data, size_t n) {
    if (XML_Parse(parser, data, static_cast<int>(n), XML_FALSE) == XML_STATUS_ERROR) {
      if (!stopped_) xmlError = XML_ErrorString(XML_GetErrorCode(parser));
      return false;
    }
    fed_ += n;
    if (!stopped_ && fed_ - lastEvent_ > kMaxXmlTokenBytes) {
      stop("the XML holds a tag or a comment of more than 1 MB");
    }
    return !stopped_;
  };
  bool ok = zip.read(entry, feed, reason);
  if (ok && xmlError.empty() && !stopped_ &&
      XML_Parse(parser, nullptr, 0, XML_TRUE) == XML_STATUS_ERROR && !stopped_) {
    xmlError = XML_ErrorString(XML_GetErrorCode(parser));
  }
  XML_ParserFree(parser);
  parser_ = nullptr;
  if (!ok) return false;
  if (!xmlError.empty()) {
    reason = std::string(entry) + " is not well-formed XML (" + xmlError + ")";
    return false;
  }
  if (stopped_ && !reason_.empty()) {
    reason = std::string(entry) + ": " + reason_;
    return false;
  }
  return true;
}

std::string_view localName(std::string_view name) {
  const size_t separator = name.rfind(kNamespaceSeparator);
  return separator == std::string_view::npos ? name : name.substr(separator + 1);
}

const char* findAttribute(const char** attributes, std::string_view name) {
  for (; attributes[0] != nullptr; attributes += 2) {
    if (name == attributes[0]) return attributes[1];
  }
  return nullptr;
}

const char* findLocalAttribute(const char** attributes, std::string_view local) {
  for (; attributes[0] != nullptr; attributes += 2) {
    if (localName(attributes[0]) == local) return attributes[1];
  }
  return nullptr;
}
