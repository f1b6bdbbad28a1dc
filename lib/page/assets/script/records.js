// The records of the run as the writer put them in #data: one array per
// field of the export's field table, in data.fields (each field's name,
// type and unit); the kinds as one letter per record; the files as runs of
// records (data.files, data.file_records).
var data = JSON.parse(document.getElementById("data").textContent);
var count = data.kind.length;

// The kinds by the codes the page keeps per record, and their names as the
// exports write them, by code.
var KIND = { VOR: 0, NDB: 1, PLACEMENT: 2, ATIS: 3 };
var KINDS = ["vor", "ndb", "placement", "atis"];
var KIND_OF_LETTER = { v: KIND.VOR, n: KIND.NDB, p: KIND.PLACEMENT, a: KIND.ATIS };
var kindCode = new Uint8Array(count);
for (var i = 0; i < count; i++) kindCode[i] = KIND_OF_LETTER[data.kind.charAt(i)];
function isStation(record) { return kindCode[record] === KIND.VOR || kindCode[record] === KIND.NDB; }

var fileOf = new Uint32Array(count);
(function () {
  var at = 0;
  for (var f = 0; f < data.file_records.length; f++) {
    for (var k = 0; k < data.file_records[f]; k++) fileOf[at++] = f;
  }
})();
