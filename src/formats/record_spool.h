// The records of a large cellar's first bottles, packed and set aside as they are read, so that a table of any size becomes a PDB file in bounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/spool_file.h"
#include "model/cellar.h"
#include "model/packed_date.h"

class ByteOutput;

// An import hands its bottles over whenever the cellar has grown past the
// spool's bound (see wants()); the PDB writer then writes the spool's
// records first, the cellar's after them, in the same bytes as for one
// cellar holding all. The records lie in a temporary file of the first of
// its folders that takes one (see spoolFolders), which the system removes
// however the process ends; where no file can be made or written, take()
// fails and the run stops: the records never wait in memory without bound.
// A conversion held in memory keeps them there, beside its output.
//
// Bottles and events set aside keep their numbers: the n-th bottle of the
// table is bottle n whether it lies here or in the cellar, and the same for
// the table's events, so the import's notes can name them either way.
class RecordSpool {
 public:
  enum class Backing { TemporaryFile, Memory };
  // Bottles are set aside once their events and copied texts take more
  // than this.
  static constexpr size_t kDefaultBound = 2 << 20;

  // With TemporaryFile, the file goes in the first of folders that takes
  // one; none given, the system's temporary folder.
  explicit RecordSpool(size_t bound = kDefaultBound, Backing backing = Backing::TemporaryFile,
                       std::vector<std::string> folders = {}, SpoolFaults faults = {});
  ~RecordSpool();
  RecordSpool(const RecordSpool&) = delete;
  RecordSpool& operator=(const RecordSpool&) = delete;

  // The cellar's growth that the spool lets it reach.
  size_t bound() const { return bound_; }
  // Whether the cellar has grown past the bound.
  bool wants(const Cellar& cellar) const { return cellar.grownBytes() > bound_; }
  // Packs every bottle of the cellar into the spool and forgets them there
  // (see Cellar::clearBottles). False when the records could not be put in
  // a file: the spool then holds nothing to write.
  bool take(Cellar& cellar);

  // The bottles and events set aside so far.
  uint32_t bottles() const { return static_cast<uint32_t>(sizes_.size()); }
  uint32_t events() const { return events_; }
  // A date read once the whole table is known, for a bottle set aside: its
  // purchase date (event < 0) or its event of that table number, set as the
  // records are read back.
  void setDate(uint32_t bottle, int64_t event, PackedDate date);

  // The length of the bottle's record.
  size_t recordSize(uint32_t bottle) const { return sizes_[bottle]; }
  // Appends every record set aside to out, each with its dates set, and
  // hands each on as it comes. False when the records can't be read back.
  bool writeRecords(ByteOutput& out);

  // Forgets every record.
  void clear();

 private:
  struct DateSet {
    uint32_t bottle;
    int32_t event;  // of the bottle, counted from 0; -1 the purchase date
    PackedDate date;
  };

  static constexpr size_t kChunk = 1 << 20;

  // Moves the bytes held in memory to the file; false when it can't.
  bool flush();
  // Reads the records from first on, as many as fit in a chunk and in the
  // onFile bytes left on the file (one at least), to the end of bytes;
  // returns the record after them, first when they can't be read.
  uint32_t readBlock(uint32_t first, size_t onFile, std::string& bytes);

  size_t bound_;
  Backing backing_;
  std::vector<std::string> folders_;
  SpoolFile file_;
  bool fileFailed_ = false;  // the file could not be made, or a write failed
  size_t fileBytes_ = 0;  // the records' first bytes, on the file
  std::string held_;      // the bytes after them
  std::vector<uint32_t> sizes_;
  std::vector<uint32_t> firstEvents_;  // the table number of each bottle's first event
  uint32_t events_ = 0;
  std::vector<DateSet> dates_;
};
