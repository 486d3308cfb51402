// The Palm database file that carries the cellar to and from the handheld.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/shared_bytes.h"
#include "model/cellar.h"

class ByteOutput;
class Log;
class ProgressMeter;
class RecordSpool;

// File layout, big-endian:
//   name[32] attributes(2) version(2) creationDate(4) modificationDate(4)
//   lastBackupDate(4) modificationNumber(4) appInfoId(4) sortInfoId(4)
//   type[4]="BOTL" creator[4]="VNRL" uniqueIdSeed(4) nextRecordListId(4)
//   numRecords(2)                                   -- 78 bytes
//   per record: offset(4) attributes(1) uniqueId(3) -- the record list
//   gap(2) = 00 00, then the records (see bottle_record.h)
// Written files have no app-info or sort-info block and the records back to
// back; read files may have either, and padding, before their records.
constexpr size_t kHeaderSize = 78;
constexpr size_t kEntrySize = 8;
constexpr int32_t kMaxRecords = 32767;
constexpr uint8_t kDeletedRecord = 0x80;

struct PdbHeader {
  char name[32] = {};
  uint16_t attributes = 0;
  uint16_t version = 0;
  uint32_t creationDate = 0;
  uint32_t modificationDate = 0;
  uint32_t lastBackupDate = 0;
  uint32_t modificationNumber = 0;
  uint32_t appInfoId = 0;
  uint32_t sortInfoId = 0;
  char type[4] = {};
  char creator[4] = {};
  uint32_t uniqueIdSeed = 0;
  uint32_t nextRecordListId = 0;
  uint16_t numRecords = 0;
};

// The header that every written file carries: fixed dates, never the time
// of writing, so that the same cellar always gives the same bytes.
PdbHeader writtenHeader(uint16_t numRecords);

struct PdbReadReport {
  int32_t cutRecords = 0;      // imported with what they hold
  int32_t skippedRecords = 0;  // of no bytes or of another version
  // Imported with what they hold whole: bytes after the bottle, or a count
  // of events that no record holds.
  int32_t damagedRecords = 0;
  // Bytes after an empty record list that are no padding: records the
  // count leaves out.
  int64_t unreadBytes = 0;
};

// Reads the file's bottles, one per record, into cellar in the place of
// what it held; their texts stay in the file's bytes, which the cellar keeps
// alive. False, with the cellar unchanged, when the header or the record
// list is refused (each refusal logs why; a file shorter than its header
// and record list "The PDB file is cut short: nothing is written"). An
// empty record list followed by bytes other than padding or the app-info
// and sort-info blocks is logged, those bytes counted in the report.
// A deleted record, one of no bytes and one of another version give no
// bottle and are logged; a record whose fields run past its end gives what
// it holds and is logged "The record #%d is cut short". A record that holds
// more than its bottle (bytes other than zeros after its fields and
// events), or a count byte of events above 127, gives its bottle and is
// logged as damaged (see unpackBottle). No more than
// kMaxRecordSize bytes of a record are looked at, whatever the offsets say.
// progress, when given, is told the records read.
bool readPdb(const SharedBytes& file, Cellar& cellar, Log& log, PdbReadReport& report,
             PdbHeader* header = nullptr, ProgressMeter* progress = nullptr);
// The same on bytes that the caller keeps: the cellar holds a copy of them.
bool readPdb(std::string_view file, Cellar& cellar, Log& log, PdbReadReport& report,
             PdbHeader* header = nullptr);

// Appends the database of the cellar to out, each record packed straight
// into it. False, with out as it was, for more than kMaxRecords bottles
// ("Too many bottles (%d) for a PDB file: at most %d").
bool writePdb(const Cellar& cellar, Log& log, std::string& out);
// The same into an output that may hand its bytes on as they come; it stops
// early when the output fails, which the caller tells from output.failed().
// progress, when given, is told the records written.
bool writePdb(const Cellar& cellar, Log& log, ByteOutput& output, ProgressMeter* progress = nullptr);
// The same for a table whose first bottles were set aside (see RecordSpool):
// their records come first, then the cellar's. False also when the records
// set aside can't be read back ("Error while writing the PDB file").
bool writePdb(RecordSpool& setAside, const Cellar& rest, Log& log, ByteOutput& output,
              ProgressMeter* progress = nullptr);
