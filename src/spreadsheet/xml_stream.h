// Streams the XML of one archive entry to element and text callbacks, as it inflates.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "spreadsheet/zip_archive.h"

// Names arrive as "namespace-uri|local-name" (just the local name without a
// namespace); attributes as a null-terminated list of name, value pairs.
// Refuses documents with a document type (so no entity can expand),
// elements nested deeper than kMaxXmlDepth, and a tag, comment or other
// markup that runs over kMaxXmlTokenBytes, which the parser would otherwise
// gather whole in memory. Comments and processing instructions are passed
// over. Whether the parse ends or is stopped, the entry is read to its end
// and checked.
class XmlStream {
 public:
  XmlStream() = default;
  ~XmlStream();
  XmlStream(const XmlStream&) = delete;
  XmlStream& operator=(const XmlStream&) = delete;

  std::function<void(std::string_view name, const char** attributes)> onStart;
  std::function<void(std::string_view name)> onEnd;
  std::function<void(std::string_view text)> onText;
  // Without, names come as written ("x:c", "c"): for readers that go by the
  // local name alone, which then costs less to find.
  bool namespaces = true;

  // The whole entry: ok when it parsed or a callback stopped it without a reason.
  ReadStatus parse(ZipReader& zip, std::string_view entry);

  // Or in steps: begin, then resume until it returns other than Paused. A
  // callback's pause() makes resume return Paused just after it; Failed
  // leaves why in status().
  enum class Step { Paused, Ended, Failed };
  ReadStatus begin(ZipReader& zip, std::string_view entry);
  Step resume();
  const ReadStatus& status() const { return status_; }
  // Ends a parse begun, reading the rest of the entry only to check it.
  ReadStatus close();

  // From a callback: ends the parse, a failure when reason is not empty.
  void stop(std::string reason = {});
  void pause();
  bool stopped() const { return stopped_; }
  // Elements open, the one whose start is being told included.
  int depth() const { return depth_; }

 private:
  std::string_view nameOf(const char* name) const;
  Step fail(std::string why);
  Step end();
  void release();

  void* parser_ = nullptr;
  ZipEntryReader entry_;
  std::string entryName_;
  int depth_ = 0;
  uint64_t fed_ = 0;        // bytes given to the parser
  uint64_t lastEvent_ = 0;  // where the last thing it reported began
  bool paused_ = false;
  bool stopped_ = false;
  bool ended_ = true;  // or not begun
  std::string stopReason_;  // a callback's, to stop()
  ReadStatus status_;

  friend struct XmlStreamCallbacks;
};

// A name or a short value as a view, by a loop of its own: strlen costs more
// than it saves on texts of a few characters, and a sheet has millions.
std::string_view shortText(const char* text);
// The local part of a name as XmlStream gives it, with or without namespaces.
std::string_view localName(std::string_view name);
// The value of the attribute whose full name is name, or null.
const char* findAttribute(const char** attributes, std::string_view name);
// The same, matching the local name only.
const char* findLocalAttribute(const char** attributes, std::string_view local);
