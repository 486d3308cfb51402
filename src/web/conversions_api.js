// The core's conversions for the page (web_conversions.cpp):
// Module.readFile(blob): a Promise of the file's first bytes, once the whole file is in the core,
//   read piece by piece; rejected when the file could not be read.
// Module.setInput(bytes): the same from a Uint8Array, at once.
// Module.convert(options, type): one conversion of that file; options {direction: 'csv2pdb'|'pdb2csv',
//   language: 'fr'|'en', utf8: bool, separator: ','|';', format: 'csv'|'ods'|'xlsx', french: the
//   page speaks French}; returns {exitStatus, output: a Blob of the given type (null unless
//   written), entries: [{line, text, pattern, arguments, severity, row}, oldest first], counts:
//   [what did not come through, for exit status 3], log: [English lines, oldest first]}: text the
//   message in the page's language; severity 0 information, 1 warning, 2 error; row the sheet's row
//   of an imported record, or 0. Without a type, output is a Uint8Array (node has no use for a Blob).
// A file read into the core; a read started later takes the room, and this one stops.
var fileReads = 0;
Module['readFile'] = function (blob) {
  var mine = ++fileReads;
  Module['makeInputRoom'](blob.size);
  var offset = 0;
  var reader = blob.stream().getReader();
  function step(piece) {
    if (mine !== fileReads) {
      reader.cancel();
      throw new Error('another file was picked');
    }
    if (piece.done) {
      if (offset !== blob.size) throw new Error('the file changed while it was read');
      return Module['inputView']().slice(0, 68);
    }
    if (offset + piece.value.length > blob.size) throw new Error('the file grew while it was read');
    Module['inputView']().set(piece.value, offset);
    offset += piece.value.length;
    return reader.read().then(step);
  }
  return reader.read().then(step);
};

Module['setInput'] = function (bytes) {
  ++fileReads;
  Module['makeInputRoom'](bytes.length);
  Module['inputView']().set(bytes);
};

// The pieces of an output gathered into parts of a few MB, each made a Blob part when full: a few
// Blobs a file, since each costs more than the bytes it copies.
var partBytes = 1 << 20;
function blobParts() {
  var parts = [];
  var part = null;
  var used = 0;
  return {
    add: function (piece) {
      for (var at = 0; at < piece.length;) {
        if (part === null) part = new Uint8Array(partBytes);
        var n = Math.min(piece.length - at, partBytes - used);
        part.set(piece.subarray(at, at + n), used);
        used += n;
        at += n;
        if (used === partBytes) this.close();
      }
    },
    close: function () {
      if (used > 0) parts.push(new Blob([part.subarray(0, used)]));
      used = 0;
    },
    blob: function (type) {
      this.close();
      return new Blob(parts, { type: type });
    }
  };
}

Module['convert'] = function (options, type) {
  // The output leaves the core's memory as it is made.
  var pieces = [];
  var size = 0;
  var parts = type === undefined ? null : blobParts();
  var result = Module['convertInput'](options, function (piece) {
    if (parts !== null) parts.add(piece);
    else pieces.push(piece.slice());
    size += piece.length;
  });
  var written = result.exitStatus === 0 || result.exitStatus === 3;
  if (!written) result.output = null;
  else if (parts !== null) result.output = parts.blob(type);
  else {
    result.output = new Uint8Array(size);
    pieces.reduce(function (offset, piece) { result.output.set(piece, offset); return offset + piece.length; }, 0);
  }
  result.log = result.entries.map(function (entry) { return entry.line; });
  return result;
};
