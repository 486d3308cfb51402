// The Palm database file that carries the bottle list to and from the handheld.
#pragma once

#include <cstdint>

class InputFile;
class OutputFile;
class PointerList;
class TextString;

// File layout, big-endian:
//   name[32] attributes(2) version(2) creationDate(4) modificationDate(4)
//   lastBackupDate(4) modificationNumber(4) appInfoId(4) sortInfoId(4)
//   type[4]="BOTL" creator[4]="VNRL" uniqueIdSeed(4) nextRecordListId(4)
//   numRecords(2)                                   -- 78 bytes
//   per record: offset(4) attributes(1) uniqueId(3) -- the record list
//   gap(2) = 00 00, then the records (see bottle_record.h)
// Written files have no app-info or sort-info block and the records back to
// back; read files may have either, and padding, before their records.
constexpr int32_t kHeaderSize = 78;
constexpr int32_t kEntrySize = 8;
constexpr int32_t kMaxRecords = 32767;
constexpr uint8_t kDeletedRecord = 0x80;
// The handheld keeps no record larger than this.
constexpr int32_t kMaxRecordBytes = 65535;

class PdbHeader {
 public:
  // Writes every bottle of the list (read only) as one record; false, with
  // any former file at path untouched, when the file can't be created or a
  // write fails (then "Error while writing the PDB file" is logged), the
  // list holds an absent entry, or more than 32767 bottles.
  bool writeBottles(const PointerList& bottles, const TextString& path);
  bool writeBottles(const PointerList& bottles, OutputFile& out);

  // Adds one new bottle per record to the end of bottles, which takes them
  // over. False, and bottles untouched, when the file can't be opened, its
  // header or record list is refused (each refusal logs why), or reading
  // fails. Each of these records is logged and gives no bottle: a deleted
  // one, one of no bytes or of another version (counted in skippedRecords).
  // A record whose fields run past its end gives a bottle of what it holds
  // and is logged and counted in cutRecords. Only the first kMaxRecordBytes
  // of a longer record are read, so memory stays bounded whatever the sizes
  // the record list implies.
  bool readBottles(PointerList& bottles, const TextString& path);
  bool readBottles(PointerList& bottles, InputFile& in);

  char name[32] = {};
  uint16_t attributes = 0;
  uint16_t version = 0;
  uint32_t creationDate = 0;
  uint32_t modificationDate = 0;
  uint32_t lastBackupDate = 0;
  uint32_t modificationNumber = 0;
  uint32_t appInfoId = 0;
  uint32_t sortInfoId = 0;
  char type[5] = {};
  char creator[5] = {};
  uint32_t uniqueIdSeed = 0;
  uint32_t nextRecordListId = 0;

  // What the last readBottles met on its way.
  int32_t cutRecords = 0;
  int32_t skippedRecords = 0;
};
